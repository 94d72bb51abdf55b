// The one place the client reads configuration rows through: a look-up by
// key answers from the table's row cache and, on a miss, reads the table
// file that covers the key into it.
//
// A returned row is borrowed: it stays valid until its entry is evicted,
// its two-key cache is rebuilt or the searcher is destroyed. Callers read
// what they need at once, copy what they keep, and fall back to their own
// defaults on null.
#pragma once
#include <map>
#include <memory>

#include "client/Scene/DBSearcher/GameDBConfigProto.h"

namespace zelframe {

class DBSearcher {
 public:
  static DBSearcher* sharedInstance();
  // Deletes the instance and every cached row; the next sharedInstance()
  // starts with empty caches.
  static void destroyInstance();
  virtual ~DBSearcher();

  DBSearcher(const DBSearcher&) = delete;
  DBSearcher& operator=(const DBSearcher&) = delete;

  // ---- single-key look-ups ----
  GameDBConfigProto::TGeneral* searchHeroGeneral(int heroId);
  GameDBConfigProto::TGeneralLvl* searchHeroGeneralLvl(int level);
  GameDBConfigProto::TEquip* searchEquip(int equipId);
  GameDBConfigProto::TEquipLvl* searchEquipLvl(int level);
  GameDBConfigProto::TSkillItem* searchSkillItem(int skillId);
  GameDBConfigProto::TSoul* searchSoul(int soulId);
  GameDBConfigProto::TNPC* searchNPC(int npcId);
  GameDBConfigProto::TQuality* searchQuality(int qualityId);
  GameDBConfigProto::TRank* searchRank(int rank);
  GameDBConfigProto::TLevel* searchLevel(int level);
  GameDBConfigProto::TDropBox* searchDropBox(int boxId);
  GameDBConfigProto::TVIP* searchVip(int privilegeId);
  GameDBConfigProto::TItem* searcheItem(int itemId);
  GameDBConfigProto::TBossSkill* searchBossSkill(int lordSkillId);
  GameDBConfigProto::TDestiny* searcheDestiny(int destinyId);
  GameDBConfigProto::TBuff* searchBuf(int buffId);
  GameDBConfigProto::TCurrency* searchCurrency(int currencyId);
  GameDBConfigProto::TDevelop* searchDevelop(int trainType);
  GameDBConfigProto::TErrorInfo* searchError(int code);
  GameDBConfigProto::TGlobalVariable* searchGlobalVariable(int variableId);
  GameDBConfigProto::TTerritory* getTerritoryCityInfo(int cityId);
  GameDBConfigProto::TCityLvl* getTerritoryCityLvlInfo(int cityLevel);
  GameDBConfigProto::TTerritoryBonus* getTerritoryBonusInfo(int citiesHeld);
  GameDBConfigProto::TEquipDebris* searchEquipDebris(int debrisId);
  GameDBConfigProto::THarem* searchHarem(int haremId);

  // ---- two-key look-ups: the first key chooses the file ----
  GameDBConfigProto::TSkill* searchSkill(int skillId, int level);
  GameDBConfigProto::TQuest* searchQuest(int chapter, int stage);
  GameDBConfigProto::TBossSkillLvl* searcheBossSkill(int skillId, int level);

  // ---- computations over tables ----
  int getChapterSize();
  // Rows of the chapter's quest file (read each time, nothing cached).
  int getQuestsOfChapter(int chapter);
  // Sums over the rows 0 .. bound-1; absent rows count 0.
  int getHeroTotalExpWithRank(int rank);
  int getEquipTotalExpWithRank(int rank);
  int getHeroTotalExpWithLevel(int level);
  int getSkillTotalExpWithLevel(int skillId, int level);
  // The highest row from `start` upwards that the experience reaches.
  GameDBConfigProto::TRank* getHeroRankWithExp(int start, int exp);
  GameDBConfigProto::TRank* getEquipPreviewRankWithTotalExp(int start, int exp);
  GameDBConfigProto::TGeneralLvl* getHeroLevelWithExp(int start, int exp);
  GameDBConfigProto::TSkill* getSkillPreviewLevelWithTotalExp(int skillId, int start, int exp);
  GameDBConfigProto::TRank* searchMaxRank();
  GameDBConfigProto::TEquipLvl* searchMaxEquipLvl();
  // level + 1, or -1 when the level has no row or is the last.
  int searchSkillNextLvl(int skillId, int level);
  // Global variable 2 as a number; -1 without the row.
  int searchMaxVip();
  std::map<int, GameDBConfigProto::TTerritory> getTerritoryCityMap();
  // Nothing fills this cache: always null (the server sends these rewards).
  GameDBConfigProto::TPVPPeriodReward* searchPvpPeriodReward(int id);

 private:
  DBSearcher();

  struct Tables;
  std::unique_ptr<Tables> m;
};

// The number a global variable's text stands for: decimal, leading
// digits only; text that does not start with a number gives 0.
int globalVariableValue(const std::string& param);

}  // namespace zelframe
