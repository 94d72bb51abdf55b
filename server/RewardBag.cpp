#include "server/RewardBag.h"

#include <algorithm>
#include <limits>

namespace zeltest {

namespace gs = GameSvrClientProto;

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

}  // namespace

void addCurrency(gs::TGameLoginUserInfo& u, int kind, int amount) {
  GameSvrClientProto::wallet::reward(u, kind, amount);
}

void giveExperience(gs::TGameLoginUserInfo& u, int amount) {
  u.iExperienceValue = static_cast<int>(std::min<long long>(
      std::numeric_limits<int>::max(), std::max(0LL, static_cast<long long>(u.iExperienceValue) + amount)));
}

gs::TUserItemInfo giveItem(gs::TGameLoginUserInfo& u, int id, int count) {
  gs::TUserItemInfo given;
  given.iItemID = id;
  given.iCount = count;
  if (id == rewardbag::kWashItem) {
    u.stCustomHeroInfo.iWashCapsCount += count;
    return given;
  }
  for (gs::TUserItemInfo& i : u.vecItemInfo)
    if (i.iItemID == id) {
      i.iCount += count;
      return given;
    }
  u.vecItemInfo.push_back(given);
  return given;
}

// Gives the bag to the player; its new pieces, generals and skills take
// the player's next instance ids, which the bag then carries.
void giveRewardBag(gs::TRewardBag& bag, gs::TGameLoginUserInfo& u) {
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
  // The wash pill is the lord's count, whichever service's bag brings it.
  for (const gs::TUserItemInfo& i : bag.vecItem) giveItem(u, i.iItemID, i.iCount);
  addCounts(u.vecEquipDebris, bag.vecEquipDebris, [](const gs::TUserEquipDebris& d) { return d.iDebrisID; });
}

void mergeBag(gs::TRewardBag& into, const gs::TRewardBag& more) {
  for (const auto& c : more.mapCurrency) into.mapCurrency[c.first] += c.second;
  into.vecGeneral.insert(into.vecGeneral.end(), more.vecGeneral.begin(), more.vecGeneral.end());
  into.vecSoul.insert(into.vecSoul.end(), more.vecSoul.begin(), more.vecSoul.end());
  into.vecEquip.insert(into.vecEquip.end(), more.vecEquip.begin(), more.vecEquip.end());
  into.vecSkill.insert(into.vecSkill.end(), more.vecSkill.begin(), more.vecSkill.end());
  into.vecItem.insert(into.vecItem.end(), more.vecItem.begin(), more.vecItem.end());
  into.vecEquipDebris.insert(into.vecEquipDebris.end(), more.vecEquipDebris.begin(),
                             more.vecEquipDebris.end());
}

int goodsUnits(const gs::TShopGoodsInfo& g, int count) {
  if (count < 1) return -1;
  const long long units = static_cast<long long>(g.iNum > 0 ? g.iNum : 1) * count;
  return units > rewardbag::kMaxUnits ? -1 : static_cast<int>(units);
}

gs::TRewardBag goodsBag(const gs::TShopGoodsInfo& g, int count) {
  gs::TRewardBag bag;
  const int units = goodsUnits(g, count);
  if (units < 0) return bag;
  switch (g.iGoodsType) {
    case 0:
      for (int i = 0; i < units; ++i) {
        gs::TGameHeroInfo h;
        h.iHeroID = g.iGoods;
        h.iLevel = 1;
        bag.vecGeneral.push_back(h);
      }
      break;
    case 1: {
      gs::TUserHeroSoul s;
      s.iSoulID = g.iGoods;
      s.iCount = units;
      bag.vecSoul.push_back(s);
      break;
    }
    case 2:
      for (int i = 0; i < units; ++i) {
        gs::TEquipmentInfo e;
        e.iEquipId = g.iGoods;
        e.iEquipLevel = 1;
        bag.vecEquip.push_back(e);
      }
      break;
    case 3:
      for (int i = 0; i < units; ++i) {
        gs::TGameSkill k;
        k.iSkillID = g.iGoods;
        k.iLevel = 1;
        bag.vecSkill.push_back(k);
      }
      break;
    case 4: {
      gs::TUserItemInfo item;
      item.iItemID = g.iGoods;
      item.iCount = units;
      bag.vecItem.push_back(item);
      break;
    }
    case 5: bag.mapCurrency[g.iGoods] = units; break;
    case 7: {
      gs::TUserEquipDebris d;
      d.iDebrisID = g.iGoods;
      d.iCount = units;
      bag.vecEquipDebris.push_back(d);
      break;
    }
    default: break;
  }
  return bag;
}

}  // namespace zeltest
