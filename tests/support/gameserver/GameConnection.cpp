#include "support/gameserver/GameConnection.h"

#include "client/MsgMgr/CommunicationMgr.h"
#include "server/GameTestServer.h"
#include "support/net/NetTestUtil.h"

namespace zeltest {

::testing::AssertionResult connectTo(zelframe::CommunicationMgr& comm, const GameTestServer& server) {
  comm.setServerAddress(kLoopback);
  comm.setServerPort(server.port());
  if (comm.startSocketCommunicatorCenter() != 1)
    return ::testing::AssertionFailure() << "the connection to port " << server.port() << " did not start";
  if (!server.waitForConnections(1))
    return ::testing::AssertionFailure() << "the server on port " << server.port() << " saw no connection";
  return ::testing::AssertionSuccess();
}

}  // namespace zeltest
