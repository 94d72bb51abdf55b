// The friend list rebuilt for 200 friends (FriendList::updateList: the rows
// in view with their heads, texts, buttons and brands, and the footer)
// against making those rows once from the loaded package; and 2,000 and
// 20,000 friends against 200. The medians, on the screens harness's stage.
// The warm figure rebinds the rows of one list; the first (friend-list-first)
// is a new list's first rebuild, which makes its rows, against the same
// reference.
#include <chrono>
#include <string>
#include <vector>

#include "bench_report.h"
#include "client/Protocol/VKFriendBean.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/Friend/FriendList.h"
#include "client/Scene/Friend/FriendListItem.h"
#include "client/Scene/Util/ScreenKit.h"
#include "tools/screens/Stage.h"

using namespace zelframe;
namespace V = VKFriendBean;

namespace {

constexpr int kFriendBenchRows = 200;
constexpr int kFriendBenchWidth = 600, kFriendBenchHeight = 720;
constexpr int kFriendBenchWarm = 5, kFriendBenchRounds = 30, kFriendBenchFresh = 5;

V::TGetFriendRsp friendReply(int count) {
  V::TGetFriendRsp rsp;
  rsp.iReturn = 0;
  for (int i = 0; i < count; ++i) {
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
  const V::TGetFriendRsp reply = friendReply(kFriendBenchRows);
  const V::TGetFriendRsp reply2k = friendReply(10 * kFriendBenchRows);
  const V::TGetFriendRsp reply100x = friendReply(100 * kFriendBenchRows);

  // Each a new friend screen's list: its first rebuild makes the rows.
  std::vector<double> firstMs;
  for (int i = 0; i < kFriendBenchFresh; ++i) {
    auto* fresh = new FriendList(nullptr);
    stage.adopt(fresh);
    fresh->setSize(kFriendBenchWidth, kFriendBenchHeight);
    auto t0 = std::chrono::steady_clock::now();
    fresh->updateList(&reply.vecFriendInfo, &reply.vecAddNotify);
    firstMs.push_back(zelbench::msSince(t0));
    fresh->setVisible(false);
  }
  const double first = zelbench::median(firstMs);

  auto* list = new FriendList(nullptr);
  stage.adopt(list);
  list->setSize(kFriendBenchWidth, kFriendBenchHeight);
  auto listMedian = [&](const V::TGetFriendRsp& r) {
    auto round = [&] {
      auto t0 = std::chrono::steady_clock::now();
      list->updateList(&r.vecFriendInfo, &r.vecAddNotify);
      return zelbench::msSince(t0);
    };
    for (int i = 0; i < kFriendBenchWarm; ++i) round();
    std::vector<double> ms;
    for (int i = 0; i < kFriendBenchRounds; ++i) ms.push_back(round());
    return zelbench::median(ms);
  };
  const double built = listMedian(reply);
  const size_t shown = list->getList().size();
  if (shown < 2 || list->recordCount() != kFriendBenchRows)
    return zelbench::missing("friend-list",
                             "the list holds " + std::to_string(list->recordCount()) + " friends");
  const double built2k = listMedian(reply2k);
  const double built100x = listMedian(reply100x);

  // The reference: the rows the list shows, made once from the loaded
  // package and filled with their friends.
  ScreenKit kit;
  CProject* project = kit.loadPackage("Friend.pakx");
  if (!project) return zelbench::missing("friend-list", "no friend package");
  StudioWindow rowTemplate;
  rowTemplate.setProject(project);
  rowTemplate.loadMapScene(FriendList::kRowScene);
  const size_t rows = shown - 1;  // less the footer
  auto rowsRound = [&] {
    auto t0 = std::chrono::steady_clock::now();
    std::vector<FriendListItem*> made;
    for (size_t i = 0; i < rows; ++i) {
      made.push_back(new FriendListItem(nullptr, &rowTemplate));
      made.back()->initDisplay(&reply.vecFriendInfo[i], false);
    }
    const double ms = zelbench::msSince(t0);
    for (FriendListItem* r : made) delete r;
    return ms;
  };
  for (int i = 0; i < kFriendBenchWarm; ++i) rowsRound();
  std::vector<double> rowsMs;
  for (int i = 0; i < kFriendBenchRounds; ++i) rowsMs.push_back(rowsRound());
  const double reference = zelbench::median(rowsMs);
  const std::string ref = "making the " + std::to_string(rows) + " rows in view once";
  zelbench::report("friend-list", built, "ms", reference > 0 ? built / reference : 0, ref.c_str());
  if (zelbench::wanted("friend-list-first"))
    zelbench::report("friend-list-first", first, "ms", reference > 0 ? first / reference : 0, ref.c_str());
  if (zelbench::wanted("friend-list-2k"))
    zelbench::report("friend-list-2k", built2k, "ms", built > 0 ? built2k / built : 0, "showing 200 friends");
  if (zelbench::wanted("friend-list-100x"))
    zelbench::report("friend-list-100x", built100x, "ms", built > 0 ? built100x / built : 0,
                     "showing 200 friends");
  return 0;
}
