#include "server/PVEService.h"

#include <json/json.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <sstream>

#include "client/Protocol/GameSvrClientReqCampaigns.h"
#include "server/FightFixtures.h"
#include "server/GameTestServer.h"
#include "server/ResultCodes.h"
#include "server/RunServices.h"
#include "server/PlayerWorld.h"
#include "server/RewardBag.h"

namespace zeltest {

extern const char* const kCampaignTablesJson;

namespace {

namespace gs = GameSvrClientProto;

constexpr long long kSecondsPerDay = 24 * 60 * 60;
const char kQuestFolder[] = "quest/";

int intOf(const Json::Value& v, const char* key) {
  return v.isMember(key) && v[key].isInt() ? v[key].asInt() : 0;
}

// The quest ids of a "|"-separated list; parts that are no number are skipped.
std::vector<int> questIds(const std::string& list) {
  std::vector<int> ids;
  std::stringstream in(list);
  std::string part;
  while (std::getline(in, part, '|')) {
    try {
      size_t used = 0;
      const int id = std::stoi(part, &used);
      if (used == part.size()) ids.push_back(id);
    } catch (const std::exception&) {
    }
  }
  return ids;
}

// The chapter number of a quest file "quest/<n>.d"; -1 for any other file.
int chapterOf(const std::string& file) {
  const std::string folder = kQuestFolder;
  if (file.compare(0, folder.size(), folder) != 0) return -1;
  const std::string rest = file.substr(folder.size());
  if (rest.size() < 3 || rest.compare(rest.size() - 2, 2, ".d") != 0) return -1;
  const std::string digits = rest.substr(0, rest.size() - 2);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stoi(digits);
}

// The kind of a drop id, as the stage dialog tells it by the id's range;
// -1 for an id it lists nothing for.
int dropKind(int id) {
  if (id < 0) return -1;
  if (id < 10000) return campaign::kDropHero;
  if (id < 20000) return campaign::kDropSoul;
  if (id < 40000) return campaign::kDropEquipment;
  if (id < 60000) return campaign::kDropSkill;
  if (id < 80000) return campaign::kDropItem;
  if (id >= 90000 && id < 100000) return campaign::kDropDebris;
  return -1;
}

// The records of a drop box as the stage dialog lists them: its items in
// column order, then its currencies; the dialog shows the first few.
std::vector<PVEService::Drop> boxDrops(const Json::Value& box) {
  std::vector<PVEService::Drop> drops;
  for (int i = 1; i <= 10; ++i) {
    const int id = intOf(box, ("iItem" + std::to_string(i)).c_str());
    if (!box.isMember("iItem" + std::to_string(i)) || id == -1 || dropKind(id) < 0) continue;
    drops.push_back({dropKind(id), id, intOf(box, ("iMax" + std::to_string(i)).c_str())});
  }
  for (int i = 1; i <= 4; ++i) {
    const std::string key = "iCury" + std::to_string(i);
    if (!box.isMember(key) || intOf(box, key.c_str()) == -1) continue;
    drops.push_back({campaign::kDropCurrency, intOf(box, key.c_str()), intOf(box, (key + "Cot").c_str())});
  }
  return drops;
}

PVEService::Quests parseQuests(const char* text) {
  PVEService::Quests quests;
  Json::Value root;
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> r(b.newCharReader());
  std::string errors;
  if (!r->parse(text, text + std::char_traits<char>::length(text), &root, &errors)) return quests;
  std::map<int, std::vector<PVEService::Drop>> boxes;
  for (const Json::Value& t : root["tables"]) {
    if (t["type"].asString() != "TDDropBox") continue;
    for (const Json::Value& box : t["rows"]) boxes[intOf(box, "iID")] = boxDrops(box);
  }
  for (const Json::Value& t : root["tables"]) {
    if (t["type"].asString() != "TDQuest") continue;
    const int chapter = chapterOf(t["file"].asString());
    if (chapter < 0) continue;
    const Json::Value& rows = t["rows"];
    for (auto it = rows.begin(); it != rows.end(); ++it) {
      PVEService::Quest q;
      q.chapter = chapter;
      q.stage = std::stoi(it.name());
      q.id = intOf(*it, "iID");
      q.type = intOf(*it, "iType");
      q.difficulty = intOf(*it, "iDifficulty");
      q.cost = intOf(*it, "iCost");
      q.times = intOf(*it, "iTimes");
      q.exp = intOf(*it, "iDropExp");
      q.coins = intOf(*it, "iDropCoin");
      q.next = questIds((*it)["sNextQuest"].asString());
      auto box = boxes.find(intOf(*it, "iDropBox"));
      if (box != boxes.end())
        q.drops.assign(box->second.begin(),
                       box->second.begin() + std::min<size_t>(box->second.size(), campaign::kListedDrops));
      quests.push_back(q);
    }
  }
  return quests;
}

bool isReward(const PVEService::Quest& q) { return q.type == campaign::kRewardStageType; }
bool isSpecialBoss(const PVEService::Quest& q) {
  return !isReward(q) && q.difficulty == campaign::kSpecialBossStage;
}

// The reply's figures: the player's own.
void figures(gs::TPVERsp& rsp, const gs::TGameLoginUserInfo& u) {
  rsp.vecGameHerosInfo.clear();
  rsp.iLevel = u.iLevel;
  rsp.iExperienceValue = u.iExperienceValue;
  rsp.iSilverBalance = u.iSilverBalance;
  rsp.stAutoIncreaseGoods = u.stAutoIncreaseGoods;
}

// What a stage lists is what a win gives: its row's silver and experience
// and the drops its dialog shows, the counted ones by their count, the
// others one each.
gs::TRewardBag stageBag(const PVEService::Quest& q) {
  // Each drop kind as the goods kind that gives it.
  static const std::map<int, int> kGoodsOfDrop = {{campaign::kDropHero, 0},      {campaign::kDropSoul, 1},
                                                  {campaign::kDropEquipment, 2}, {campaign::kDropSkill, 3},
                                                  {campaign::kDropItem, 4},      {campaign::kDropDebris, 7}};
  gs::TRewardBag bag;
  if (q.coins) bag.mapCurrency[campaign::kCoins] += q.coins;
  if (q.exp) bag.mapCurrency[campaign::kExperience] += q.exp;
  for (const PVEService::Drop& d : q.drops) {
    if (d.kind == campaign::kDropCurrency) {
      bag.mapCurrency[d.id] += d.count;
      continue;
    }
    auto goods = kGoodsOfDrop.find(d.kind);
    if (goods == kGoodsOfDrop.end()) continue;
    gs::TShopGoodsInfo g;
    g.iGoodsType = goods->second;
    g.iGoods = d.id;
    const bool counted = d.kind == campaign::kDropSoul || d.kind == campaign::kDropItem;
    g.iNum = counted ? std::max(1, d.count) : 1;
    mergeBag(bag, goodsBag(g));
  }
  return bag;
}

gs::TPVERsp refused(int code) {
  gs::TPVERsp rsp;
  rsp.iReturn = code;
  return rsp;
}

}  // namespace

const PVEService::Quests& PVEService::demoQuests() {
  static const Quests quests = parseQuests(kCampaignTablesJson);
  return quests;
}

PVEService::PVEService(PlayerWorld& world, Quests quests, Clock clock)
    : m_world(world), m_quests(std::move(quests)), m_clock(std::move(clock)) {}

long long PVEService::now() const { return m_clock ? m_clock() : static_cast<long long>(std::time(nullptr)); }

msg::PveProgress::Reply PVEService::pveProgress(const msg::PveProgress::Request&,
                                                GameSvrClientProto::TGameLoginUserInfo& player) {
  return progress(player);
}

msg::PveFight::Reply PVEService::pveFight(const msg::PveFight::Request& req,
                                          GameSvrClientProto::TGameLoginUserInfo& player) {
  return fight(req.iStageID, player);
}

bool PVEService::install(GameTestServer& server, const std::string& fixture, std::string* error) {
  if (!fightFixtureReply(fixture, m_fixture, error)) return false;
  ServiceRules rules(server, &m_world, this);
  rules.serve<msg::PveProgress>(&PVEService::pveProgress);
  rules.serve<msg::PveFight>(&PVEService::pveFight);
  return true;
}

const PVEService::Quest* PVEService::find(int id) const {
  for (const Quest& q : m_quests)
    if (q.id == id) return &q;
  return nullptr;
}

gs::TPVEMonsterInfo& PVEService::recordOf(const Quest& q) {
  auto it = m_records.find(q.id);
  if (it != m_records.end()) return it->second;
  gs::TPVEMonsterInfo& r = m_records[q.id];
  r.iChapterID = q.chapter;
  r.iStageID = q.stage;
  return r;
}

bool PVEService::isOpen(const Quest& q) const {
  if (m_records.count(q.id)) return true;
  int firstChapter = q.chapter, firstStage = q.stage;
  for (const Quest& other : m_quests)
    if (other.chapter < firstChapter || (other.chapter == firstChapter && other.stage < firstStage)) {
      firstChapter = other.chapter;
      firstStage = other.stage;
    }
  if (firstChapter == q.chapter && firstStage == q.stage) return true;
  for (const auto& held : m_records) {
    const Quest* won = find(held.first);
    if (won && held.second.iWinResultValue > 0 && std::count(won->next.begin(), won->next.end(), q.id))
      return true;
  }
  if (!isSpecialBoss(q)) return false;
  for (const Quest& other : m_quests) {
    if (other.chapter != q.chapter || isReward(other) || isSpecialBoss(other)) continue;
    auto it = m_records.find(other.id);
    if (it == m_records.end() || it->second.iWinResultValue < campaign::kMaxStars) return false;
  }
  return true;
}

int PVEService::bossValue() const {
  for (const auto& held : m_records) {
    const Quest* q = find(held.first);
    if (q && isSpecialBoss(*q) && held.second.iPassTimes > 0) return 0;
  }
  return 1;
}

void PVEService::newDay() {
  const long long day = now() / kSecondsPerDay;
  if (day == m_day) return;
  m_day = day;
  for (auto& held : m_records) held.second.iPassTimes = 0;
}

gs::TPVEProgressRsp PVEService::progress(Player&) {
  newDay();
  gs::TPVEProgressRsp rsp;
  rsp.iReturn = 0;
  int stars = 0;
  for (const auto& held : m_records) {
    const gs::TPVEMonsterInfo& r = held.second;
    gs::TBigGapPVEInfo& chapter = rsp.mapBigGapPVEInfo[r.iChapterID];
    chapter.iChapterID = r.iChapterID;
    chapter.mapPVEMonsterInfo[r.iStageID] = r;
    stars += r.iWinResultValue;
  }
  rsp.iProgressValue = stars;
  rsp.iProgressExtra = bossValue();
  return rsp;
}

gs::TPVERsp PVEService::fight(int stageId, Player& player) {
  newDay();
  const Quest* q = find(stageId);
  if (!q) return refused(gs::E_SVR_RET_PARA_ERROR);
  if (!isOpen(*q)) return refused(gs::E_SVR_RET_PVE_CHAPTER_LOCK);
  const auto held = m_records.find(q->id);
  if (isReward(*q) && held != m_records.end() && held->second.nFlag != 0)
    return refused(gs::E_SVR_RET_ITEM_ALREADY_RECV);
  const int passes = held == m_records.end() ? 0 : held->second.iPassTimes;
  if (passes >= q->times) return refused(gs::E_SVR_RET_PVE_OVER_DAY_LIMIT);
  if (player.stAutoIncreaseGoods.iForage < q->cost) return refused(gs::E_SVR_RET_NOT_ENOUGH_FORAGE);
  if (isReward(*q)) return claim(*q, recordOf(*q), player);
  if (m_fixture.iReturn != 0) return m_fixture;
  gs::TPVERsp rsp = m_fixture;
  player.stAutoIncreaseGoods.iForage -= q->cost;
  // The fixture is the fight; the stage's own rewards are what it gives.
  rsp.stRewardBag = m_fixture.stFightSequence.iWin == 0 ? stageBag(*q) : gs::TRewardBag();
  giveRewardBag(rsp.stRewardBag, player);
  const auto exp = rsp.stRewardBag.mapCurrency.find(campaign::kExperience);
  if (exp != rsp.stRewardBag.mapCurrency.end()) giveExperience(player, exp->second);
  figures(rsp, player);
  gs::TPVEMonsterInfo& record = recordOf(*q);
  record.iWinResultValue = std::max(record.iWinResultValue, m_fixture.stPVEMonsterInfo.iWinResultValue);
  record.iPassTimes += 1;
  record.iAllCount += 1;
  record.iUpdateTime = static_cast<int>(now());
  rsp.stPVEMonsterInfo = record;
  rsp.iStageExtra = bossValue();
  return rsp;
}

gs::TPVERsp PVEService::claim(const Quest& q, gs::TPVEMonsterInfo& record, Player& player) {
  gs::TPVERsp rsp;
  rsp.iReturn = 0;
  if (q.coins) rsp.stRewardBag.mapCurrency[campaign::kCoins] = q.coins;
  if (q.exp) rsp.stRewardBag.mapCurrency[campaign::kExperience] = q.exp;
  player.stAutoIncreaseGoods.iForage -= q.cost;
  giveRewardBag(rsp.stRewardBag, player);
  giveExperience(player, q.exp);
  figures(rsp, player);
  record.nFlag = 1;
  record.iPassTimes += 1;
  record.iAllCount += 1;
  record.iUpdateTime = static_cast<int>(now());
  rsp.stPVEMonsterInfo = record;
  rsp.iStageExtra = bossValue();
  return rsp;
}

bool PVEService::install(RunServices& run) {
  return install(run.server(), run.fight().empty() ? RunServices::kDefaultFight : run.fight(),
                 run.installError());
}

ZEL_RUN_SERVICE(PVEService)

}  // namespace zeltest
