// The world's figure line, which a play's checker holds against the
// client's: one player's wallet, orders, forage, the territory's honour
// and troops (no level row: 2200, and 100 a level of the troop cities 1002
// at 5 and 1007 at 1), the inbox, items, skills, seated heroes, pieces and
// the lord's skills,
// worked out by hand.
#include "server/WorldFigures.h"

#include <gtest/gtest.h>

#include <tuple>

#include "server/RunServices.h"

namespace zeltest {
namespace {

namespace G = GameSvrClientProto;

G::TUserLoginRsp worldPlayer() {
  G::TUserLoginRsp login;
  G::TGameLoginUserInfo& u = login.stUserInfo;
  u.iUin = 10001;
  u.iSilverBalance = 58000;
  u.iIngotLeftAmount = 300;
  u.iPrestigeCount = 350;
  u.stAutoIncreaseGoods.iMilitaryOrders = 28;
  u.stAutoIncreaseGoods.iForage = 44;
  u.stCustomHeroInfo.iWashCapsCount = 2;
  // Two rows of one item count once, summed; an item with none left is no figure.
  for (auto item : {std::make_pair(60210, 2), std::make_pair(60001, 3), std::make_pair(60210, 1),
                    std::make_pair(60005, 0)}) {
    G::TUserItemInfo i;
    i.iItemID = item.first;
    i.iCount = item.second;
    u.vecItemInfo.push_back(i);
  }
  G::TGameSkill s;
  s.iID = 3004;
  s.iSkillID = 7;
  s.iLevel = 4;
  s.iEvolution = 40;
  u.vecGameSkill.push_back(s);
  // Pieces by instance: their equipment, and their rank and progress when not 0.
  for (auto p : {std::make_tuple(61, 500, 1, 2), std::make_tuple(62, 501, 0, 0)}) {
    G::TEquipmentInfo e;
    e.iID = std::get<0>(p);
    e.iEquipId = std::get<1>(p);
    e.iEvolutionLevel = std::get<2>(p);
    e.iEvolution = std::get<3>(p);
    u.vecEquipmentInfo.push_back(e);
  }
  // The lord's skills by slot: their level and experience into it, when not 0.
  for (auto k : {std::make_tuple(2, 3, 40), std::make_tuple(4, 1, 0), std::make_tuple(7, 0, 0)}) {
    G::TCustSkill c;
    c.iCustSkillSlot = std::get<0>(k);
    c.iCustSkillLevel = std::get<1>(k);
    c.iCustSkillProgress = std::get<2>(k);
    u.stCustomHeroInfo.mapCustSkill[c.iCustSkillSlot] = c;
  }
  // The run seats hero 1002 in position 1.
  G::TGameHeroInfo h;
  h.iID = 1002;
  h.iHeroID = 102;
  u.vecGameHerosInfo.push_back(h);
  return login;
}

TEST(WorldFigures, NameEveryFigureTheScreensShowInTheClientsLineForm) {
  RunServices services(worldPlayer(), LoginService::Options());
  EXPECT_EQ(worldFigures(services),
            "silver=58000 ingots=300 prestige=350 orders=28 grain=44 honour=100 troops=2800 gifts=4 pills=2 "
            "exp=0 item.60001=3 "
            "item.60210=3 "
            "skill.3004=4 skillexp.3004=40 position.1=1002 piece.500=1 piece.501=1 gear.61=500 gear.62=501 "
            "rank.61=1 "
            "evolution.61=2 lordskill.2=3 lordskill.4=1 lordskillexp.2=40");
  // A change of the world is the next line's.
  services.world().change([](G::TGameLoginUserInfo& u) { return u.iSilverBalance -= 2000; });
  services.territory().addHonour(-60);
  services.territory().spendTroops(1000);
  EXPECT_EQ(worldFigures(services),
            "silver=56000 ingots=300 prestige=350 orders=28 grain=44 honour=40 troops=1800 gifts=4 pills=2 "
            "exp=0 item.60001=3 "
            "item.60210=3 "
            "skill.3004=4 skillexp.3004=40 position.1=1002 piece.500=1 piece.501=1 gear.61=500 gear.62=501 "
            "rank.61=1 "
            "evolution.61=2 lordskill.2=3 lordskill.4=1 lordskillexp.2=40");
}

}  // namespace
}  // namespace zeltest
