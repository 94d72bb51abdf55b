#include "server/FriendService.h"

#include <ctime>

#include "client/Protocol/HttpProto.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/VKFriendBean.h"
#include "client/Protocol/VKFriendBeanReq.h"
#include "client/Protocol/WyzStream.h"
#include "server/FriendBook.h"
#include "server/GameTestServer.h"
#include "server/LoopbackHttp.h"
#include "server/PlayerWorld.h"
#include "server/ResultCodes.h"
#include "server/WireText.h"

namespace zeltest {

namespace {

namespace V = VKFriendBean;

// The borders of the feed's ages, each on both sides.
const int kAges[] = {59, 60, 3600, 3601, 86400, 86401, 259200, 259201};
const int kChallengeWon = 1, kChallengeLost = 2;
const char* const kEnvelopeType = "application/octet-stream";

std::string envelopeOfBytes(int cmd, uint32_t uin, const std::vector<unsigned char>& bytes) {
  HttpProto::THttpComm env;
  env.stHead.iCmd = cmd;
  env.stHead.iUin = uin;
  env.stBody.vecBytes.assign(bytes.begin(), bytes.end());
  const std::vector<unsigned char> out = wyzPayload(env);
  return std::string(out.begin(), out.end());
}

template <typename T>
std::string envelopeOf(int cmd, uint32_t uin, const T& body) {
  return envelopeOfBytes(cmd, uin, wyzPayload(body));
}

// The list without its optional requests when there are none.
std::vector<unsigned char> friendListBytes(int result, const std::vector<V::TFriendInfo>& friends,
                                           const std::vector<V::TFriendAddNotify>& requests) {
  oyb::WyzWriter os;
  os.write(result, 0);
  os.write(friends, 1);
  if (!requests.empty()) os.write(requests, 2);
  return std::vector<unsigned char>(os.getBuffer(), os.getBuffer() + os.getLength());
}

template <typename T>
bool readFriendRequest(const HttpProto::THttpComm& env, T& out) {
  try {
    oyb::WyzReader r(reinterpret_cast<const unsigned char*>(env.stBody.vecBytes.data()),
                     env.stBody.vecBytes.size());
    out.readFrom(r);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

const char* const FriendService::kPath = "/friends";

FriendService::FriendService(PlayerWorld& world, std::string ticket, uint16_t port)
    : m_world(world),
      m_ownBook(new FriendBook()),
      m_book(*m_ownBook),
      m_ticket(std::move(ticket)),
      m_wanted(port) {
  installRules();
}

FriendService::FriendService(PlayerWorld& world, FriendBook& book, std::string ticket, uint16_t port)
    : m_world(world), m_book(book), m_ticket(std::move(ticket)), m_wanted(port) {
  installRules();
}

FriendService::~FriendService() { stop(); }

bool FriendService::start() {
  return m_acceptor.start(m_wanted, [this](int fd) { serve(fd); });
}

void FriendService::stop() { m_acceptor.stop(); }

std::string FriendService::url() const { return "http://127.0.0.1:" + std::to_string(port()) + kPath; }

void FriendService::setCommand(int cmd, Command handler) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_handlers[cmd] = std::move(handler);
}

std::vector<int> FriendService::commands() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_commands;
}

int FriendService::refusals() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_refusals;
}

std::vector<int> FriendService::feedAges() { return std::vector<int>(std::begin(kAges), std::end(kAges)); }

void FriendService::serve(int fd) {
  localserver::serveHttpRequests(
      m_acceptor, fd,
      [this](int conn, const std::string& head, const std::string& body) { answer(conn, head, body); });
}

void FriendService::answer(int fd, const std::string& head, const std::string& body) {
  std::string method, path;
  localserver::httpRequestLine(head, &method, &path);
  if (method != "POST" || path != kPath) {
    localserver::sendHttpReply(fd, 404, "Not Found");
    return;
  }
  HttpProto::THttpComm env;
  try {
    oyb::WyzReader r(reinterpret_cast<const unsigned char*>(body.data()), body.size());
    env.readFrom(r);
  } catch (...) {
    localserver::sendHttpReply(fd, 400, "Bad Request");
    return;
  }
  const GameSvrClientProto::TGameLoginUserInfo player = m_world.player();
  if (env.stHead.iUin == player.iUin && env.stHead.sTicket != m_ticket &&
      env.stHead.iCmd == msg::GetFriend::kId) {
    // The list tells the client its session is no longer valid.
    {
      std::lock_guard<std::mutex> guard(m_lock);
      ++m_refusals;
    }
    localserver::sendHttpReply(
        fd, 200, "OK",
        envelopeOfBytes(env.stHead.iCmd, player.iUin,
                        friendListBytes(V::VK_FRIEND_RET_SESSION_VERIFY_FAILED, {}, {})),
        kEnvelopeType);
    return;
  }
  if (env.stHead.iUin != player.iUin || env.stHead.sTicket != m_ticket) {
    {
      std::lock_guard<std::mutex> guard(m_lock);
      ++m_refusals;
    }
    localserver::sendHttpReply(fd, 403, "Forbidden");
    return;
  }
  const int cmd = env.stHead.iCmd;
  Command handler;
  Rule rule;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_commands.push_back(cmd);
    auto given = m_handlers.find(cmd);
    if (given != m_handlers.end()) handler = given->second;
  }
  auto own = m_rules.find(cmd);
  if (own != m_rules.end()) rule = own->second;
  std::string reply;
  if (handler) {
    int replyCommand = cmd;
    std::vector<unsigned char> replyBody;
    if (!handler(env.stBody.vecBytes, &replyCommand, &replyBody)) return;
    reply = envelopeOfBytes(replyCommand, player.iUin, replyBody);
  } else if (rule) {
    std::vector<unsigned char> replyBody;
    if (!rule(env, player.iUin, &replyBody)) {
      localserver::sendHttpReply(fd, 400, "Bad Request");
      return;
    }
    reply = envelopeOfBytes(cmd, player.iUin, replyBody);
  } else {
    V::TGetPVPFeedFlagRsp rsp;
    rsp.iReturn = V::VK_FRIEND_RET_ERROR;
    reply = envelopeOf(cmd, player.iUin, rsp);
  }
  localserver::sendHttpReply(fd, 200, "OK", reply, kEnvelopeType);
}

template <typename M, typename F>
void FriendService::rule(F answer) {
  m_rules[M::kId] = [answer](const HttpProto::THttpComm& env, uint32_t uin, std::vector<unsigned char>* out) {
    typename M::Request req;
    if (!readFriendRequest(env, req)) return false;
    *out = answer(req, uin);
    return true;
  };
}

void FriendService::installRules() {
  rule<msg::GetFriend>([this](const V::TGetFriendReq&, uint32_t) {
    m_book.clearFightNotice();
    return friendListBytes(0, m_book.friends(), m_book.requests());
  });
  rule<msg::AddFriend>([this](const V::TAddFriendReq& req, uint32_t) {
    V::TAddFriendRsp rsp;
    rsp.iReturn = m_book.add(req.sFriendName, &rsp.vecFriendInfo);
    return wyzPayload(rsp);
  });
  rule<msg::DeleteFriend>([this](const V::TDelFriendReq& req, uint32_t) {
    V::TDelFriendRsp rsp;
    rsp.iReturn = m_book.remove(req.iFriendUin);
    rsp.iFriendUin = req.iFriendUin;
    return wyzPayload(rsp);
  });
  rule<msg::FriendNotify>([this](const V::TFriendNotifyReq&, uint32_t) {
    V::TFriendNotifyRsp rsp;
    for (const auto& n : m_book.requests()) {
      if (n.iStatus == 0) rsp.iNotifyState = 1;
    }
    rsp.iFightNotifyState = m_book.fightNotice();
    return wyzPayload(rsp);
  });
  rule<msg::GetPvpFeedFlag>([this](const V::TGetPVPFeedFlagReq&, uint32_t) {
    V::TGetPVPFeedFlagRsp rsp;
    rsp.iFlag = 1;
    std::lock_guard<std::mutex> guard(m_lock);
    rsp.iTopFlag = m_topFlag ? 1 : 0;
    return wyzPayload(rsp);
  });
  rule<msg::CancelTopPvpFeedFlag>([this](const V::TCancelTopPVPFeedFlagReq&, uint32_t) {
    V::TCancelTopPVPFeedFlagRsp rsp;
    rsp.iFlag = 1;
    std::lock_guard<std::mutex> guard(m_lock);
    m_topFlag = false;
    return wyzPayload(rsp);
  });
  rule<msg::GetPvpFeedInfo>([this](const V::TGetPVPFeedInfoReq&, uint32_t) { return feedInfo(); });
}

std::vector<unsigned char> FriendService::feedInfo() {
  V::TGetPVPFeedInfoRsp rsp;
  int now = m_world.player().stAutoIncreaseGoods.iServerTimeStamp;
  if (now == 0) now = static_cast<int>(std::time(nullptr));
  int n = 0;
  for (int age : kAges) {
    V::TPVPMainFightInfo f;
    f.iType = n % 2 == 0 ? kChallengeWon : kChallengeLost;
    f.iRank = 20 + n;
    f.sName = wireText("对手" + std::to_string(30 + n));
    f.iTime = now - age;
    f.iRankChanged = n % 4 < 2 ? 1 : 0;
    rsp.vecMainFightInfo.push_back(f);
    ++n;
  }
  rsp.stMinorFightInfo.sName = wireText("对手40");
  rsp.stMinorFightInfo.iParam1 = kFendedAttacks;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    rsp.iParam3 = m_topFlag ? 1 : 0;
  }
  rsp.iParam4 = 1;
  rsp.iParam5 = now;
  return wyzPayload(rsp);
}

}  // namespace zeltest
