// The friend list rebuilt for 200 friends (FriendList::updateList: a row
// each with its head, texts, buttons and brand, and the footer) against
// reading the same friend list reply (TGetFriendRsp) from its bytes; the
// medians, on the screens harness's stage.
#include <chrono>
#include <string>
#include <vector>

#include "bench_report.h"
#include "client/Protocol/VKFriendBean.h"
#include "client/Protocol/WyzStream.h"
#include "client/Scene/Friend/FriendList.h"
#include "client/Scene/Util/ScreenKit.h"
#include "tools/screens/Stage.h"

using namespace zelframe;
namespace V = VKFriendBean;

namespace {

constexpr int kFriendBenchRows = 200;
constexpr int kFriendBenchWarm = 5, kFriendBenchRounds = 30;

V::TGetFriendRsp friendReply() {
  V::TGetFriendRsp rsp;
  rsp.iReturn = 0;
  for (int i = 0; i < kFriendBenchRows; ++i) {
    V::TFriendInfo f;
    f.iUin = 3000000000u + static_cast<uint32_t>(i);
    f.iZoneID = 1;
    f.sName = screenkit::gbk("好友" + std::to_string(i));
    f.iIcon = 1 + i % 6;
    f.iGameLevel = 10 + i % 30;
    f.iMasterQuality = i % 4;
    f.iMasterRank = i % 3;
    f.iCombatIndex = 1000 + i * 37;
    f.iFriendType = i % 5 == 0 ? 1 : 0;
    f.iFightStatus = i % 4;
    f.iGarrisonLimit = 3;
    f.iGarrisonCount = i % 4;
    rsp.vecFriendInfo.push_back(f);
  }
  V::TFriendAddNotify n;
  n.stAddMsg.iUin = 3100000000u;
  n.stAddMsg.sName = screenkit::gbk("玩家7");
  rsp.vecAddNotify.push_back(n);
  return rsp;
}

}  // namespace

int main() {
  if (!zelbench::wanted("friend-list")) return 0;
  screens::Stage stage;
  if (!stage.ok()) return zelbench::missing("friend-list", stage.error());
  const V::TGetFriendRsp reply = friendReply();
  oyb::WyzWriter w;
  reply.writeTo(w);
  const std::vector<unsigned char> bytes = w.bytes();

  size_t read = 0;
  auto decodeRound = [&] {
    auto t0 = std::chrono::steady_clock::now();
    V::TGetFriendRsp rsp;
    oyb::WyzReader is(bytes.data(), bytes.size());
    rsp.readFrom(is);
    read = rsp.vecFriendInfo.size();
    return zelbench::msSince(t0);
  };
  for (int i = 0; i < kFriendBenchWarm; ++i) decodeRound();
  std::vector<double> decodeMs;
  for (int i = 0; i < kFriendBenchRounds; ++i) decodeMs.push_back(decodeRound());

  auto* list = new FriendList(nullptr);
  stage.adopt(list);
  auto listRound = [&] {
    auto t0 = std::chrono::steady_clock::now();
    list->updateList(&reply.vecFriendInfo, &reply.vecAddNotify);
    return zelbench::msSince(t0);
  };
  for (int i = 0; i < kFriendBenchWarm; ++i) listRound();
  std::vector<double> listMs;
  for (int i = 0; i < kFriendBenchRounds; ++i) listMs.push_back(listRound());
  if (read != size_t(kFriendBenchRows) || list->getList().size() != size_t(kFriendBenchRows + 1))
    return zelbench::missing("friend-list",
                             "the list holds " + std::to_string(list->getList().size()) + " items");

  const double built = zelbench::median(listMs), reference = zelbench::median(decodeMs);
  zelbench::report("friend-list", built, "ms", reference > 0 ? built / reference : 0,
                   "reading the same 200-friend reply");
  return 0;
}
