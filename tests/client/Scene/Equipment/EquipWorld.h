// The hero world (tests/client/Scene/Heros/HeroWorld.h) with what the
// equipment screens need besides: a formula script with previews and
// evolution points, fragments, error texts, the player's level and pieces
// of every type.
//
// Worked by hand: pieces 61 (sword, worn at (0, 1)), 62 (robe, worn by the
// lord), 63 (sword, spare, level 1) and 64 (sword, spare, level 3);
// fragments 700 (quality 1, 3 of 3 held: the sword, icon 50, id 500), 701
// (quality 3, needs none), 702 (composes nothing known) and 703 (quality
// 3, 1 of 5 held); level rows 0 to 5 cost 100 x the level; rank 0 needs 4
// points, rank 1 none, rank 2 is the top; the player is at level 4.
#pragma once
#include <string>

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Protocol/ServerResult.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "support/heros/HeroWorld.h"

namespace zeltest {

namespace equipworld {

// The evolution points of a pick are the global EquipPoints (tests set it);
// a preview adds 10 attack per level and 5 per point.
inline const char* equipScript() {
  return "EquipFormular = {}\n"
         "local stats = { [61] = {12.9, 0, 30.5}, [62] = {5, 5, 5}, [63] = {1, 1, 1}, [64] = {3, 3, 3} }\n"
         "local piece, level = 0, 0\n"
         "function EquipFormular.init(id) piece = id; level = 0; return stats[id] ~= nil end\n"
         "function EquipFormular.getEquipAttack() return stats[piece][1] end\n"
         "function EquipFormular.getEquipDefense() return stats[piece][2] end\n"
         "function EquipFormular.getEquipHP() return stats[piece][3] end\n"
         "function EquipFormular.getCostMoneyByUpgrade(l) return l * 100 end\n"
         "function EquipFormular.initPreview(id) return true end\n"
         "function EquipFormular.initUpgradeLvlPreview(l) level = l; return true end\n"
         "function EquipFormular.calcSelectEquipTotalExp() return EquipPoints or 0 end\n"
         "function EquipFormular.getEquipAttackPreview()\n"
         "  return stats[piece][1] + 10 * level + 5 * (EquipPoints or 0) end\n"
         "function EquipFormular.getEquipDefensePreview() return stats[piece][2] end\n"
         "function EquipFormular.getEquipHPPreview() return stats[piece][3] end\n"
         "function EquipFormular.getEquipRankPreview() return (EquipPoints or 0) > 0 and 1 or 0 end\n";
}

}  // namespace equipworld

class EquipWorld : public HeroWorld {
 public:
  EquipWorld() {
    using namespace heroworld;
    using namespace ClientDataTable;
    zelframe::ModelManager::destroyInstance();
    zelframe::FormularHolder::destroyInstance();
    writeScript(tables.root() + "../Script/EquipFormular.lua", equipworld::equipScript(), ScriptForm::kPlain);
    db::TEquipDebris shard;
    shard.iID = 700;
    shard.iQuality = 1;
    shard.iEquipID = 500;
    shard.iComposeNum = 3;
    shard.sName = "shard";
    db::TEquipDebris free = shard;
    free.iID = 701;
    free.iQuality = 3;
    free.iComposeNum = 0;
    db::TEquipDebris lost = shard;
    lost.iID = 702;
    lost.iEquipID = 999;
    db::TEquipDebris rare = shard;
    rare.iID = 703;
    rare.iQuality = 3;
    rare.iEquipID = 501;
    rare.iComposeNum = 5;
    tables.writeFile<TDEquipDebris>("equipdebris.d", {{700, shard}, {701, free}, {702, lost}, {703, rare}});
    // Rank 0 needs 4 points, rank 1 none, rank 2 is the top.
    db::TRank r0, r1, r2;
    r0.iID = 0;
    r0.fSellBonus = 0.86f;
    r0.fEquipBenous = 1;
    r0.iEquipExp = 4;
    r1.iID = 1;
    r1.fEquipBenous = 2;
    r1.fSellBonus = 1;
    r1.iEquipExp = 0;
    r2 = r1;
    r2.iID = 2;
    r2.iEquipExp = -1;
    tables.writeFile<TDRank>("rank.d", {{0, r0}, {1, r1}, {2, r2}});
    db::TErrorInfo worn;
    worn.iID = GameSvrClientProto::E_SVR_RET_AT_BATTLES_EQUIP;
    worn.sErrorDesc = ZAduzev::G_CodeConverter::toGbk("已佩戴的装备不能出售");
    db::TErrorInfo silver;
    silver.iID = GameSvrClientProto::E_SVR_RET_NOT_ENOUGH_COIN;
    silver.sErrorDesc = ZAduzev::G_CodeConverter::toGbk("银两不足，无法升级");
    tables.writeRangeFile<TDErrorInfo>("errorinfo/", 1, 200, {{silver.iID, silver}, {worn.iID, worn}});
    zelframe::DBSearcher::destroyInstance();
    zelframe::DataCenter* dc = zelframe::DataCenter::sharedDataCenter();
    gs::TEquipmentInfo e64 = dc->equipDataSource.getData().vecEquipSimpleInfo.back();
    e64.iID = 64;
    e64.iEquipLevel = 3;
    dc->equipDataSource.getData().vecEquipSimpleInfo.push_back(e64);
    dc->equipDebrisDataSource.getData() = {debris(700, 3), debris(701, 0), debris(702, 9), debris(703, 1)};
    zelframe::MainData main = dc->mainCityDataSource.getData();
    main.iLevel = 4;
    dc->mainCityDataSource.setData(main);
    zelframe::ModelManager::sharedInstance();
  }

  static GameSvrClientProto::TUserEquipDebris debris(int id, int count) {
    GameSvrClientProto::TUserEquipDebris d;
    d.iDebrisID = id;
    d.iCount = count;
    return d;
  }
};

}  // namespace zeltest
