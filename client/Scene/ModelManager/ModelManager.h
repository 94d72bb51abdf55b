// The model registry: creates the models once, wires the notifications
// that run from model to model, drives their periodic checks, deletes them.
#pragma once
#include "ZEL_Framework/framework/item/object/ZelNode.h"

namespace zelframe {

class ActivityModel;
class DefendDragonModel;
class EquipModel;
class EquipSellModel;
class FriendModel;
class GroupModel;
class HeroModel;
class HireModel;
class InboxModel;
class ItemsModel;
class LordModel;
class MainModel;
class Model;
class PVPGiftModel;
class PVPModel;
class ShopModel;
class SkillModel;
class SoulModel;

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
  // The model as the class its slot's getter answers (modelAs<M>); without
  // it that getter answers null and only getModel reaches the model.
  void* (*typed)(Model*) = nullptr;

  // The factory of a model class made with new and freed with delete.
  template <class M>
  static ModelFactory of(void (*check)(Model*, float dt) = nullptr);
};

template <class M>
void* modelAs(Model* model) {
  return static_cast<M*>(model);
}

template <class M>
ModelFactory ModelFactory::of(void (*check)(Model*, float dt)) {
  ModelFactory f;
  f.create = []() -> Model* { return new M(); };
  f.destroy = [](Model* m) { delete static_cast<M*>(m); };
  f.check = check;
  f.typed = &modelAs<M>;
  return f;
}

class ModelManager : public ZelNode {
 public:
  // The shared registry, made on the first call.
  static ModelManager* sharedInstance();
  static void destroyInstance();
  // The registry if one exists; never creates it.
  static ModelManager* existingInstance();
  static void setModelFactory(ModelSlot slot, const ModelFactory& factory);
  static const ModelFactory& modelFactory(ModelSlot slot);
  // Whether a registry alive (the shared one or one of its own) holds it.
  static bool anyHolds(const Model* model);

  // A registry of its own with models of its own; not the shared one.
  ModelManager();
  ~ModelManager() override;

  void timeCheckSchedule(float dt);

  Model* getModel(ModelSlot slot) const { return m_models[slot]; }
  EquipModel* getEquipModel() const { return typed<EquipModel>(kModelEquip); }
  EquipSellModel* getEquipSellModel() const;
  SkillModel* getSkillModel() const { return typed<SkillModel>(kModelSkill); }
  HeroModel* getHeroModel() const { return typed<HeroModel>(kModelHero); }
  GroupModel* getGroupModel() const { return typed<GroupModel>(kModelGroup); }
  LordModel* getLordModel() const;
  SoulModel* getSoulModel() const { return typed<SoulModel>(kModelSoul); }
  MainModel* getMainModel() const { return typed<MainModel>(kModelMain); }
  ItemsModel* getItemsModel() const { return typed<ItemsModel>(kModelItems); }
  ShopModel* getShopModel() const { return typed<ShopModel>(kModelShop); }
  HireModel* getHireModel() const { return typed<HireModel>(kModelHire); }
  PVPModel* getPvpModel() const { return typed<PVPModel>(kModelPvp); }
  PVPGiftModel* getPvpGiftModel() const { return typed<PVPGiftModel>(kModelPvpGift); }
  InboxModel* getInboxModel() const { return typed<InboxModel>(kModelInbox); }
  ActivityModel* getActivityModel() const { return typed<ActivityModel>(kModelActivity); }
  DefendDragonModel* getDefendDragonModel() const { return typed<DefendDragonModel>(kModelDefendDragon); }
  FriendModel* getFriendModel() const { return typed<FriendModel>(kModelFriend); }
  Model* getDailyTaskModel() const { return m_models[kModelDailyTask]; }
  Model* getLordPositionModel() const { return m_models[kModelLordPosition]; }
  Model* getTerritoryModel() const { return m_models[kModelTerritory]; }
  Model* getGiftBagModel() const { return m_models[kModelGiftBag]; }
  Model* getFeedModel() const { return m_models[kModelFeed]; }
  Model* getHonorModel() const { return m_models[kModelHonor]; }
  Model* getLordHaremModel() const { return m_models[kModelLordHarem]; }

 private:
  struct SharedTag {};
  // The shared registry: shared before its models are made, as they may
  // ask for it.
  explicit ModelManager(SharedTag);
  void build();
  void deleteModel(ModelSlot slot);
  template <class M>
  M* typed(ModelSlot slot) const {
    return static_cast<M*>(m_typed[slot]);
  }

  Model* m_models[kModelSlotCount];
  void* m_typed[kModelSlotCount];
  // Runs the time checks: the scheduler holds it, never the registry, so
  // the registry's own timer cannot keep a script's delete from ending it.
  ZelNode* m_checkTicker = nullptr;
};

}  // namespace zelframe
