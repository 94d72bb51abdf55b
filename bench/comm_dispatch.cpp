// The communication manager on the game connection.
//   comm-dispatch: 10,000 small enciphered replies pushed by the test server
//     through the socket, the decoder and the listener dispatch, against the
//     decoder alone on the same bytes.
//   comm-pump-idle: the per-frame pump on an open connection with nothing to
//     do, in microseconds per frame.
#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "bench_report.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/Messages.h"
#include "server/GameTestServer.h"
#include "support/gameserver/ProtocolState.h"
#include "support/net/NetTestUtil.h"

namespace {

using namespace zelframe;

const int kReplies = 10000;
const int kIdleFrames = 200000;

struct Counter : CommunicationListener {
  bool execute(int, void*) override {
    ++seen;
    return true;
  }
  int seen = 0;
};

std::vector<unsigned char> replyBytes(const zeltest::GameTestServer& server) {
  std::vector<unsigned char> all;
  for (int i = 0; i < kReplies; ++i) {
    GameSvrClientProto::TNotifySvrMsg notice;
    notice.iNotifyID = i;
    notice.strNotifyInfo = "n";
    std::vector<unsigned char> p =
        zeltest::frameGamePacket(server.reply(msg::ServerNotice::kId, zeltest::wyzPayload(notice)),
                                 zeltest::ProtocolState::kSessionKey);
    all.insert(all.end(), p.begin(), p.end());
  }
  return all;
}

double decoderAlone(const std::vector<unsigned char>& bytes) {
  return zelbench::bestSeconds([&] {
    MsgDecoder d;
    std::vector<DecodedReply> out;
    for (size_t off = 0; off < bytes.size(); off += kRecvChunkSize) {
      size_t n = std::min(size_t(kRecvChunkSize), bytes.size() - off);
      d.input(bytes.data() + off, int(n));
      d.decode(out);
      for (auto& r : out) delete r.second;
      out.clear();
    }
  });
}

// Seconds from the first pushed byte to the last reply handed to the
// listener, on a connection opened before the clock starts.
double dispatchOnce(zeltest::GameTestServer& server, const std::vector<unsigned char>& bytes) {
  CommunicationMgr mgr;
  mgr.setServerAddress(zeltest::kLoopback);
  mgr.setServerPort(server.port());
  Counter counter;
  mgr.addNetMsgListener(&counter);
  int before = server.connectionsAccepted();
  mgr.startSocketCommunicatorCenter();
  server.waitForConnections(before + 1);
  auto t0 = std::chrono::steady_clock::now();
  // Pushed from a thread of its own: the socket buffers less than the burst.
  std::thread pusher([&] { server.pushRaw(bytes); });
  // A pump that found nothing gives its core up: spinning, it would take one
  // of the two from the reader and pusher threads it waits on.
  while (counter.seen < kReplies) {
    int seen = counter.seen;
    mgr.handle();
    if (counter.seen == seen) std::this_thread::yield();
  }
  double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  pusher.join();
  mgr.closeSocketCommunicatorCenter(false);
  return t;
}

}  // namespace

int main() {
  zeltest::ProtocolState state;
  state.login();
  zeltest::GameTestServer server;
  if (!server.start()) return 1;
  if (zelbench::wanted("comm-dispatch")) {
    std::vector<unsigned char> bytes = replyBytes(server);
    double alone = decoderAlone(bytes);
    double best = 1e30;
    for (int i = 0; i < 3; ++i) best = std::min(best, dispatchOnce(server, bytes));
    zelbench::report("comm-dispatch", best * 1e3, "ms", best / alone, "the decoder alone");
  }
  if (zelbench::wanted("comm-pump-idle")) {
    CommunicationMgr mgr;
    mgr.setServerAddress(zeltest::kLoopback);
    mgr.setServerPort(server.port());
    int before = server.connectionsAccepted();
    mgr.startSocketCommunicatorCenter();
    server.waitForConnections(before + 1);
    double s = zelbench::bestSeconds([&] {
      for (int i = 0; i < kIdleFrames; ++i) mgr.handle();
    });
    zelbench::report("comm-pump-idle", s * 1e6 / kIdleFrames, "us");
  }
  server.stop();
  return 0;
}
