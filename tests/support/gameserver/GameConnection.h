// Connects a client's game connection to a test server on loopback.
#pragma once
#include <gtest/gtest.h>

namespace zelframe {
class CommunicationMgr;
}

namespace zeltest {

class GameTestServer;

// Points `comm` at `server`, starts the connection and waits until the
// server has accepted it.
::testing::AssertionResult connectTo(zelframe::CommunicationMgr& comm, const GameTestServer& server);

}  // namespace zeltest
