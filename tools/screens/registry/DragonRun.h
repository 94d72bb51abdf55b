// A dragon-defence run as the local server plays it, for the screens and
// the bench: chapter 2 of a run with two wins, and its fights.
#pragma once
#include "client/Protocol/BloodyBattle.h"
#include "client/Protocol/GameSvrClientProto.h"

namespace screens {
namespace dragonrun {

namespace bc = BloodyBattleComm;

// Where the root scene's main area starts: the dragon pages sit there.
constexpr int kMainAreaTop = 162;

inline bc::TAttrAdd bonus(int type, float value, int pos) {
  bc::TAttrAdd a;
  a.iAttrType = type;
  a.fAttrValue = value;
  a.iPos = pos;
  return a;
}

inline bc::TBattleReportInfo record() {
  bc::TBattleReportInfo r;
  r.iBattleReportDate = 0;
  r.iMaxChapter = 3;
  r.iTotalStars = 24;
  r.iLeftStars = 18;
  return r;
}

inline bc::TBloodyBattleChapterPage chapter() {
  bc::TBloodyBattleChapterPage p;
  p.stBloodyBattleChapterInfo.iChapterID = 2;
  const int icons[3] = {101, 102, 201};
  for (int multiple = 1; multiple <= 3; ++multiple) {
    bc::TBoodyBattleChildChapterInfo enemy;
    enemy.iChildChapterID = 20 + multiple;
    enemy.iTitle = multiple;
    enemy.iStarMultiple = multiple;
    for (int g = 0; g < 3; ++g) {
      bc::TGeneralBrief brief;
      brief.iIcon = icons[g];
      brief.iQuality = multiple + g < 5 ? multiple + g : 5;
      brief.iRank = 1 + multiple;
      enemy.vecGeneralBrief.push_back(brief);
    }
    p.stBloodyBattleChapterInfo.vecChildChapterInfo.push_back(enemy);
  }
  p.stBattleReportInfo = record();
  p.vecTotalAttrAdd = {bonus(1, 0.05f, 0), bonus(2, 0.08f, 1)};
  return p;
}

// Every page filled; the client shows the one of `status` (0 to 3).
inline BloodyBattle::TBloodyBattleInitRsp init(int status) {
  BloodyBattle::TBloodyBattleInitRsp rsp;
  rsp.iClientPageStatus = status;
  rsp.stIndexPageInfo.stBattleReportInfo = record();
  rsp.stIndexPageInfo.iLeftBattleCount = 2;
  rsp.stYDSpecialRewardPageInfo.vecYDAttrAdd = {bonus(1, 0.05f, 0), bonus(2, 0.08f, 1), bonus(3, 0.1f, 2)};
  rsp.stYDSpecialRewardPageInfo.stBattleReportInfo = record();
  rsp.stChapterPageInfo = chapter();
  bc::TTDSpecialRewardPageInfo& today = rsp.stTDSpecialRewardPageInfo;
  const int items[3] = {60210, 60211, 60212};
  for (int slot = 0; slot < 3; ++slot) {
    today.stReward.vecAttrAdd.push_back(bonus(1 + slot, 0.05f * (slot + 1), slot));
    bc::TGoodsInfo goods;
    goods.iGoodsType = 4;
    goods.iGoodsID = items[slot];
    goods.iCount = 1 + slot;
    goods.iPos = slot;
    today.stReward.vecGoodsInfo.push_back(goods);
  }
  today.stBattleReportInfo = record();
  today.vecTotalAttrAdd = rsp.stChapterPageInfo.vecTotalAttrAdd;
  return rsp;
}

// A won fight of the middle enemy (six stars at multiple 2, silver and
// three items: four drops) or the lost fight of the hard one that ends the
// run (two chapters, nine stars, the run's goods).
inline GameSvrClientProto::TBloodyBattleFightRsp fight(bool won) {
  GameSvrClientProto::TBloodyBattleFightRsp rsp;
  rsp.stFightSequence.iWin = won ? 0 : 1;
  rsp.stChapterPageInfo = chapter();
  rsp.stIndexPageInfo.stBattleReportInfo = record();
  rsp.stIndexPageInfo.iLeftBattleCount = 1;
  rsp.iParam3 = 1600;
  if (won) {
    rsp.iStars = 6;
    rsp.iStarMutiple = 2;
    rsp.iIsOverTodayBest = 1;
    rsp.iTodayBestStars = 15;
    rsp.stRewardBag.mapCurrency[1] = 600;
    const int items[3] = {60210, 60211, 60212};
    for (int i = 0; i < 3; ++i) {
      GameSvrClientProto::TUserItemInfo item;
      item.iItemID = items[i];
      item.iCount = 1 + i;
      rsp.stRewardBag.vecItem.push_back(item);
    }
    return rsp;
  }
  rsp.iParam14 = 2;
  rsp.iParam15 = 9;
  rsp.iParam16 = 1;
  rsp.iParam17 = 1;
  bc::TGoodsInfo silver, scale;
  silver.iGoodsType = 5;
  silver.iGoodsID = 1;
  silver.iCount = 900;
  scale.iGoodsType = 4;
  scale.iGoodsID = 60210;
  scale.iCount = 2;
  rsp.vecGoodsInfo = {silver, scale};
  return rsp;
}

}  // namespace dragonrun
}  // namespace screens
