// The model registry: creates the models once, wires the notifications
// that run from model to model, drives their periodic checks, deletes them.
#pragma once
#include "ZEL_Framework/framework/item/object/ZelNode.h"

namespace zelframe {

class EquipSellModel;
class LordModel;
class Model;

// The registry's models in member order.
enum ModelSlot {
  kModelEquip,
  kModelEquipSell,
  kModelHero,
  kModelSkill,
  kModelGroup,
  kModelLord,
  kModelSoul,
  kModelMain,
  kModelItems,
  kModelShop,
  kModelHire,
  kModelPvp,
  kModelPvpGift,
  kModelInbox,
  kModelActivity,
  kModelDefendDragon,
  kModelFriend,
  kModelDailyTask,
  kModelLordPosition,
  kModelTerritory,
  kModelGiftBag,
  kModelFeed,
  kModelHonor,
  kModelLordHarem,
  kModelSlotCount
};

// How a feature's model is made, deleted through its own class, and
// checked by the registry's tick. The feature layers fill these in; the
// lord and equipment-sale models are the registry's own.
struct ModelFactory {
  Model* (*create)() = nullptr;
  void (*destroy)(Model*) = nullptr;
  void (*check)(Model*, float dt) = nullptr;  // main, hire and honour models
};

class ModelManager : public ZelNode {
 public:
  static ModelManager* sharedInstance();
  static void destroyInstance();
  // The registry if one exists; never creates it.
  static ModelManager* existingInstance();
  static void setModelFactory(ModelSlot slot, const ModelFactory& factory);

  ~ModelManager() override;

  void timeCheckSchedule(float dt);

  Model* getModel(ModelSlot slot) const { return m_models[slot]; }
  Model* getEquipModel() const { return m_models[kModelEquip]; }
  EquipSellModel* getEquipSellModel() const;
  Model* getSkillModel() const { return m_models[kModelSkill]; }
  Model* getHeroModel() const { return m_models[kModelHero]; }
  Model* getGroupModel() const { return m_models[kModelGroup]; }
  LordModel* getLordModel() const;
  Model* getSoulModel() const { return m_models[kModelSoul]; }
  Model* getMainModel() const { return m_models[kModelMain]; }
  Model* getItemsModel() const { return m_models[kModelItems]; }
  Model* getShopModel() const { return m_models[kModelShop]; }
  Model* getHireModel() const { return m_models[kModelHire]; }
  Model* getPvpModel() const { return m_models[kModelPvp]; }
  Model* getPvpGiftModel() const { return m_models[kModelPvpGift]; }
  Model* getInboxModel() const { return m_models[kModelInbox]; }
  Model* getActivityModel() const { return m_models[kModelActivity]; }
  Model* getDefendDragonModel() const { return m_models[kModelDefendDragon]; }
  Model* getFriendModel() const { return m_models[kModelFriend]; }
  Model* getDailyTaskModel() const { return m_models[kModelDailyTask]; }
  Model* getLordPositionModel() const { return m_models[kModelLordPosition]; }
  Model* getTerritoryModel() const { return m_models[kModelTerritory]; }
  Model* getGiftBagModel() const { return m_models[kModelGiftBag]; }
  Model* getFeedModel() const { return m_models[kModelFeed]; }
  Model* getHonorModel() const { return m_models[kModelHonor]; }
  Model* getLordHaremModel() const { return m_models[kModelLordHarem]; }

 private:
  ModelManager();
  void deleteModel(ModelSlot slot);

  Model* m_models[kModelSlotCount];
};

}  // namespace zelframe
