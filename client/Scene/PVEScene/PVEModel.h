// The campaign as the screens read it: chapters of stages built once from
// the quest, NPC and drop tables, with the server's progress (stars, passes
// today, reward taken, open stages) applied over them.
#pragma once
#include <string>
#include <vector>

#include "ZEL_Framework/framework/script/toluaref.h"
#include "client/Scene/Fight/FightRegistry.h"
#include "client/Scene/ModelManager/Model.h"

namespace GameSvrClientProto {
struct TPVEMonsterInfo;
}

namespace zelframe {
namespace pve {

class ChapterModel;

// Drop kinds of a stage's possible drops.
enum PropType {
  PROP_EQUIPMENT = 0,
  PROP_SOUL = 1,
  PROP_HERO = 2,
  PROP_SKILL = 3,
  PROP_ITEM = 4,
  PROP_CURRENCY = 5,
  PROP_EQUIP_DEBRIS = 6,
};

// One possible drop of a stage; owned by the stage. Scripts may hold it by
// address: its death clears their boxes.
struct PropInfo : zelscript::TrackedRecord {
  PropInfo(int id_, int type_, const std::string& name_, int quality_, int count_ = -1)
      : id(id_), type(type_), name(name_), quality(quality_), count(count_) {}
  int id;  // icon id, -1 for equipment debris
  int type;
  std::string name;
  int quality;
  int count;  // -1 when not shown
  int debrisId = -1;
  // The drop's own id (hero, soul, equipment, skill, item, fragment, or the
  // currency kind), -1 for a record not made from the tables; not bound.
  int goodsId = -1;
};

// A stage of a chapter. The battle's base holds what the fight reads (id,
// commonType, isCD, changedLimit, changedCount). It owns the entries of its
// drop list.
class StageModel : public zelframe::StageModel, public zelscript::TrackedRecord {
 public:
  static constexpr int kRewardStageType = 1;
  static constexpr int kWarningStage = 1;
  static constexpr int kSpecialBossStage = 3;
  static constexpr int kMaxEvaluation = 3;

  StageModel();
  ~StageModel() override;
  StageModel(const StageModel&) = delete;
  StageModel& operator=(const StageModel&) = delete;

  void addDropProp(int propId, int propType, const std::string& propName, int propQuality, int propCount,
                   int debrisId = -1);
  PropInfo* getDropPropInfo(int index) const;
  int getDropPropSize() const { return static_cast<int>(dropPropList.size()); }
  bool isSpecialBossStage() const override;
  bool isRewardStage() const { return type == kRewardStageType; }
  // Neither a reward stage nor the special boss stage.
  bool isNormalStage() const { return !isRewardStage() && commonType != kSpecialBossStage; }
  // The drop list becomes copies of the given entries (null ones left out);
  // the entries held before are freed, so no entry has two owners.
  void setDropProps(const std::vector<PropInfo*>& given);

  // The live stage whose drop list holds `prop`, and the live stage whose
  // drop list `list` is; null for none.
  static StageModel* holderOf(const PropInfo* prop);
  // Whether `stage` is a stage that still lives.
  static bool isLive(const StageModel* stage);
  static StageModel* ownerOfList(const std::vector<PropInfo*>* list);

  int number = -1;
  int evaluation = 0;
  std::string name;  // GBK, as the tables hand texts out
  std::string description;
  int type = 0;
  int reward = 0;
  int powerConsume = 0;
  int exp = 0;
  int money = 0;
  int chiefIconId = -1;
  int chiefQuility = -1;
  std::string chiefName;
  std::vector<PropInfo*> dropPropList;  // owned
  std::string nextStageStr;
  bool isLock = true;
  int iStartStory = -1;
  int iOverStory = -1;
  ChapterModel* chapter_ptr = nullptr;  // cleared when that chapter goes
};

// A chapter: its stages in index order, owned.
class ChapterModel : public zelscript::TrackedRecord {
 public:
  // The chapter's map scene in the campaign package is its index plus this.
  static constexpr int kFirstChapterScene = 6;

  ChapterModel();
  ~ChapterModel();
  ChapterModel(const ChapterModel&) = delete;
  ChapterModel& operator=(const ChapterModel&) = delete;

  StageModel* getStage(int index) const;
  int getStageSize() const { return static_cast<int>(stageList.size()); }
  // Over the normal stages; a chapter without any answers true.
  bool isClearance() const;
  bool isAllMaxEvolution() const;
  StageModel* getSpecialBossStage() const;

  // The live chapter whose stage list holds `stage`, and the one whose
  // stage list `list` is.
  static ChapterModel* holderOf(const StageModel* stage);
  static ChapterModel* ownerOfList(const std::vector<StageModel*>* list);

  int number = -1;
  std::string sName;
  std::vector<StageModel*> stageList;
  bool isLock = true;
  ChapterModel* nextChapter_ptr = nullptr;  // cleared when that chapter goes
  int chapterSceneId = 0;
};

// How the model reports what a fight opened; the campaign screen listens.
class StageEventTrigger {
 public:
  virtual void notifyStageUnlock(StageModel* stage) = 0;
  virtual void notifyRewardStageUnlock(StageModel* stage) = 0;
  virtual void notifySpecialBossStageUnlock(StageModel* stage) = 0;
  virtual void notifyChapterClearance(ChapterModel* chapter) = 0;

 protected:
  ~StageEventTrigger() = default;
};

// The chapters built from the tables, kept up with the data centre's
// campaign source; owned by the campaign screen's controller.
class PVEModel final : public Model {
 public:
  PVEModel();
  ~PVEModel();
  PVEModel(const PVEModel&) = delete;
  PVEModel& operator=(const PVEModel&) = delete;

  ChapterModel* getChapter(int index) const;
  int getChapterSize() const { return static_cast<int>(chapterList.size()); }
  int getCurrentChapterId() const { return currentChapterId; }
  // The source's change: a fight's one stage record, or (a notice without
  // one) the whole progress; without a notice only the special stages'
  // cool-down is refreshed.
  void updateSelf(void* param) override;
  void* convertWyz2UiData(void* param) override;
  StageModel* searchStageById(int questId) const;
  // The live campaign model whose chapter list holds `chapter`, or null.
  static PVEModel* holderOf(const ChapterModel* chapter);
  void setStageUnlockListener(StageEventTrigger* listener) { stageUnlockListener = listener; }
  void unLockNextStages(StageModel* stage, bool notify);
  void unLockSpecialStage(ChapterModel* chapter, bool notify);
  void setAllSpecialStageCDState(bool cd);
  void searchDropPropInfo(StageModel* stage, int dropId, int maxCount);
  void searchDropCurrency(StageModel* stage, int currencyId, int amount);

  int currentChapterId = -1;
  std::vector<ChapterModel*> chapterList;
  StageEventTrigger* stageUnlockListener = nullptr;

 private:
  void initFromDB();
  void initFromSrvMsg(void* param);
  void applyStage(const GameSvrClientProto::TPVEMonsterInfo& m);
  void applyAll();
  StageModel* stageAt(int chapter, int stage) const;
  // Unlocks the stage and its chapter; `reached` raises the current chapter to it.
  void open(StageModel* stage, bool reached);
};

}  // namespace pve
}  // namespace zelframe
