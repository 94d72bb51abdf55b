// What a campaign fight brought, as the result dialogs show it: the outcome,
// coins, experience, stars, the rewards as flat display entries and the
// level-ups, copied out of the data centre's record of the last fight.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/script/toluaref.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/ModelManager/Model.h"

namespace zelframe {

struct PVEFightData;

// One reward of the bag; `iconId` is -1 for kinds without one, `count` -1
// for rewards without a count.
struct DropPropInfo : zelscript::TrackedRecord {
  int id = 0;
  int iconId = -1;
  int type = 0;
  std::string name;  // GBK
  int quality = 0;
  int count = -1;
};

struct LevelUpHeroInfo {
  std::string heroName;  // GBK
  int level = 0;
};

// Calls `add` for each piece, skill, general, soul and item of `bag`, in
// that order, with its table row's icon, name and quality and its kind
// (FightResultModel's kEquip, kSkill, kGeneral, kSoul, kItem, which are
// the icon builder's types); one without a row is passed over.
using RewardDropVisit =
    std::function<void(int id, int icon, int kind, const std::string& name, int quality, int count)>;
void forEachRewardDrop(const GameSvrClientProto::TRewardBag& bag, const RewardDropVisit& add);

class FightResultModel : public Model {
 public:
  // Reward kinds (`DropPropInfo::type`).
  enum { kEquip = 0, kSoul = 1, kGeneral = 2, kSkill = 3, kItem = 4, kEquipDebris = 6 };
  static constexpr int kCurrencyCoin = 1, kCurrencyExp = 5;

  FightResultModel();
  virtual ~FightResultModel();
  FightResultModel(const FightResultModel&) = delete;
  FightResultModel& operator=(const FightResultModel&) = delete;

  void updateSelf(void*) override {}
  void* convertWyz2UiData(void* data) override;

  virtual int getLordPreUpgradeLvl();
  virtual int getLordUpgradeLvl();
  virtual int* getLordAttributeArr();
  virtual int* getLordUpgradeAttributeArr();

  DropPropInfo* getDropProp(int index);
  std::vector<DropPropInfo*> getDropProps() { return dropProps; }

  void handleRewardBag(GameSvrClientProto::TRewardBag bag);
  void handleLvlUpHero(std::vector<int> ids);
  void addDropProp(int id, int iconId, int type, std::string name, int quality, int count);

  bool isWin = false;
  int expGained = 0;
  int coinGained = 0;
  int stars = 1;
  int questId = -1;
  bool lordUpgraded = false;
  std::vector<DropPropInfo*> dropProps;  // owned
  std::vector<LevelUpHeroInfo> levelUpHeroes;

 protected:
  // The record the lord operations read (the campaign's last fight).
  virtual PVEFightData* fightRecord();

 private:
  int m_noAttributes[3] = {0, 0, 0};
};

}  // namespace zelframe
