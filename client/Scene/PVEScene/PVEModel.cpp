#include "client/Scene/PVEScene/PVEModel.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <unordered_set>

#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"

namespace zelframe {
namespace pve {

namespace gs = GameSvrClientProto;
namespace db = GameDBConfigProto;

namespace {

// Drop ids choose their table by range.
constexpr int kHeroDropEnd = 10000;
constexpr int kSoulDropEnd = 20000;
constexpr int kEquipDropEnd = 40000;
constexpr int kSkillDropEnd = 60000;
constexpr int kItemDropEnd = 80000;
constexpr int kDebrisDropFirst = 90000;
constexpr int kDebrisDropEnd = 100000;
constexpr int kNoDrop = -1;
constexpr int kSkillDropLevel = 1;

// One quest id of a "|"-separated list; false for anything but a whole int.
bool parseQuestId(const std::string& text, int& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || end == text.c_str() || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

// The records alive now, so that the script bindings can tell who holds a
// drop entry, a stage or a chapter. Never destroyed: a record that outlives
// the program's statics still leaves its set.
template <class T>
class LiveRecords {
 public:
  void add(const T* record) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_records.insert(record);
  }
  void remove(const T* record) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_records.erase(record);
  }
  bool contains(const T* record) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_records.count(record) != 0;
  }
  template <class F>
  void forEach(F visit) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const T* r : m_records) visit(*const_cast<T*>(r));
  }
  template <class F>
  T* find(F matches) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const T* r : m_records)
      if (matches(*r)) return const_cast<T*>(r);
    return nullptr;
  }

 private:
  std::mutex m_mutex;
  std::unordered_set<const T*> m_records;
};

template <class T>
LiveRecords<T>& liveRecords() {
  static auto* records = new LiveRecords<T>();
  return *records;
}

template <class P, class V>
bool listHolds(const V& list, const P* entry) {
  for (const P* e : list)
    if (e == entry) return true;
  return false;
}

}  // namespace

// ---- StageModel --------------------------------------------------------------

StageModel::StageModel() {
  id = -1;
  isCD = true;
  liveRecords<StageModel>().add(this);
}

StageModel::~StageModel() {
  liveRecords<StageModel>().remove(this);
  for (PropInfo* p : dropPropList) delete p;
}

void StageModel::addDropProp(int propId, int propType, const std::string& propName, int propQuality,
                             int propCount, int debrisId) {
  auto* prop = new PropInfo(propId, propType, propName, propQuality, propCount);
  prop->debrisId = debrisId;
  dropPropList.push_back(prop);
}

PropInfo* StageModel::getDropPropInfo(int index) const {
  if (index < 0 || index >= getDropPropSize()) return nullptr;
  return dropPropList[static_cast<size_t>(index)];
}

void StageModel::setDropProps(const std::vector<PropInfo*>& given) {
  std::vector<PropInfo*> copies;
  copies.reserve(given.size());
  for (const PropInfo* p : given)
    if (p) copies.push_back(new PropInfo(*p));
  copies.swap(dropPropList);
  for (PropInfo* p : copies) delete p;
}

bool StageModel::isLive(const StageModel* stage) {
  return stage && liveRecords<StageModel>().find([stage](const StageModel& s) { return &s == stage; });
}

StageModel* StageModel::holderOf(const PropInfo* prop) {
  if (!prop) return nullptr;
  return liveRecords<StageModel>().find(
      [prop](const StageModel& s) { return listHolds(s.dropPropList, prop); });
}

StageModel* StageModel::ownerOfList(const std::vector<PropInfo*>* list) {
  return liveRecords<StageModel>().find([list](const StageModel& s) { return &s.dropPropList == list; });
}

bool StageModel::isSpecialBossStage() const { return !isRewardStage() && commonType == kSpecialBossStage; }

// ---- ChapterModel ------------------------------------------------------------

ChapterModel::ChapterModel() { liveRecords<ChapterModel>().add(this); }

ChapterModel::~ChapterModel() {
  liveRecords<ChapterModel>().remove(this);
  // Nothing keeps pointing here: a stage's chapter, a chapter's next.
  liveRecords<StageModel>().forEach([this](StageModel& s) {
    if (s.chapter_ptr == this) s.chapter_ptr = nullptr;
  });
  liveRecords<ChapterModel>().forEach([this](ChapterModel& c) {
    if (c.nextChapter_ptr == this) c.nextChapter_ptr = nullptr;
  });
  for (StageModel* s : stageList) delete s;
}

ChapterModel* ChapterModel::holderOf(const StageModel* stage) {
  if (!stage) return nullptr;
  return liveRecords<ChapterModel>().find(
      [stage](const ChapterModel& c) { return listHolds(c.stageList, stage); });
}

ChapterModel* ChapterModel::ownerOfList(const std::vector<StageModel*>* list) {
  return liveRecords<ChapterModel>().find([list](const ChapterModel& c) { return &c.stageList == list; });
}

StageModel* ChapterModel::getStage(int index) const {
  if (index < 0 || index >= getStageSize()) return nullptr;
  return stageList[static_cast<size_t>(index)];
}

bool ChapterModel::isClearance() const {
  for (const StageModel* s : stageList)
    if (s->isNormalStage() && s->evaluation == 0) return false;
  return true;
}

bool ChapterModel::isAllMaxEvolution() const {
  for (const StageModel* s : stageList)
    if (s->isNormalStage() && s->evaluation != StageModel::kMaxEvaluation) return false;
  return true;
}

StageModel* ChapterModel::getSpecialBossStage() const {
  for (StageModel* s : stageList)
    if (s->isSpecialBossStage()) return s;
  return nullptr;
}

// ---- PVEModel ----------------------------------------------------------------

PVEModel::PVEModel() {
  liveRecords<PVEModel>().add(this);
  if (DataCenter* dc = DataCenter::sharedDataCenter()) dc->registerPveDataListener(this);
  initFromDB();
}

PVEModel::~PVEModel() {
  liveRecords<PVEModel>().remove(this);
  if (DataCenter* dc = DataCenter::sharedDataCenter()) dc->unRegisterPveDataListener(this);
  for (ChapterModel* c : chapterList) delete c;
}

PVEModel* PVEModel::holderOf(const ChapterModel* chapter) {
  if (!chapter) return nullptr;
  return liveRecords<PVEModel>().find(
      [chapter](const PVEModel& m) { return listHolds(m.chapterList, chapter); });
}

ChapterModel* PVEModel::getChapter(int index) const {
  if (index < 0 || index >= getChapterSize()) return nullptr;
  return chapterList[static_cast<size_t>(index)];
}

void PVEModel::initFromDB() {
  DBSearcher* searcher = DBSearcher::sharedInstance();
  if (!searcher) return;
  const int chapters = searcher->getChapterSize();
  for (int i = 0; i < chapters; ++i) {
    auto* chapter = new ChapterModel();
    chapter->number = i;
    chapter->chapterSceneId = i + ChapterModel::kFirstChapterScene;
    chapterList.push_back(chapter);
    const int stages = searcher->getQuestsOfChapter(i);
    for (int j = 0; j < stages; ++j) {
      // Appended first: a stage without its row keeps its initial values.
      auto* stage = new StageModel();
      stage->number = j;
      stage->chapter_ptr = chapter;
      chapter->stageList.push_back(stage);
      const db::TQuest* q = searcher->searchQuest(i, j);
      if (!q) continue;
      stage->id = q->iID;
      stage->name = q->sName;
      stage->description = q->sDesc;
      stage->type = q->iType;
      stage->commonType = q->iDifficulty;
      stage->changedLimit = q->iTimes;
      stage->powerConsume = q->iCost;
      stage->exp = q->iDropExp;
      stage->money = q->iDropCoin;
      stage->nextStageStr = q->sNextQuest;
      stage->iStartStory = q->iStartStory;
      stage->iOverStory = q->iOverStory;
      // Copied before the look-ups below, which may replace the row's cache.
      const int chief = q->iChief;
      const int box = q->iDropBox;
      if (const db::TNPC* npc = searcher->searchNPC(chief)) {
        stage->chiefIconId = npc->iImages;
        stage->chiefName = npc->sName;
        stage->chiefQuility = npc->iQuality;
      }
      const db::TDropBox* found = searcher->searchDropBox(box);
      if (!found) continue;
      const db::TDropBox d = *found;
      const int items[][2] = {{d.iItem1, d.iMax1},  {d.iItem2, d.iMax2}, {d.iItem3, d.iMax3},
                              {d.iItem4, d.iMax4},  {d.iItem5, d.iMax5}, {d.iItem6, d.iMax6},
                              {d.iItem7, d.iMax7},  {d.iItem8, d.iMax8}, {d.iItem9, d.iMax9},
                              {d.iItem10, d.iMax10}};
      for (const auto& item : items)
        if (item[0] != kNoDrop) searchDropPropInfo(stage, item[0], item[1]);
      const int currencies[][2] = {
          {d.iCury1, d.iCury1Cot}, {d.iCury2, d.iCury2Cot}, {d.iCury3, d.iCury3Cot}, {d.iCury4, d.iCury4Cot}};
      for (const auto& c : currencies)
        if (c[0] != kNoDrop) searchDropCurrency(stage, c[0], c[1]);
    }
  }
  if (!chapterList.empty()) {
    chapterList[0]->isLock = false;
    if (StageModel* first = chapterList[0]->getStage(0)) first->isLock = false;
  }
}

void PVEModel::searchDropPropInfo(StageModel* stage, int dropId, int maxCount) {
  DBSearcher* searcher = DBSearcher::sharedInstance();
  if (!stage || !searcher || dropId < 0) return;
  const int before = stage->getDropPropSize();
  if (dropId < kHeroDropEnd) {
    if (const db::TGeneral* h = searcher->searchHeroGeneral(dropId))
      stage->addDropProp(h->iIcon, PROP_HERO, h->sName, h->iQuality, -1);
  } else if (dropId < kSoulDropEnd) {
    const db::TSoul* found = searcher->searchSoul(dropId);
    if (!found) return;
    const db::TSoul soul = *found;
    if (const db::TGeneral* h = searcher->searchHeroGeneral(soul.iGeneral))
      stage->addDropProp(h->iIcon, PROP_SOUL, soul.sName, h->iQuality, maxCount);
  } else if (dropId < kEquipDropEnd) {
    if (const db::TEquip* e = searcher->searchEquip(dropId))
      stage->addDropProp(e->iIcon, PROP_EQUIPMENT, e->sName, e->iQuality, -1);
  } else if (dropId < kSkillDropEnd) {
    const db::TSkillItem* found = searcher->searchSkillItem(dropId);
    if (!found) return;
    const int quality = found->iQuality;
    if (const db::TSkill* s = searcher->searchSkill(dropId, kSkillDropLevel))
      stage->addDropProp(s->iIcon, PROP_SKILL, s->sName, quality, -1);
  } else if (dropId < kItemDropEnd) {
    if (const db::TItem* it = searcher->searcheItem(dropId))
      stage->addDropProp(it->iIcon, PROP_ITEM, it->sName, it->iQuality, maxCount);
  } else if (dropId >= kDebrisDropFirst && dropId < kDebrisDropEnd) {
    if (const db::TEquipDebris* f = searcher->searchEquipDebris(dropId))
      stage->addDropProp(-1, PROP_EQUIP_DEBRIS, f->sName, f->iQuality, -1, dropId);
  }
  // Its own id beside the icon's: what a win gives is named by it.
  if (stage->getDropPropSize() > before) stage->dropPropList.back()->goodsId = dropId;
}

void PVEModel::searchDropCurrency(StageModel* stage, int currencyId, int amount) {
  DBSearcher* searcher = DBSearcher::sharedInstance();
  if (!stage || !searcher) return;
  if (const db::TCurrency* c = searcher->searchCurrency(currencyId)) {
    stage->addDropProp(c->iIcon, PROP_CURRENCY, c->sName, 0, amount);
    stage->dropPropList.back()->goodsId = currencyId;
  }
}

StageModel* PVEModel::searchStageById(int questId) const {
  for (ChapterModel* c : chapterList)
    for (StageModel* s : c->stageList)
      if (s->id == questId) return s;
  return nullptr;
}

StageModel* PVEModel::stageAt(int chapter, int stage) const {
  ChapterModel* c = getChapter(chapter);
  return c ? c->getStage(stage) : nullptr;
}

void PVEModel::open(StageModel* stage, bool reached) {
  stage->isLock = false;
  ChapterModel* chapter = stage->chapter_ptr;
  if (!chapter) return;
  chapter->isLock = false;
  if (reached && chapter->number > currentChapterId) currentChapterId = chapter->number;
}

void PVEModel::unLockNextStages(StageModel* stage, bool notify) {
  if (!stage) return;
  const std::string& list = stage->nextStageStr;
  size_t from = 0;
  while (from <= list.size()) {
    size_t bar = list.find('|', from);
    if (bar == std::string::npos) bar = list.size();
    int questId = 0;
    StageModel* next =
        parseQuestId(list.substr(from, bar - from), questId) ? searchStageById(questId) : nullptr;
    if (next) {
      if (next->isLock && notify && stageUnlockListener) {
        if (next->isRewardStage())
          stageUnlockListener->notifyRewardStageUnlock(next);
        else
          stageUnlockListener->notifyStageUnlock(next);
      }
      open(next, true);
    }
    from = bar + 1;
  }
}

void PVEModel::unLockSpecialStage(ChapterModel* chapter, bool notify) {
  if (!chapter) return;
  for (StageModel* s : chapter->stageList) {
    if (!s->isSpecialBossStage()) continue;
    s->isLock = false;
    if (notify && stageUnlockListener) stageUnlockListener->notifyStageUnlock(s);
  }
}

void PVEModel::setAllSpecialStageCDState(bool cd) {
  for (ChapterModel* c : chapterList)
    for (StageModel* s : c->stageList)
      if (s->isSpecialBossStage()) s->isCD = cd;
}

void PVEModel::updateSelf(void* param) {
  convertWyz2UiData(param);
  notifyObservers(nullptr);
}

void* PVEModel::convertWyz2UiData(void* param) {
  initFromSrvMsg(param);
  return nullptr;
}

void PVEModel::initFromSrvMsg(void* param) {
  auto* p = static_cast<ObserverParam*>(param);
  if (const gs::TPVEMonsterInfo* stage = noticeData<PVEStageChanged>(p))
    applyStage(*stage);
  else if (p)
    applyAll();
  DataCenter* dc = DataCenter::sharedDataCenter();
  const int value = dc ? dc->pveDataSource.getData().iLastUpdateValue : 0;
  setAllSpecialStageCDState(value == 0);
}

void PVEModel::applyStage(const gs::TPVEMonsterInfo& m) {
  StageModel* stage = stageAt(m.iChapterID, m.iStageID);
  if (!stage) return;
  ChapterModel* chapter = stage->chapter_ptr;
  const int before = stage->evaluation;
  const int now = m.iWinResultValue;
  const bool firstClear = !stage->isRewardStage() && before == 0 && now != 0;
  const bool justMaxed =
      !stage->isRewardStage() && before != StageModel::kMaxEvaluation && now == StageModel::kMaxEvaluation;
  if (now > before) stage->evaluation = now;
  stage->changedCount = m.iPassTimes;
  stage->reward = m.nFlag;
  open(stage, false);
  if (stage->evaluation != 0) unLockNextStages(stage, true);
  if (stage->isSpecialBossStage() || !chapter) return;
  if (firstClear && chapter->isClearance() && stageUnlockListener)
    stageUnlockListener->notifyChapterClearance(chapter);
  if (justMaxed && chapter->isAllMaxEvolution()) unLockSpecialStage(chapter, true);
}

void PVEModel::applyAll() {
  DataCenter* dc = DataCenter::sharedDataCenter();
  if (!dc) return;
  // Copied: nothing here may change the source, but the walk must not
  // depend on that.
  const std::map<int, gs::TBigGapPVEInfo> progress = dc->pveDataSource.getData().pveProgress;
  for (const auto& entry : progress) {
    if (entry.first > currentChapterId) currentChapterId = entry.first;
    for (const auto& record : entry.second.mapPVEMonsterInfo) {
      const gs::TPVEMonsterInfo& m = record.second;
      StageModel* stage = stageAt(m.iChapterID, m.iStageID);
      if (!stage) continue;
      stage->evaluation = m.iWinResultValue;
      stage->changedCount = m.iPassTimes;
      stage->reward = m.nFlag;
      open(stage, false);
      if (stage->evaluation != 0) unLockNextStages(stage, false);
    }
    ChapterModel* chapter = getChapter(entry.first);
    if (chapter && chapter->isAllMaxEvolution()) unLockSpecialStage(chapter, false);
  }
}

}  // namespace pve
}  // namespace zelframe
