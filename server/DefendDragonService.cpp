#include "server/DefendDragonService.h"

#include <algorithm>

#include "client/Protocol/BloodyBattleReq.h"
#include "client/Protocol/GameSvrClientReqCampaigns.h"
#include "server/FightFixtures.h"
#include "server/GameTestServer.h"
#include "server/ResultCodes.h"
#include "server/RunServices.h"
#include "server/PlayerWorld.h"
#include "server/RewardBag.h"

namespace zeltest {

namespace {

// The enemies' generals are monsters: their icons are rows of the monster table.
const int kDragonEnemyIcons[3] = {101, 102, 201};

namespace G = GameSvrClientProto;
namespace B = BloodyBattle;
namespace C = BloodyBattleComm;

const int kGoodsItem = 4, kGoodsCurrency = 5;
const int kSilver = 1;
const int kSpecialOffered = 1;
const int kEnemiesPerChapter = 3;
const int kGeneralsPerEnemy = 3;
// Bonus kinds: 1 attack, 2 defence, 3 hit points; the fractions offered.
const float kBonusValues[3] = {0.05f, 0.03f, 0.08f};

int dayOf(std::time_t t) {
  std::tm parts{};
  localtime_r(&t, &parts);
  return (parts.tm_year + 1900) * 10000 + (parts.tm_mon + 1) * 100 + parts.tm_mday;
}

C::TAttrAdd bonus(int type, float value, int pos) {
  C::TAttrAdd a;
  a.iAttrType = type;
  a.fAttrValue = value;
  a.iPos = pos;
  return a;
}

bool sameBonus(const C::TAttrAdd& a, const C::TAttrAdd& b) {
  return a.iAttrType == b.iAttrType && a.iPos == b.iPos && a.fAttrValue == b.fAttrValue;
}

G::TFightSequence fixtureFight(const char* name) {
  G::TPVERsp rsp;
  fightFixtureReply(name, rsp);
  return rsp.stFightSequence;
}

}  // namespace

constexpr int DefendDragonService::kSpecialItems[3];
constexpr int DefendDragonService::kSlotPrice[3];

DefendDragonService::DefendDragonService(PlayerWorld& world, Clock clock)
    : m_world(world), m_clock(std::move(clock)) {}

int DefendDragonService::page() const {
  return m_world.change([this](G::TGameLoginUserInfo&) { return m_page; });
}

int DefendDragonService::runsLeft() const {
  return m_world.change([this](G::TGameLoginUserInfo&) { return m_runsLeft; });
}

void DefendDragonService::turnDay() {
  const int today = dayOf(m_clock());
  if (today == m_day) return;
  m_day = today;
  m_runsLeft = kRunsPerDay;
  m_offeredToday = false;
  m_page = PAGE_START;
  m_todayBest = 0;
  m_record.iBattleReportDate = today;
}

C::TIndexPageInfo DefendDragonService::indexPage() const {
  C::TIndexPageInfo p;
  p.stBattleReportInfo = m_record;
  p.iLeftBattleCount = m_runsLeft;
  return p;
}

C::TBloodyBattleChapterPage DefendDragonService::chapterPage() const {
  C::TBloodyBattleChapterPage p;
  p.stBloodyBattleChapterInfo.iChapterID = m_chapter;
  for (int multiple = 1; multiple <= kEnemiesPerChapter; ++multiple) {
    C::TBoodyBattleChildChapterInfo enemy;
    enemy.iChildChapterID = m_chapter * 10 + multiple;
    enemy.iTitle = multiple;
    enemy.iStarMultiple = multiple;
    for (int g = 0; g < kGeneralsPerEnemy; ++g) {
      C::TGeneralBrief brief;
      brief.iIcon = kDragonEnemyIcons[g % 3];
      brief.iQuality = std::min(multiple + g, 5);
      brief.iRank = m_chapter + multiple - 1;
      enemy.vecGeneralBrief.push_back(brief);
    }
    p.stBloodyBattleChapterInfo.vecChildChapterInfo.push_back(enemy);
  }
  p.stBattleReportInfo = m_record;
  p.vecTotalAttrAdd = m_bonuses;
  return p;
}

C::TYDSpecialRewardPageInfo DefendDragonService::yesterdayPage() const {
  C::TYDSpecialRewardPageInfo p;
  for (int pos = 0; pos < 3; ++pos) p.vecYDAttrAdd.push_back(bonus(pos + 1, kBonusValues[pos], pos));
  p.stBattleReportInfo = m_record;
  return p;
}

C::TTDSpecialRewardPageInfo DefendDragonService::todayPage() const {
  C::TTDSpecialRewardPageInfo p;
  for (int pos = 0; pos < 3; ++pos) {
    p.stReward.vecAttrAdd.push_back(bonus(3 - pos, kBonusValues[pos], pos));
    C::TGoodsInfo g;
    g.iGoodsType = kGoodsItem;
    g.iGoodsID = kSpecialItems[pos];
    g.iCount = pos + 1;
    g.iPos = pos;
    p.stReward.vecGoodsInfo.push_back(g);
  }
  p.stBattleReportInfo = m_record;
  p.vecTotalAttrAdd = m_bonuses;
  return p;
}

B::TBloodyBattleInitRsp DefendDragonService::init() {
  turnDay();
  B::TBloodyBattleInitRsp rsp;
  rsp.iReturn = 0;
  rsp.iClientPageStatus = m_page;
  rsp.stIndexPageInfo = indexPage();
  rsp.stTDSpecialRewardPageInfo = todayPage();
  rsp.stYDSpecialRewardPageInfo = yesterdayPage();
  rsp.stChapterPageInfo = chapterPage();
  return rsp;
}

B::TBloodyBattleGetYDSpecialRewardRsp DefendDragonService::startRun() {
  turnDay();
  B::TBloodyBattleGetYDSpecialRewardRsp rsp;
  if (m_page != PAGE_START) {
    rsp.iReturn = G::E_SVR_RET_PARA_ERROR;
    return rsp;
  }
  if (m_runsLeft <= 0) {
    rsp.iReturn = G::E_SVR_RET_NOT_ENOUGH_BLOODY_BATTLE_FIGHT_COUNT;
    return rsp;
  }
  --m_runsLeft;
  m_chapter = 1;
  m_runChapters = 0;
  m_runStars = 0;
  m_bonuses.clear();
  m_goods.clear();
  rsp.iReturn = 0;
  rsp.iHasYDReward = m_offeredToday ? 0 : 1;
  m_page = m_offeredToday ? PAGE_ENEMIES : PAGE_START_REWARD;
  m_offeredToday = true;
  rsp.stYDSpecialRewardPageInfo = yesterdayPage();
  rsp.stChapterPageInfo = chapterPage();
  return rsp;
}

B::TBloodyBattleYDSpecialRewardSelectedRsp DefendDragonService::chooseYesterday(
    const std::vector<C::TAttrAdd>& chosen) {
  turnDay();
  B::TBloodyBattleYDSpecialRewardSelectedRsp rsp;
  if (m_page != PAGE_START_REWARD) {
    rsp.iReturn = G::E_SVR_RET_PARA_ERROR;
    return rsp;
  }
  const std::vector<C::TAttrAdd> offered = yesterdayPage().vecYDAttrAdd;
  for (const C::TAttrAdd& a : chosen) {
    auto it =
        std::find_if(offered.begin(), offered.end(), [&](const C::TAttrAdd& o) { return sameBonus(a, o); });
    if (it == offered.end()) {
      rsp.iReturn = G::E_SVR_RET_PARA_ERROR;
      return rsp;
    }
  }
  if (chosen.empty()) {
    rsp.iReturn = G::E_SVR_RET_PARA_ERROR;
    return rsp;
  }
  m_bonuses.insert(m_bonuses.end(), chosen.begin(), chosen.end());
  m_page = PAGE_ENEMIES;
  rsp.iReturn = 0;
  rsp.stChapterPage = chapterPage();
  return rsp;
}

B::TBloodyBattleTDSpecialRewardSelectedRsp DefendDragonService::chooseToday(
    Player& u, const C::TBloodyBattleSpecialReward& chosen) {
  turnDay();
  B::TBloodyBattleTDSpecialRewardSelectedRsp rsp;
  if (m_page != PAGE_WIN_REWARD) {
    rsp.iReturn = G::E_SVR_RET_PARA_ERROR;
    return rsp;
  }
  const C::TBloodyBattleSpecialReward offered = todayPage().stReward;
  bool known = !chosen.vecAttrAdd.empty() || !chosen.vecGoodsInfo.empty();
  for (const C::TAttrAdd& a : chosen.vecAttrAdd)
    known = known && std::any_of(offered.vecAttrAdd.begin(), offered.vecAttrAdd.end(),
                                 [&](const C::TAttrAdd& o) { return sameBonus(a, o); });
  for (const C::TGoodsInfo& g : chosen.vecGoodsInfo)
    known = known && std::any_of(offered.vecGoodsInfo.begin(), offered.vecGoodsInfo.end(),
                                 [&](const C::TGoodsInfo& o) {
                                   return o.iGoodsType == g.iGoodsType && o.iGoodsID == g.iGoodsID &&
                                          o.iCount == g.iCount && o.iPos == g.iPos;
                                 });
  if (!known) {
    rsp.iReturn = G::E_SVR_RET_PARA_ERROR;
    return rsp;
  }
  const int slot = chosen.vecAttrAdd.empty() ? chosen.vecGoodsInfo[0].iPos : chosen.vecAttrAdd[0].iPos;
  const int price = slot >= 0 && slot < 3 ? kSlotPrice[slot] : 0;
  if (m_record.iLeftStars < price) {
    rsp.iReturn = G::E_SVR_RET_NOT_ENOUGH_STAR;
    return rsp;
  }
  m_record.iLeftStars -= price;
  m_bonuses.insert(m_bonuses.end(), chosen.vecAttrAdd.begin(), chosen.vecAttrAdd.end());
  for (const C::TGoodsInfo& g : chosen.vecGoodsInfo) {
    rsp.stGoodsReward.vecItem.push_back(giveItem(u, g.iGoodsID, g.iCount));
    gather(kGoodsItem, g.iGoodsID, g.iCount);
  }
  m_page = PAGE_ENEMIES;
  rsp.iReturn = 0;
  rsp.stChapterPageInfo = chapterPage();
  return rsp;
}

void DefendDragonService::gather(int goodsType, int id, int count) {
  for (C::TGoodsInfo& g : m_goods) {
    if (g.iGoodsType != goodsType || g.iGoodsID != id) continue;
    g.iCount += count;
    return;
  }
  C::TGoodsInfo g;
  g.iGoodsType = goodsType;
  g.iGoodsID = id;
  g.iCount = count;
  g.iPos = static_cast<int>(m_goods.size());
  m_goods.push_back(g);
}

G::TBloodyBattleFightRsp DefendDragonService::fight(Player& u, int chapter, int child) {
  turnDay();
  G::TBloodyBattleFightRsp rsp;
  if (m_page != PAGE_ENEMIES) {
    rsp.iReturn = G::E_SVR_RET_PARA_ERROR;
    return rsp;
  }
  const int multiple = child - chapter * 10;
  if (chapter != m_chapter || multiple < 1 || multiple > kEnemiesPerChapter) {
    rsp.iReturn = G::E_SVR_RET_PARA_ERROR;
    return rsp;
  }
  rsp.iReturn = 0;
  rsp.iStarMutiple = multiple;
  rsp.iParam12 = chapter * 10 + multiple;
  const bool won = multiple < kEnemiesPerChapter;
  rsp.stFightSequence = fixtureFight(won ? kWonFight : kLostFight);
  rsp.stFightSequence.iWin = won ? 0 : 1;
  if (won) {
    const int stars = kStarsPerMultiple * multiple;
    const int silver = stars * kSilverPerStar;
    m_runStars += stars;
    ++m_runChapters;
    u.iSilverBalance += silver;
    rsp.stRewardBag.mapCurrency[kSilver] = silver;
    rsp.stRewardBag.vecItem.push_back(giveItem(u, kFightItem, 1));
    gather(kGoodsCurrency, kSilver, silver);
    gather(kGoodsItem, kFightItem, 1);
    rsp.iStars = stars;
    rsp.iIsOverTodayBest = m_runStars > m_todayBest ? 1 : 0;
    m_todayBest = std::max(m_todayBest, m_runStars);
    rsp.iTodayBestStars = m_todayBest;
    m_record.iTotalStars += stars;
    m_record.iLeftStars += stars;
    m_record.iMaxChapter = std::max(m_record.iMaxChapter, m_chapter);
    ++m_chapter;
    const bool special = m_runChapters % kSpecialEvery == 0;
    rsp.iParam8 = special ? kSpecialOffered : 0;
    m_page = special ? PAGE_WIN_REWARD : PAGE_ENEMIES;
    rsp.stChapterPageInfo = chapterPage();
    rsp.stTDSpecialRewardPageInfo = todayPage();
  } else {
    const int bestChapter = m_record.iMaxChapter;
    m_page = PAGE_START;
    rsp.iParam14 = m_runChapters;
    rsp.iParam15 = m_runStars;
    rsp.iParam16 = m_runChapters > 0 && m_runChapters >= bestChapter ? 1 : 0;
    rsp.iParam17 = m_runStars > 0 && m_runStars >= m_todayBest ? 1 : 0;
    rsp.iTodayBestStars = m_todayBest;
  }
  rsp.vecGoodsInfo = m_goods;
  rsp.iParam3 = u.iSilverBalance;
  rsp.stIndexPageInfo = indexPage();
  return rsp;
}

msg::BloodyBattleInit::Reply DefendDragonService::bloodyBattleInit(const msg::BloodyBattleInit::Request&,
                                                                   GameSvrClientProto::TGameLoginUserInfo&) {
  return init();
}

msg::BloodyBattleYesterdayReward::Reply DefendDragonService::bloodyBattleYesterdayReward(
    const msg::BloodyBattleYesterdayReward::Request&, GameSvrClientProto::TGameLoginUserInfo&) {
  return startRun();
}

msg::BloodyBattleYesterdayRewardChosen::Reply DefendDragonService::bloodyBattleYesterdayRewardChosen(
    const msg::BloodyBattleYesterdayRewardChosen::Request& req, GameSvrClientProto::TGameLoginUserInfo&) {
  return chooseYesterday(req.vecAttrAdd);
}

msg::BloodyBattleTodayRewardChosen::Reply DefendDragonService::bloodyBattleTodayRewardChosen(
    const msg::BloodyBattleTodayRewardChosen::Request& req, GameSvrClientProto::TGameLoginUserInfo& u) {
  return chooseToday(u, req.stReward);
}

msg::BloodyBattleFight::Reply DefendDragonService::bloodyBattleFight(
    const msg::BloodyBattleFight::Request& req, GameSvrClientProto::TGameLoginUserInfo& u) {
  return fight(u, req.iStageIndex, req.iChallengeID);
}

void DefendDragonService::install(GameTestServer& server) {
  ServiceRules rules(server, &m_world, this);
  rules.serve<msg::BloodyBattleInit>(&DefendDragonService::bloodyBattleInit);
  rules.serve<msg::BloodyBattleYesterdayReward>(&DefendDragonService::bloodyBattleYesterdayReward);
  rules.serve<msg::BloodyBattleYesterdayRewardChosen>(
      &DefendDragonService::bloodyBattleYesterdayRewardChosen);
  rules.serve<msg::BloodyBattleTodayRewardChosen>(&DefendDragonService::bloodyBattleTodayRewardChosen);
  rules.serve<msg::BloodyBattleFight>(&DefendDragonService::bloodyBattleFight);
}

ZEL_RUN_SERVICE(DefendDragonService)

}  // namespace zeltest
