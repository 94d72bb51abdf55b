#include "server/FightFixtures.h"

#include <json/json.h>

#include <algorithm>
#include <memory>

#include "server/GameTestServer.h"
#include "server/PlayerWorld.h"

namespace zeltest {

extern const char* const kFightFixturesJson;

namespace {

namespace gs = GameSvrClientProto;

const Json::Value& fixtures() {
  static Json::Value root = [] {
    Json::Value v;
    Json::CharReaderBuilder b;
    std::unique_ptr<Json::CharReader> r(b.newCharReader());
    std::string errors;
    const char* text = kFightFixturesJson;
    if (!r->parse(text, text + std::char_traits<char>::length(text), &v, &errors)) v = Json::Value();
    return v;
  }();
  return root;
}

int num(const Json::Value& v, const char* key) { return v.isMember(key) ? v[key].asInt() : 0; }

gs::TBattlePos pos(const Json::Value& v, const char* key) {
  gs::TBattlePos p;
  p.nRow = p.nCol = 0;
  if (v.isMember(key) && v[key].size() == 2) {
    p.nRow = static_cast<int16_t>(v[key][0].asInt());
    p.nCol = static_cast<int16_t>(v[key][1].asInt());
  }
  return p;
}

std::vector<gs::TFightPlayerBase> players(const Json::Value& list) {
  std::vector<gs::TFightPlayerBase> out;
  for (const Json::Value& v : list) {
    gs::TFightPlayerBase p;
    p.iHeroID = num(v, "hero");
    p.stPos = pos(v, "pos");
    p.iSoliderNum = num(v, "soldiers");
    p.iAttack = num(v, "attack");
    p.iDefense = num(v, "defense");
    p.iIconID = num(v, "icon");
    p.iProfession = num(v, "profession");
    p.iQuality = num(v, "quality");
    p.iIsMaster = num(v, "master");
    p.iRank = num(v, "rank");
    p.iBeautyID = num(v, "beauty");
    p.iBeautyBuffID = num(v, "beautyBuff");
    out.push_back(p);
  }
  return out;
}

gs::TFightTurn turn(const Json::Value& v) {
  gs::TFightTurn t;
  t.iAttackSide = num(v, "side");
  t.iHeroID = num(v, "hero");
  t.stPos = pos(v, "pos");
  t.iSkillID = num(v, "skill");
  t.iSkillClass = num(v, "class");
  t.iEffectID = num(v, "effect");
  t.stMainPos = pos(v, "main");
  for (const Json::Value& h : v["hurts"]) {
    gs::TFightHurt hurt;
    hurt.iAttackSide = num(h, "side");
    hurt.iHeroID = num(h, "hero");
    hurt.stPos = pos(h, "pos");
    hurt.iDamage = num(h, "damage");
    hurt.bFlag = static_cast<int16_t>(num(h, "flag"));
    t.vecFightHurt.push_back(hurt);
  }
  return t;
}

// Pairs [a, b] of a list.
template <typename F>
void pairs(const Json::Value& list, F add) {
  for (const Json::Value& v : list)
    if (v.isArray() && v.size() >= 2) add(v[0].asInt(), v[1].asInt());
}

gs::TRewardBag rewardBag(const Json::Value& v) {
  gs::TRewardBag bag;
  const Json::Value& c = v["currency"];
  for (auto it = c.begin(); it != c.end(); ++it) bag.mapCurrency[std::stoi(it.name())] = it->asInt();
  for (const Json::Value& id : v["equip"]) {
    gs::TEquipmentInfo e;
    e.iID = e.iEquipId = id.asInt();
    bag.vecEquip.push_back(e);
  }
  pairs(v["souls"], [&](int id, int n) {
    gs::TUserHeroSoul s;
    s.iSoulID = id;
    s.iCount = n;
    bag.vecSoul.push_back(s);
  });
  pairs(v["items"], [&](int id, int n) {
    gs::TUserItemInfo i;
    i.iItemID = id;
    i.iCount = n;
    bag.vecItem.push_back(i);
  });
  pairs(v["fragments"], [&](int id, int n) {
    gs::TUserEquipDebris f;
    f.iDebrisID = id;
    f.iCount = n;
    bag.vecEquipDebris.push_back(f);
  });
  pairs(v["generals"], [&](int id, int hero) {
    gs::TGameHeroInfo g;
    g.iID = id;
    g.iHeroID = hero;
    g.iLevel = 1;
    bag.vecGeneral.push_back(g);
  });
  pairs(v["skills"], [&](int id, int skill) {
    gs::TGameSkill k;
    k.iID = id;
    k.iSkillID = skill;
    k.iLevel = 1;
    bag.vecSkill.push_back(k);
  });
  return bag;
}

// What the reply says around the fight.
void fillResult(const Json::Value& r, gs::TPVERsp& out) {
  if (!r.isObject()) return;
  out.iLevel = num(r, "level");
  out.iExperienceValue = num(r, "exp");
  out.iSilverBalance = num(r, "silver");
  out.stAutoIncreaseGoods.iForage = num(r, "forage");
  const Json::Value& stage = r["stage"];
  if (stage.isArray() && stage.size() == 3) {
    out.stPVEMonsterInfo.iChapterID = stage[0].asInt();
    out.stPVEMonsterInfo.iStageID = stage[1].asInt();
    out.stPVEMonsterInfo.iWinResultValue = stage[2].asInt();
  }
  for (const Json::Value& h : r["heroes"])
    if (h.isArray() && h.size() == 3) {
      gs::TGameHeroInfo g;
      g.iID = h[0].asInt();
      g.iHeroID = h[1].asInt();
      g.iLevel = h[2].asInt();
      out.vecGameHerosInfo.push_back(g);
    }
  out.stRewardBag = rewardBag(r["rewards"]);
}

}  // namespace

std::vector<std::string> fightFixtureNames() {
  std::vector<std::string> names;
  const Json::Value& f = fixtures()["fights"];
  for (auto it = f.begin(); it != f.end(); ++it) names.push_back(it.name());
  return names;
}

bool fightFixtureReply(const std::string& name, gs::TPVERsp& out, std::string* error) {
  const Json::Value& all = fixtures()["fights"];
  if (!all.isObject() || !all.isMember(name)) {
    if (error) *error = "no fixture fight named \"" + name + "\"";
    return false;
  }
  const Json::Value& v = all[name];
  out = gs::TPVERsp();
  out.iReturn = num(v, "return");
  gs::TFightSequence& s = out.stFightSequence;
  s.vecMeFightPlayers = players(v["me"]);
  s.vecEnemyFightPlayers = players(v["enemy"]);
  for (const Json::Value& r : v["rounds"]) {
    gs::TRound round;
    round.bRoundID = static_cast<int8_t>(num(r, "id"));
    for (const Json::Value& t : r["turns"]) round.vecFightTurns.push_back(turn(t));
    int repeat = r.isMember("repeat") ? r["repeat"].asInt() : 1;
    for (int i = 0; i < repeat; ++i) {
      s.vecRounds.push_back(round);
      // Repeated rounds count on from the first one's id.
      if (round.bRoundID > 0) round.bRoundID = static_cast<int8_t>(round.bRoundID + 1);
    }
  }
  s.iWin = num(v, "win");
  s.iNeedMelee = num(v, "melee");
  s.iWinSideLeaveSoliders = num(v, "winLeft");
  s.iMeLeftHPAfterTurn = num(v, "meLeft");
  s.iEnemyLeftHPAfterTurn = num(v, "enemyLeft");
  s.iIsSkippable = num(v, "skippable");
  s.iSkipTime = num(v, "skipTime");
  s.iSkipTimeType = num(v, "skipType");
  fillResult(v["result"], out);
  return true;
}

bool ladderFixtureReply(const std::string& name, LadderFight& out, std::string* error) {
  gs::TPVERsp fight;
  if (!fightFixtureReply(name, fight, error)) return false;
  const Json::Value& l = fixtures()["fights"][name]["ladder"];
  if (!l.isObject()) {
    if (error) *error = "the fixture fight \"" + name + "\" has no ladder part";
    return false;
  }
  out = LadderFight();
  out.reply.iReturn = fight.iReturn;
  out.reply.stFightSequence = fight.stFightSequence;
  out.reply.iRewardSilver = num(l, "silver");
  out.reply.iRewardPrestige = num(l, "prestige");
  out.reply.iSilverBalance = num(l, "balance");
  const Json::Value& ranks = l["ranks"];
  if (ranks.isArray() && ranks.size() == 2) {
    out.lastRank = ranks[0].asInt();
    out.currentRank = ranks[1].asInt();
  }
  return true;
}

bool serveFightFixture(GameTestServer& server, const std::string& name, std::string* error, bool ladder) {
  gs::TPVERsp rsp;
  if (!fightFixtureReply(name, rsp, error)) return false;
  server.serve<msg::PveFight>([rsp](const gs::TPVEReq&) { return rsp; });
  LadderFight fight;
  if (ladder && ladderFixtureReply(name, fight))
    server.serve<msg::PvpBattle>([fight](const gs::TPVPBattleReq&) { return fight.reply; });
  return true;
}

namespace {

// The next instance id of a kind: one past the highest held.
template <typename V>
int nextId(const V& held) {
  int top = 0;
  for (const auto& x : held) top = std::max(top, static_cast<int>(x.iID));
  return top + 1;
}

gs::TBattlePos unplaced() {
  gs::TBattlePos p;
  p.nRow = p.nCol = -1;
  return p;
}

// Adds to the held count of each id, or holds it anew.
template <typename V, typename Id>
void addCounts(V& held, const V& gained, Id id) {
  for (const auto& g : gained) {
    bool found = false;
    for (auto& h : held)
      if (id(h) == id(g)) {
        h.iCount += g.iCount;
        found = true;
        break;
      }
    if (!found) held.push_back(g);
  }
}

void addCurrency(gs::TGameLoginUserInfo& u, int kind, int amount) {
  switch (kind) {
    case campaign::kCoins: u.iSilverBalance = std::max(0, u.iSilverBalance + amount); break;
    case campaign::kIngots: u.iIngotLeftAmount += amount; break;
    case campaign::kForage: u.stAutoIncreaseGoods.iForage += amount; break;
    case campaign::kOrders: u.stAutoIncreaseGoods.iMilitaryOrders += amount; break;
    case campaign::kExperience: u.iExperienceValue += amount; break;
    case campaign::kPrestige:
      u.iPrestigeCount =
          static_cast<unsigned>(std::max(0LL, static_cast<long long>(u.iPrestigeCount) + amount));
      break;
    default: break;
  }
}

}  // namespace

gs::TPVERsp campaignFight(PlayerWorld& world, const gs::TPVERsp& fixture) {
  if (fixture.iReturn != 0) return fixture;
  return world.change([&fixture](gs::TGameLoginUserInfo& u) {
    if (u.stAutoIncreaseGoods.iForage < campaign::kForagePerFight) {
      gs::TPVERsp refused;
      refused.iReturn = campaign::kTooLittleForage;
      return refused;
    }
    gs::TPVERsp rsp = fixture;
    u.stAutoIncreaseGoods.iForage -= campaign::kForagePerFight;
    gs::TRewardBag& bag = rsp.stRewardBag;
    for (const auto& c : bag.mapCurrency) addCurrency(u, c.first, c.second);
    int id = nextId(u.vecEquipmentInfo);
    for (gs::TEquipmentInfo& e : bag.vecEquip) {
      e.iID = id++;
      e.iEquipLevel = std::max(1, static_cast<int>(e.iEquipLevel));
      e.stBattlePos = unplaced();
      u.vecEquipmentInfo.push_back(e);
    }
    id = nextId(u.vecGameHerosInfo);
    for (gs::TGameHeroInfo& g : bag.vecGeneral) {
      g.iID = id++;
      g.stBattlePos = unplaced();
      u.vecGameHerosInfo.push_back(g);
    }
    id = nextId(u.vecGameSkill);
    for (gs::TGameSkill& k : bag.vecSkill) {
      k.iID = id++;
      k.stBattlePos = unplaced();
      u.vecGameSkill.push_back(k);
    }
    addCounts(u.vecSoul, bag.vecSoul, [](const gs::TUserHeroSoul& s) { return s.iSoulID; });
    addCounts(u.vecItemInfo, bag.vecItem, [](const gs::TUserItemInfo& i) { return i.iItemID; });
    addCounts(u.vecEquipDebris, bag.vecEquipDebris,
              [](const gs::TUserEquipDebris& d) { return d.iDebrisID; });
    rsp.vecGameHerosInfo.clear();
    rsp.iLevel = u.iLevel;
    rsp.iExperienceValue = u.iExperienceValue;
    rsp.iSilverBalance = u.iSilverBalance;
    rsp.stAutoIncreaseGoods = u.stAutoIncreaseGoods;
    return rsp;
  });
}

bool serveCampaignFight(GameTestServer& server, PlayerWorld& world, const std::string& name,
                        std::string* error) {
  gs::TPVERsp fixture;
  if (!fightFixtureReply(name, fixture, error)) return false;
  PlayerWorld* w = &world;
  server.serve<msg::PveFight>([w, fixture](const gs::TPVEReq&) { return campaignFight(*w, fixture); });
  return true;
}

}  // namespace zeltest
