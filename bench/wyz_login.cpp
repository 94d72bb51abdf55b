// A login reply with 200 heroes, their skills and equipment: Wyz decoding
// and encoding, each against protobuf-c unpacking and packing a message of
// the same shape holding the same values.
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "bench_report.h"
#include "login_reply.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "wyz_login.pb-c.h"

namespace {

using namespace GameSvrClientProto;
using zelbench::formationPos;

const int kHeroes = 200;
const int kRounds = 200;  // decodes or encodes per timed run

TUserLoginRsp makeLogin() {
  TUserLoginRsp rsp;
  TGameLoginUserInfo& u = rsp.stUserInfo;
  u.iUin = 3000012345u;
  u.iZoneId = 12;
  u.sName = "\xd6\xf7\xb9\xab lord";
  u.iIngotLeftAmount = 123456;
  u.iVIPLevel = 7;
  u.iVIPProgress = 4500;
  u.iIdentity = 2;
  u.iLevel = 66;
  u.iExperienceValue = 987654;
  u.iSilverBalance = 4500000;
  u.stAutoIncreaseGoods = {};
  u.stAutoIncreaseGoods.iMilitaryOrders = 120;
  u.stAutoIncreaseGoods.iForage = 300;
  u.stAutoIncreaseGoods.iServerTimeStamp = 1765000000;
  for (int i = 0; i < 5; ++i) {
    TUserBattle b;
    b.stPos = formationPos(i);
    b.iUserHeroID = 1000 + i;
    b.iUserArmyID = 5000 + i;
    b.iUserDefenceID = 5200 + i;
    b.iUserSkillID = 3000 + i;
    u.vecUserBattle.push_back(b);
  }
  for (int i = 0; i < kHeroes; ++i) {
    TGameHeroInfo h;
    h.iID = 1000 + i;
    h.iHeroID = 100 + i % 50;
    h.iLevel = 1 + i % 80;
    h.iExperienceValue = 40000 + 97 * i;
    h.iEvolutionLevel = i % 6;
    h.iEvolution = i % 3;
    h.iAttackValue = 2500 + 13 * i;
    h.iLeadTroopsValue = 8000 + 31 * i;
    h.iDefenseValue = 1800 + 7 * i;
    h.iSourceType = i % 2;
    h.stBattlePos = formationPos(i);
    h.mapBuff[1] = {1000001, 1000002};
    h.mapBuff[2] = {1000003};
    u.vecGameHerosInfo.push_back(h);
    TGameSkill s;
    s.iID = 3000 + i;
    s.iSkillID = 40000 + i;
    s.iLevel = 1 + i % 10;
    s.iEvolution = i % 4;
    s.iSourceType = 1;
    s.stBattlePos = formationPos(i);
    u.vecGameSkill.push_back(s);
    TEquipmentInfo e;
    e.iID = 5000 + i;
    e.iEquipId = 20000 + i;
    e.iEquipLevel = 1 + i % 60;
    e.iEvolutionLevel = i % 5;
    e.iEvolution = i % 2;
    e.iSourceType = 1;
    e.stBattlePos = formationPos(i);
    e.iLastUpgradeLevel = i % 60;
    u.vecEquipmentInfo.push_back(e);
  }
  TCustomHeroInfo& lord = u.stCustomHeroInfo;
  lord.iIconID = 12;
  lord.iSex = 1;
  lord.iProfession = 2;
  lord.iAttackValue = 5000;
  lord.iLeadTroopsValue = 20000;
  lord.iDefenseValue = 3000;
  lord.sFateId = "101,102,103";
  lord.iSkillSlot = 4;
  for (int i = 0; i < 4; ++i) lord.mapCustSkill[i] = TCustSkill{};
  lord.iRank = 3;
  lord.vecLockedFateId = {101, 103};
  for (int i = 0; i < 50; ++i) u.vecItemInfo.push_back(TUserItemInfo{});
  for (int i = 0; i < 50; ++i) {
    u.vecItemInfo[size_t(i)].iItemID = 60000 + i;
    u.vecItemInfo[size_t(i)].iCount = 1 + i;
  }
  for (int i = 0; i < 30; ++i) {
    TUserHeroSoul s;
    s.iSoulID = 10000 + i;
    s.iCount = 3 + i;
    u.vecSoul.push_back(s);
  }
  u.vecMChoosedName = {"name one", "name two"};
  u.vecFChoosedName = {"name three"};
  u.stExInfo.iNowLeftIngotWashTimes = 3;
  u.stExInfo.iNowIngotWashAmount = 20;
  u.stLoginReward.iFirstDayReward = 100;
  u.strClientData = "{\"guide\":1}";
  u.iPrestigeCount = 4400;
  for (int i = 0; i < 3; ++i) {
    TActivityMsg a;
    a.sImage = "activity_" + std::to_string(i) + ".png";
    a.sTitle = "title";
    a.sDesc = "a description of the activity";
    a.sExpand = "";
    a.iWeight = i;
    u.vecActivityMsg.push_back(a);
  }
  u.vecLuaStatusInfo.push_back(TLuaStatusInfo{});
  u.vecLuaStatusInfo[0].iLuaOperSource = 3;
  u.vecLuaStatusInfo[0].sLuaJsonStatusInfo = "{\"state\":2}";
  u.iCombatIndex = 54321;
  u.iSkeyRefreshIntervalSecs = 3600;
  u.stGameConfig.stNewerGuideData.iKeyNodeId = 40;
  u.stGameConfig.stNewerGuideData.vecExtraGuideNode = {3, 0};
  u.iParam30 = 12;
  for (int i = 0; i < 20; ++i) {
    TUserEquipDebris d;
    d.iDebrisID = 90000 + i;
    d.iCount = 2 + i;
    u.vecEquipDebris.push_back(d);
  }
  rsp.iReturn = 0;
  return rsp;
}

// ---- the same values as a protobuf-c message ----

// Keeps every piece of the built message alive.
struct PbArena {
  template <typename T>
  T* make(const T& init) {
    blocks.emplace_back(sizeof(T));
    T* p = reinterpret_cast<T*>(blocks.back().data());
    *p = init;
    return p;
  }
  template <typename T>
  T** array(size_t n) {
    blocks.emplace_back(sizeof(T*) * (n ? n : 1));
    return reinterpret_cast<T**>(blocks.back().data());
  }
  int32_t* ints(const std::vector<int>& v) {
    blocks.emplace_back(sizeof(int32_t) * (v.empty() ? 1 : v.size()));
    int32_t* p = reinterpret_cast<int32_t*>(blocks.back().data());
    for (size_t i = 0; i < v.size(); ++i) p[i] = v[i];
    return p;
  }
  char* str(const std::string& s) {
    blocks.emplace_back(s.begin(), s.end());
    blocks.back().push_back(0);
    return blocks.back().data();
  }
  // A repeated field: its count, and one built message per element.
  template <typename M, typename V, typename F>
  M** list(const std::vector<V>& v, size_t& n, F build) {
    n = v.size();
    M** out = array<M>(n);
    for (size_t i = 0; i < n; ++i) out[i] = build(v[i]);
    return out;
  }
  std::deque<std::vector<char>> blocks;
};

Wyzbench__BattlePos* pbPos(PbArena& a, const TBattlePos& p) {
  Wyzbench__BattlePos m = WYZBENCH__BATTLE_POS__INIT;
  m.row = p.nRow;
  m.col = p.nCol;
  return a.make(m);
}

Wyzbench__UserLoginRsp* pbLogin(PbArena& a, const TUserLoginRsp& rsp) {
  const TGameLoginUserInfo& u = rsp.stUserInfo;
  Wyzbench__LoginUserInfo m = WYZBENCH__LOGIN_USER_INFO__INIT;
  m.uin = u.iUin;
  m.zone_id = u.iZoneId;
  m.name = a.str(u.sName);
  m.ingot = u.iIngotLeftAmount;
  m.vip_level = u.iVIPLevel;
  m.vip_progress = u.iVIPProgress;
  m.identity = u.iIdentity;
  m.level = u.iLevel;
  m.experience = u.iExperienceValue;
  m.silver = u.iSilverBalance;
  Wyzbench__AutoIncreaseGoods g = WYZBENCH__AUTO_INCREASE_GOODS__INIT;
  const TAutoIncreaseGoods& ag = u.stAutoIncreaseGoods;
  g.orders = ag.iMilitaryOrders;
  g.orders_update = ag.iMilitaryOrdersUpdateTime;
  g.orders_add = ag.iMilitaryOrderAddTime;
  g.forage = ag.iForage;
  g.forage_update = ag.iForageUpdateTime;
  g.forage_add = ag.iForageAddTime;
  g.server_time = ag.iServerTimeStamp;
  m.goods = a.make(g);
  m.battle = a.list<Wyzbench__UserBattle>(u.vecUserBattle, m.n_battle, [&](const TUserBattle& b) {
    Wyzbench__UserBattle x = WYZBENCH__USER_BATTLE__INIT;
    x.pos = pbPos(a, b.stPos);
    x.hero = b.iUserHeroID;
    x.army = b.iUserArmyID;
    x.defence = b.iUserDefenceID;
    x.skill = b.iUserSkillID;
    x.special = b.iUserSpecialID;
    return a.make(x);
  });
  m.heroes = a.list<Wyzbench__HeroInfo>(u.vecGameHerosInfo, m.n_heroes, [&](const TGameHeroInfo& h) {
    Wyzbench__HeroInfo x = WYZBENCH__HERO_INFO__INIT;
    x.id = h.iID;
    x.hero_id = h.iHeroID;
    x.level = h.iLevel;
    x.experience = h.iExperienceValue;
    x.evolution_level = h.iEvolutionLevel;
    x.evolution = h.iEvolution;
    x.attack = h.iAttackValue;
    x.lead_troops = h.iLeadTroopsValue;
    x.defense = h.iDefenseValue;
    x.source_type = h.iSourceType;
    x.pos = pbPos(a, h.stBattlePos);
    x.n_buff = h.mapBuff.size();
    x.buff = a.array<Wyzbench__BuffEntry>(x.n_buff);
    size_t k = 0;
    for (const auto& e : h.mapBuff) {
      Wyzbench__IntList l = WYZBENCH__INT_LIST__INIT;
      l.n_v = e.second.size();
      l.v = a.ints(e.second);
      Wyzbench__BuffEntry be = WYZBENCH__BUFF_ENTRY__INIT;
      be.key = e.first;
      be.value = a.make(l);
      x.buff[k++] = a.make(be);
    }
    return a.make(x);
  });
  m.skills = a.list<Wyzbench__Skill>(u.vecGameSkill, m.n_skills, [&](const TGameSkill& s) {
    Wyzbench__Skill x = WYZBENCH__SKILL__INIT;
    x.id = s.iID;
    x.skill_id = s.iSkillID;
    x.level = s.iLevel;
    x.evolution = s.iEvolution;
    x.source_type = s.iSourceType;
    x.pos = pbPos(a, s.stBattlePos);
    return a.make(x);
  });
  m.equipment = a.list<Wyzbench__Equipment>(u.vecEquipmentInfo, m.n_equipment, [&](const TEquipmentInfo& e) {
    Wyzbench__Equipment x = WYZBENCH__EQUIPMENT__INIT;
    x.id = e.iID;
    x.equip_id = e.iEquipId;
    x.equip_level = e.iEquipLevel;
    x.evolution_level = e.iEvolutionLevel;
    x.evolution = e.iEvolution;
    x.source_type = e.iSourceType;
    x.pos = pbPos(a, e.stBattlePos);
    x.has_last_upgrade_level = 1;
    x.last_upgrade_level = e.iLastUpgradeLevel;
    return a.make(x);
  });
  const TCustomHeroInfo& l = u.stCustomHeroInfo;
  Wyzbench__CustomHeroInfo lord = WYZBENCH__CUSTOM_HERO_INFO__INIT;
  lord.icon_id = l.iIconID;
  lord.sex = l.iSex;
  lord.profession = l.iProfession;
  lord.category = l.iCategory;
  lord.attack = l.iAttackValue;
  lord.lead_troops = l.iLeadTroopsValue;
  lord.defense = l.iDefenseValue;
  lord.fate_id = a.str(l.sFateId);
  lord.skill_slot = l.iSkillSlot;
  lord.n_cust_skill = l.mapCustSkill.size();
  lord.cust_skill = a.array<Wyzbench__CustSkillEntry>(lord.n_cust_skill);
  size_t k = 0;
  for (const auto& e : l.mapCustSkill) {
    Wyzbench__CustSkill cs = WYZBENCH__CUST_SKILL__INIT;
    cs.slot = e.second.iCustSkillSlot;
    cs.level = e.second.iCustSkillLevel;
    cs.progress = e.second.iCustSkillProgress;
    cs.flag = e.second.iCustSkillFlag;
    Wyzbench__CustSkillEntry ce = WYZBENCH__CUST_SKILL_ENTRY__INIT;
    ce.key = e.first;
    ce.value = a.make(cs);
    lord.cust_skill[k++] = a.make(ce);
  }
  lord.has_wash_caps = lord.has_wash_used_ingot_times = lord.has_last_wash_time = 1;
  lord.has_total_wash_times = lord.has_rank = lord.has_rank_progress = 1;
  lord.wash_caps = l.iWashCapsCount;
  lord.wash_used_ingot_times = l.iWashUsedIngotTimes;
  lord.last_wash_time = l.iLastWashUsedIngotTime;
  lord.total_wash_times = l.iTotalWashTimes;
  lord.rank = l.iRank;
  lord.rank_progress = l.iRankExrProgress;
  lord.n_locked_fate = l.vecLockedFateId.size();
  lord.locked_fate = a.ints(l.vecLockedFateId);
  m.lord = a.make(lord);
  m.items = a.list<Wyzbench__ItemInfo>(u.vecItemInfo, m.n_items, [&](const TUserItemInfo& v) {
    Wyzbench__ItemInfo x = WYZBENCH__ITEM_INFO__INIT;
    x.item_id = v.iItemID;
    x.count = v.iCount;
    return a.make(x);
  });
  m.souls = a.list<Wyzbench__HeroSoul>(u.vecSoul, m.n_souls, [&](const TUserHeroSoul& v) {
    Wyzbench__HeroSoul x = WYZBENCH__HERO_SOUL__INIT;
    x.soul_id = v.iSoulID;
    x.count = v.iCount;
    return a.make(x);
  });
  m.m_names = a.list<char>(u.vecMChoosedName, m.n_m_names, [&](const std::string& v) { return a.str(v); });
  m.f_names = a.list<char>(u.vecFChoosedName, m.n_f_names, [&](const std::string& v) { return a.str(v); });
  Wyzbench__ExInfo ex = WYZBENCH__EX_INFO__INIT;
  const TExInfo& e = u.stExInfo;
  ex.a = e.iNowLeftIngotWashTimes;
  ex.b = e.iNowIngotWashAmount;
  ex.has_c = ex.has_d = ex.has_e = ex.has_f = ex.has_g = ex.has_h = ex.has_i = 1;
  ex.c = e.iNowLeftIngotBuyPvpTimes;
  ex.d = e.iNowIngotPvpTimesAmount;
  ex.e = e.iNowLeftIngotBuyForageTimes;
  ex.f = e.iNowIngotForageAmount;
  ex.g = e.iNowLeftIngotBuyMOrdersTimes;
  ex.h = e.iNowIngotMOrdersAmount;
  ex.i = e.iIngotPerBuyPvpGainTimes;
  m.ex = a.make(ex);
  Wyzbench__LoginReward r = WYZBENCH__LOGIN_REWARD__INIT;
  r.first = u.stLoginReward.iFirstDayReward;
  r.first_flag = u.stLoginReward.nFirstDayFlag;
  r.second = u.stLoginReward.iSecondDayReward;
  r.second_flag = u.stLoginReward.nSecondDayFlag;
  r.third = u.stLoginReward.iThirdDayReward;
  r.third_flag = u.stLoginReward.nThirdDayFlag;
  m.reward = a.make(r);
  m.client_data = a.str(u.strClientData);
  m.has_prestige = 1;
  m.prestige = u.iPrestigeCount;
  m.activities = a.list<Wyzbench__ActivityMsg>(u.vecActivityMsg, m.n_activities, [&](const TActivityMsg& am) {
    Wyzbench__ActivityMsg x = WYZBENCH__ACTIVITY_MSG__INIT;
    x.image = a.str(am.sImage);
    x.title = a.str(am.sTitle);
    x.desc = a.str(am.sDesc);
    x.expand = a.str(am.sExpand);
    x.weight = am.iWeight;
    return a.make(x);
  });
  m.lua_status =
      a.list<Wyzbench__LuaStatusInfo>(u.vecLuaStatusInfo, m.n_lua_status, [&](const TLuaStatusInfo& v) {
        Wyzbench__LuaStatusInfo x = WYZBENCH__LUA_STATUS_INFO__INIT;
        x.source = v.iLuaOperSource;
        x.json = a.str(v.sLuaJsonStatusInfo);
        return a.make(x);
      });
  m.has_combat_index = m.has_skey_refresh = m.has_param30 = m.has_param31 = m.has_param33 = 1;
  m.combat_index = u.iCombatIndex;
  m.skey_refresh = u.iSkeyRefreshIntervalSecs;
  m.param30 = u.iParam30;
  m.param31 = u.iParam31;
  m.param33 = u.iParam33;
  Wyzbench__NewerGuideData guide = WYZBENCH__NEWER_GUIDE_DATA__INIT;
  const TNewerGuideData& ng = u.stGameConfig.stNewerGuideData;
  guide.has_key_node = guide.has_guided_bits = 1;
  guide.key_node = ng.iKeyNodeId;
  guide.guided_bits = ng.iGuidedBits;
  guide.n_extra = ng.vecExtraGuideNode.size();
  guide.extra = a.ints(ng.vecExtraGuideNode);
  Wyzbench__PVEStoryData story = WYZBENCH__PVESTORY_DATA__INIT;
  story.has_start = story.has_over = 1;
  story.start = u.stGameConfig.stPVEStoryData.questIdStart;
  story.over = u.stGameConfig.stPVEStoryData.questIdOver;
  Wyzbench__GameConfig config = WYZBENCH__GAME_CONFIG__INIT;
  config.guide = a.make(guide);
  config.story = a.make(story);
  m.config = a.make(config);
  Wyzbench__LoginOthersReward other = WYZBENCH__LOGIN_OTHERS_REWARD__INIT;
  other.has_first = other.has_second = other.has_third = 1;
  other.first = u.stLoginOthersReward.iFirstDayRewardIngot;
  other.second = u.stLoginOthersReward.iSecondDayRewardIngot;
  other.third = u.stLoginOthersReward.iThirdDayRewardIngot;
  m.others_reward = a.make(other);
  m.debris = a.list<Wyzbench__EquipDebris>(u.vecEquipDebris, m.n_debris, [&](const TUserEquipDebris& v) {
    Wyzbench__EquipDebris x = WYZBENCH__EQUIP_DEBRIS__INIT;
    x.debris_id = v.iDebrisID;
    x.count = v.iCount;
    return a.make(x);
  });
  Wyzbench__UserLoginRsp top = WYZBENCH__USER_LOGIN_RSP__INIT;
  top.user = a.make(m);
  top.result = rsp.iReturn;
  return a.make(top);
}

}  // namespace

int main() {
  bool dec = zelbench::wanted("wyz-decode-login"), enc = zelbench::wanted("wyz-encode-login");
  if (!dec && !enc) return 0;
  const TUserLoginRsp login = makeLogin();
  oyb::WyzWriter w;
  login.writeTo(w);
  const std::vector<unsigned char> wyz = w.bytes();

  PbArena arena;
  const Wyzbench__UserLoginRsp* pb = pbLogin(arena, login);
  std::vector<uint8_t> packed(wyzbench__user_login_rsp__get_packed_size(pb));
  wyzbench__user_login_rsp__pack(pb, packed.data());

  // Both must hold what was built.
  {
    TUserLoginRsp back;
    oyb::WyzReader is(wyz.data(), wyz.size());
    back.readFrom(is);
    Wyzbench__UserLoginRsp* u = wyzbench__user_login_rsp__unpack(nullptr, packed.size(), packed.data());
    if (!(back == login) || !u || u->user->n_heroes != size_t(kHeroes)) {
      std::fprintf(stderr, "wyz-login: round trip failed\n");
      return 1;
    }
    wyzbench__user_login_rsp__free_unpacked(u, nullptr);
  }

  size_t sink = 0;
  if (dec) {
    double wyzS = zelbench::bestSeconds([&] {
      for (int i = 0; i < kRounds; ++i) {
        TUserLoginRsp r;
        oyb::WyzReader is(wyz.data(), wyz.size());
        r.readFrom(is);
        sink += r.stUserInfo.vecGameHerosInfo.size();
      }
    });
    double pbS = zelbench::bestSeconds([&] {
      for (int i = 0; i < kRounds; ++i) {
        Wyzbench__UserLoginRsp* u = wyzbench__user_login_rsp__unpack(nullptr, packed.size(), packed.data());
        sink += u->user->n_heroes;
        wyzbench__user_login_rsp__free_unpacked(u, nullptr);
      }
    });
    zelbench::report("wyz-decode-login", wyzS / kRounds * 1e6, "us", wyzS / pbS, "protobuf-c unpack");
  }
  if (enc) {
    double wyzS = zelbench::bestSeconds([&] {
      for (int i = 0; i < kRounds; ++i) {
        oyb::WyzWriter os;
        login.writeTo(os);
        sink += os.getLength();
      }
    });
    double pbS = zelbench::bestSeconds([&] {
      for (int i = 0; i < kRounds; ++i) {
        size_t n = wyzbench__user_login_rsp__get_packed_size(pb);
        std::unique_ptr<uint8_t[]> out(new uint8_t[n]);
        sink += wyzbench__user_login_rsp__pack(pb, out.get());
      }
    });
    zelbench::report("wyz-encode-login", wyzS / kRounds * 1e6, "us", wyzS / pbS, "protobuf-c pack");
  }
  if (sink == 42) std::printf(" ");
  return 0;
}
