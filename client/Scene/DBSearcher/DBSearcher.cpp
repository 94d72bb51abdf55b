#include "client/Scene/DBSearcher/DBSearcher.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <exception>
#include <vector>

#include "base/util/zelLog.h"
#include "client/Scene/DBSearcher/ClientDataTable.h"
#include "client/Scene/DBSearcher/FileSearcher.h"
#include "client/Scene/DBSearcher/RuntimeCache.h"

namespace zelframe {

using namespace GameDBConfigProto;
using namespace ClientDataTable;

RuntimeCacheStampSource g_runtimeCacheStampSource = nullptr;
long g_runtimeCacheStampCounter = 0;

namespace {

const char kLogTag[] = "DBSearcher";
// The global variable that holds the highest VIP level.
const int kMaxVipVariable = 2;

template <typename TD>
using RowOf = typename decltype(TD::mapData)::mapped_type;
// A file's rows as decoded: in key order, no key twice.
template <typename TD>
using FileRows = typename RuntimeCache<int, RowOf<TD>>::Run;

// A table with one key: the file searcher, the row cache and, for a
// single-file table, whether its file has been read into the cache.
template <typename TD>
struct KeyTable {
  KeyTable(const char* path, bool isFolder) : searcher(path, isFolder), wholeTable(!isFolder) {}
  FileSearcher searcher;
  RuntimeCache<int, RowOf<TD>> cache;
  const bool wholeTable;
  bool loaded = false;
};

// A table with two keys: the first chooses the file and a cache of its own.
template <typename TD>
struct TwoKeyTable {
  explicit TwoKeyTable(const char* path) : searcher(path, true) {}
  FileSearcher searcher;
  std::map<int, RuntimeCache<int, RowOf<TD>>> caches;
};

// Reads and decodes the file that covers the key. A file that fails to
// decode is logged with its path and the reason and answers nothing.
// A table file is its structure's one field, the map of rows at tag 0:
// the rows are read straight into the array the cache keeps.
template <typename Row>
bool readData(FileSearcher& searcher, std::vector<std::pair<int, Row>>& rows, int key) {
  int length = 0;
  const char* bytes = searcher.loadData(&length, key);
  if (!bytes) return false;
  try {
    oyb::WyzReader is(bytes, size_t(length));
    is.readMapEntries(rows, 0, true);
  } catch (const std::exception& e) {
    rows.clear();
    searcher.markLastFailed();
    log(kLogTag, "table file %s does not decode: %s", searcher.lastPath().c_str(), e.what());
    return false;
  }
  return true;
}

// `files`: the files of the table. They cover ranges of about the same
// size, so the first file's rows tell how many all of them will bring, and
// the cache's index is made that large at once rather than grown file by
// file.
template <typename T>
void fill(RuntimeCache<int, T>& cache, typename RuntimeCache<int, T>::Run& rows, size_t files = 1) {
  if (rows.size() > size_t(cache.capacity()))
    cache.setCapacity(uint32_t(std::min<size_t>(rows.size(), UINT32_MAX)));
  if (cache.empty() && files > 1) cache.reserve(rows.size() * std::min<size_t>(files, UINT32_MAX));
  cache.take(rows);
}

// Reads a single-file table whole into its cache, once.
template <typename TD>
void loadWhole(KeyTable<TD>& t) {
  if (t.loaded) return;
  FileRows<TD> rows;
  if (!readData(t.searcher, rows, FileSearcher::kWholeTableKey)) return;
  t.loaded = true;
  fill(t.cache, rows);
}

template <typename Row>
bool tableFileHoldsKey(const std::vector<std::pair<int, Row>>& rows, int key) {
  auto at = std::lower_bound(rows.begin(), rows.end(), key,
                             [](const std::pair<int, Row>& row, int k) { return row.first < k; });
  return at != rows.end() && at->first == key;
}

template <typename TD>
RowOf<TD>* searchData(KeyTable<TD>& t, int key) {
  if (RowOf<TD>* hit = t.cache.Get(key)) return hit;
  if (t.wholeTable) {
    // Every row entered at the first read: a key missing then is missing
    // for good, and asking again reads nothing.
    loadWhole(t);
    return t.cache.Get(key);
  }
  FileRows<TD> rows;
  if (!readData(t.searcher, rows, key)) return t.cache.Get(key);
  if (!tableFileHoldsKey(rows, key)) return nullptr;
  fill(t.cache, rows, size_t(t.searcher.getFilesCount()));
  return t.cache.Get(key);
}

// Reads the first key's file into a new cache that replaces the old one.
template <typename TD>
void rebuild(TwoKeyTable<TD>& t, int firstKey, FileRows<TD>& rows) {
  RuntimeCache<int, RowOf<TD>> fresh;
  fill(fresh, rows);
  t.caches[firstKey] = std::move(fresh);
}

template <typename TD>
RowOf<TD>* searchMapData(TwoKeyTable<TD>& t, int firstKey, int secondKey) {
  auto it = t.caches.find(firstKey);
  if (it != t.caches.end())
    if (RowOf<TD>* hit = it->second.Get(secondKey)) return hit;
  FileRows<TD> rows;
  if (readData(t.searcher, rows, firstKey)) {
    if (!tableFileHoldsKey(rows, secondKey)) return nullptr;
    rebuild(t, firstKey, rows);
  }
  it = t.caches.find(firstKey);
  return it == t.caches.end() ? nullptr : it->second.Get(secondKey);
}

// The cache of the first key, loading its file when there is none yet.
template <typename TD>
RuntimeCache<int, RowOf<TD>>* cacheOf(TwoKeyTable<TD>& t, int firstKey) {
  auto it = t.caches.find(firstKey);
  if (it != t.caches.end()) return &it->second;
  FileRows<TD> rows;
  if (!readData(t.searcher, rows, firstKey)) return nullptr;
  rebuild(t, firstKey, rows);
  return &t.caches[firstKey];
}

// Keys of the cached rows in [low, high], ascending. Walks and sums go
// over the rows that exist, so a huge or negative bound costs nothing.
template <typename T>
std::vector<int> keysIn(const RuntimeCache<int, T>& cache, long long low, long long high) {
  std::vector<int> keys;
  if (low > high) return keys;
  cache.visitFrom(int(std::max<long long>(low, INT_MIN)), [&](int key, const T&) {
    if (key > high) return false;
    keys.push_back(key);
    return true;
  });
  return keys;
}

// Σ field over the rows with keys 0 .. bound-1.
template <typename T, typename Field>
int sumBelow(const RuntimeCache<int, T>& cache, int bound, Field field) {
  long long sum = 0;
  for (int k : keysIn(cache, 0, (long long)bound - 1)) sum += field(*cache.find(k));
  return int(sum);
}

}  // namespace

struct DBSearcher::Tables {
  // In the order the tables are listed; paths under the table root.
  KeyTable<TDGeneral> general{"general/", true};
  KeyTable<TDGeneralLevel> generalLevel{"general/general_level.d", false};
  KeyTable<TDEquip> equip{"equip/", true};
  KeyTable<TDEquipLevel> equipLevel{"equip/equip_level.d", false};
  TwoKeyTable<TDSkill> skill{"skilllvl/"};
  KeyTable<TDSkillItem> skillItem{"skillitem/", true};
  KeyTable<TDSoul> soul{"soul/", true};
  KeyTable<TDNPC> npc{"npc/", true};
  TwoKeyTable<TDQuest> quest{"quest/"};
  KeyTable<TDQuality> quality{"quality.d", false};
  KeyTable<TDRank> rank{"rank.d", false};
  KeyTable<TDLevel> level{"level.d", false};
  KeyTable<TDDropBox> dropBox{"dropbox/", true};
  KeyTable<TDVIP> vip{"vip.d", false};
  KeyTable<TDItem> item{"item.d", false};
  KeyTable<TDBossSkill> bossSkill{"boss/skill.d", false};
  TwoKeyTable<TDBossSkillLvl> bossSkillLvl{"boss/"};
  KeyTable<TDDestiny> destiny{"destiny/", true};
  KeyTable<TDBuff> buff{"buff/", true};
  KeyTable<TDCurrency> currency{"currency.d", false};
  KeyTable<TDDevelop> develop{"develop.d", false};
  KeyTable<TDErrorInfo> errorInfo{"errorinfo/", true};
  KeyTable<TDGlobalVariable> globalVariable{"globalvariable.d", false};
  KeyTable<TDTerritory> territory{"territory.d", false};
  KeyTable<TDCityLvl> cityLvl{"citylvl.d", false};
  KeyTable<TDTerritoryBonus> territoryBonus{"territorybonus.d", false};
  KeyTable<TDEquipDebris> equipDebris{"equipdebris.d", false};
  KeyTable<TDHarem> harem{"harem.d", false};
  RuntimeCache<int, TPVPPeriodReward> pvpPeriodReward;
};

namespace {
DBSearcher* s_instance = nullptr;
}

DBSearcher* DBSearcher::sharedInstance() {
  if (!s_instance) s_instance = new DBSearcher();
  return s_instance;
}

void DBSearcher::destroyInstance() {
  delete s_instance;
  s_instance = nullptr;
}

DBSearcher::DBSearcher() : m(new Tables()) {}
DBSearcher::~DBSearcher() = default;

// ---- single-key look-ups ----------------------------------------------------

TGeneral* DBSearcher::searchHeroGeneral(int id) { return searchData(m->general, id); }
TGeneralLvl* DBSearcher::searchHeroGeneralLvl(int level) { return searchData(m->generalLevel, level); }
TEquip* DBSearcher::searchEquip(int id) { return searchData(m->equip, id); }
TEquipLvl* DBSearcher::searchEquipLvl(int level) { return searchData(m->equipLevel, level); }
TSkillItem* DBSearcher::searchSkillItem(int id) { return searchData(m->skillItem, id); }
TSoul* DBSearcher::searchSoul(int id) { return searchData(m->soul, id); }
TNPC* DBSearcher::searchNPC(int id) { return searchData(m->npc, id); }
TQuality* DBSearcher::searchQuality(int id) { return searchData(m->quality, id); }
TRank* DBSearcher::searchRank(int rank) { return searchData(m->rank, rank); }
TLevel* DBSearcher::searchLevel(int level) { return searchData(m->level, level); }
TDropBox* DBSearcher::searchDropBox(int id) { return searchData(m->dropBox, id); }
TVIP* DBSearcher::searchVip(int id) { return searchData(m->vip, id); }
TItem* DBSearcher::searcheItem(int id) { return searchData(m->item, id); }
TBossSkill* DBSearcher::searchBossSkill(int id) { return searchData(m->bossSkill, id); }
TDestiny* DBSearcher::searcheDestiny(int id) { return searchData(m->destiny, id); }
TBuff* DBSearcher::searchBuf(int id) { return searchData(m->buff, id); }
TCurrency* DBSearcher::searchCurrency(int id) { return searchData(m->currency, id); }
TDevelop* DBSearcher::searchDevelop(int type) { return searchData(m->develop, type); }
TErrorInfo* DBSearcher::searchError(int code) { return searchData(m->errorInfo, code); }
TGlobalVariable* DBSearcher::searchGlobalVariable(int id) { return searchData(m->globalVariable, id); }
TTerritory* DBSearcher::getTerritoryCityInfo(int id) { return searchData(m->territory, id); }
TCityLvl* DBSearcher::getTerritoryCityLvlInfo(int level) { return searchData(m->cityLvl, level); }
TTerritoryBonus* DBSearcher::getTerritoryBonusInfo(int cities) {
  return searchData(m->territoryBonus, cities);
}
TEquipDebris* DBSearcher::searchEquipDebris(int id) { return searchData(m->equipDebris, id); }
THarem* DBSearcher::searchHarem(int id) { return searchData(m->harem, id); }

// ---- two-key look-ups -------------------------------------------------------

TSkill* DBSearcher::searchSkill(int skillId, int level) { return searchMapData(m->skill, skillId, level); }
TQuest* DBSearcher::searchQuest(int chapter, int stage) { return searchMapData(m->quest, chapter, stage); }
TBossSkillLvl* DBSearcher::searcheBossSkill(int skillId, int level) {
  return searchMapData(m->bossSkillLvl, skillId, level);
}

// ---- computations -----------------------------------------------------------

int DBSearcher::getChapterSize() { return m->quest.searcher.getFilesCount(); }

int DBSearcher::getQuestsOfChapter(int chapter) {
  FileRows<TDQuest> rows;
  if (!readData(m->quest.searcher, rows, chapter)) return 0;
  return int(rows.size());
}

int DBSearcher::getHeroTotalExpWithRank(int rank) {
  loadWhole(m->rank);
  return sumBelow(m->rank.cache, rank, [](const TRank& r) { return r.iGenExp; });
}

int DBSearcher::getEquipTotalExpWithRank(int rank) {
  loadWhole(m->rank);
  return sumBelow(m->rank.cache, rank, [](const TRank& r) { return r.iEquipExp; });
}

int DBSearcher::getHeroTotalExpWithLevel(int level) {
  loadWhole(m->generalLevel);
  return sumBelow(m->generalLevel.cache, level, [](const TGeneralLvl& r) { return r.iExp; });
}

int DBSearcher::getSkillTotalExpWithLevel(int skillId, int level) {
  long long sum = 0;
  if (TSkillItem* item = searchSkillItem(skillId)) sum = item->iSkillExp;
  if (RuntimeCache<int, TSkill>* levels = cacheOf(m->skill, skillId))
    sum += sumBelow(*levels, level, [](const TSkill& r) { return r.iSkillExp; });
  return int(sum);
}

namespace {

// The walk to the highest row that an amount of experience reaches, over
// the keys [start, last]: a row whose requirement is over the amount ends
// the walk with the row before it (or `firstOver` when it is the first).
template <typename T, typename Over, typename FirstOver>
T* walkToReached(RuntimeCache<int, T>& cache, long long start, long long last, Over over,
                 FirstOver firstOver) {
  bool havePrevious = false;
  int previous = 0;
  for (int key : keysIn(cache, start, last)) {
    const T& row = *cache.find(key);
    if (over(row, key)) return havePrevious ? cache.Get(previous) : firstOver(key);
    previous = key;
    havePrevious = true;
  }
  return last < INT_MIN || last > INT_MAX ? nullptr : cache.Get(int(last));
}

}  // namespace

TRank* DBSearcher::getHeroRankWithExp(int start, int exp) {
  loadWhole(m->rank);
  unsigned n = unsigned(m->rank.cache.size());
  if (unsigned(start) >= n) return nullptr;
  return walkToReached(
      m->rank.cache, start, (long long)n - 1,
      [&](const TRank&, int key) { return getHeroTotalExpWithRank(key) > exp; },
      [&](int) { return searchRank(0); });
}

TRank* DBSearcher::getEquipPreviewRankWithTotalExp(int start, int exp) {
  loadWhole(m->rank);
  unsigned n = unsigned(m->rank.cache.size());
  if (unsigned(start) >= n) return nullptr;
  return walkToReached(
      m->rank.cache, start, (long long)n - 1,
      [&](const TRank& row, int) { return getEquipTotalExpWithRank(row.iID) > exp; },
      [&](int) { return searchRank(0); });
}

TGeneralLvl* DBSearcher::getHeroLevelWithExp(int start, int exp) {
  loadWhole(m->generalLevel);
  unsigned n = unsigned(m->generalLevel.cache.size());
  if (unsigned(start) >= n) return nullptr;
  return walkToReached(
      m->generalLevel.cache, start, (long long)n - 1,
      [&](const TGeneralLvl&, int key) { return getHeroTotalExpWithLevel(key) > exp; },
      [&](int) { return searchHeroGeneralLvl(0); });
}

TSkill* DBSearcher::getSkillPreviewLevelWithTotalExp(int skillId, int start, int exp) {
  RuntimeCache<int, TSkill>* levels = cacheOf(m->skill, skillId);
  if (!levels) return nullptr;
  int n = int(levels->size());
  if (n < start) return nullptr;
  return walkToReached(
      *levels, start, n,
      [&](const TSkill& row, int) { return getSkillTotalExpWithLevel(row.iGroup, row.iLevel) > exp; },
      [&](int key) { return levels->Get(key); });
}

TRank* DBSearcher::searchMaxRank() {
  loadWhole(m->rank);
  RuntimeCache<int, TRank>& cache = m->rank.cache;
  int best = 0;
  bool found = false;
  for (int key : keysIn(cache, 0, (long long)cache.size() - 1)) {
    const TRank& row = *cache.find(key);
    if (row.iID > 0 && (!found || row.iID > cache.find(best)->iID)) {
      best = key;
      found = true;
    }
  }
  return found ? cache.Get(best) : nullptr;
}

TEquipLvl* DBSearcher::searchMaxEquipLvl() {
  searchEquipLvl(1);
  RuntimeCache<int, TEquipLvl>& cache = m->equipLevel.cache;
  int best = 0;
  bool found = false;
  for (int key : keysIn(cache, 0, (long long)cache.size() - 1)) {
    const TEquipLvl& row = *cache.find(key);
    if (row.iLvl >= 0 && (!found || row.iLvl >= cache.find(best)->iLvl)) {
      best = key;
      found = true;
    }
  }
  return found ? cache.Get(best) : nullptr;
}

int DBSearcher::searchSkillNextLvl(int skillId, int level) {
  TSkill* row = searchSkill(skillId, level);
  if (!row || row->iFinalSkill == -1 || level == INT_MAX) return -1;
  return level + 1;
}

int DBSearcher::searchMaxVip() {
  TGlobalVariable* v = searchGlobalVariable(kMaxVipVariable);
  return v ? globalVariableValue(v->sParam) : -1;
}

std::map<int, TTerritory> DBSearcher::getTerritoryCityMap() {
  loadWhole(m->territory);
  std::map<int, TTerritory> cities;
  m->territory.cache.visit(
      [&](int id, const TTerritory& row) { cities.emplace_hint(cities.end(), id, row); });
  return cities;
}

TPVPPeriodReward* DBSearcher::searchPvpPeriodReward(int id) { return m->pvpPeriodReward.Get(id); }

int globalVariableValue(const std::string& param) {
  long v = std::strtol(param.c_str(), nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return int(v);
}

}  // namespace zelframe
