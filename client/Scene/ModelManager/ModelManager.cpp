#include "client/Scene/ModelManager/ModelManager.h"

#include <algorithm>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/scheduler/ZCOwnTimer.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "client/Scene/ModelManager/LordModel.h"

namespace zelframe {

namespace {

ModelManager* g_modelManager = nullptr;

std::vector<const ModelManager*>& liveRegistries() {
  static std::vector<const ModelManager*> live;
  return live;
}

ModelFactory& factory(ModelSlot slot) {
  static ModelFactory factories[kModelSlotCount];
  return factories[slot];
}

const ModelSlot kCreationOrder[] = {
    kModelMain,         kModelItems,     kModelHire,     kModelLord,         kModelEquip,  kModelEquipSell,
    kModelSkill,        kModelHero,      kModelSoul,     kModelGroup,        kModelShop,   kModelPvp,
    kModelPvpGift,      kModelInbox,     kModelActivity, kModelDefendDragon, kModelFriend, kModelDailyTask,
    kModelLordPosition, kModelTerritory, kModelGiftBag,  kModelFeed,         kModelHonor,  kModelLordHarem,
};

const ModelSlot kDeletionOrder[] = {
    kModelEquip,        kModelEquipSell, kModelSkill,    kModelHero,         kModelGroup,  kModelLord,
    kModelSoul,         kModelMain,      kModelItems,    kModelShop,         kModelHire,   kModelPvp,
    kModelPvpGift,      kModelInbox,     kModelActivity, kModelDefendDragon, kModelFriend, kModelDailyTask,
    kModelLordPosition, kModelTerritory, kModelGiftBag,  kModelFeed,         kModelHonor,  kModelLordHarem,
};

// Notifier, observer.
const ModelSlot kWiring[][2] = {
    {kModelHero, kModelGroup}, {kModelLord, kModelGroup}, {kModelEquip, kModelHero},
    {kModelSkill, kModelHero}, {kModelEquip, kModelLord}, {kModelSkill, kModelLord},
};
const int kWiringCount = sizeof(kWiring) / sizeof(kWiring[0]);

const ModelSlot kCheckOrder[] = {kModelMain, kModelHire, kModelHonor};

Model* createModel(ModelSlot slot) {
  const ModelFactory& f = factory(slot);
  if (slot == kModelLord) return new LordModel();
  if (slot == kModelEquipSell) return new EquipSellModel();
  return f.create ? f.create() : nullptr;
}

}  // namespace

ModelManager* ModelManager::sharedInstance() {
  if (!g_modelManager) new ModelManager(SharedTag());
  return g_modelManager;
}

ModelManager* ModelManager::existingInstance() { return g_modelManager; }

void ModelManager::destroyInstance() {
  ModelManager* mm = g_modelManager;
  if (!mm) return;
  delete mm;  // the destructor forgets the instance
}

void ModelManager::setModelFactory(ModelSlot slot, const ModelFactory& f) {
  // The lord and equipment-sale models are always the registry's own.
  if (slot < 0 || slot >= kModelSlotCount || slot == kModelLord || slot == kModelEquipSell) return;
  factory(slot) = f;
}

const ModelFactory& ModelManager::modelFactory(ModelSlot slot) { return factory(slot); }

bool ModelManager::anyHolds(const Model* model) {
  if (!model) return false;
  for (const ModelManager* registry : liveRegistries())
    for (Model* m : registry->m_models)
      if (m == model) return true;
  return false;
}

ModelManager::ModelManager() { build(); }

ModelManager::ModelManager(SharedTag) {
  // Models created here may ask for the registry already.
  g_modelManager = this;
  build();
}

void ModelManager::build() {
  for (Model*& m : m_models) m = nullptr;
  for (void*& m : m_typed) m = nullptr;
  liveRegistries().push_back(this);
  for (ModelSlot s : kCreationOrder) {
    m_models[s] = createModel(s);
    const ModelFactory& f = factory(s);
    if (m_models[s] && f.typed) m_typed[s] = f.typed(m_models[s]);
  }
  for (int i = 0; i < kWiringCount; ++i) {
    Model* from = m_models[kWiring[i][0]];
    Model* to = m_models[kWiring[i][1]];
    if (from && to) from->addObserver(to);
  }
  SystemManager* sys = SystemManager::getSystemInstance();
  const float interval = sys ? sys->getSpeed() : 1.0f;
  m_checkTicker = new ZCOwnTimer([this](float dt) { timeCheckSchedule(dt); }, interval);
}

ModelManager::~ModelManager() {
  // Its death unschedules it, also in the middle of its own check.
  delete m_checkTicker;
  m_checkTicker = nullptr;
  for (int i = kWiringCount - 1; i >= 0; --i) {
    Model* from = m_models[kWiring[i][0]];
    Model* to = m_models[kWiring[i][1]];
    if (from && to) from->removeObserver(to);
  }
  for (ModelSlot s : kDeletionOrder) deleteModel(s);
  auto& live = liveRegistries();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  if (g_modelManager == this) g_modelManager = nullptr;
}

void ModelManager::deleteModel(ModelSlot slot) {
  Model* m = m_models[slot];
  if (!m) return;
  if (slot == kModelLord) {
    delete static_cast<LordModel*>(m);
  } else if (slot == kModelEquipSell) {
    delete static_cast<EquipSellModel*>(m);
  } else if (factory(slot).destroy) {
    factory(slot).destroy(m);
  }
  m_models[slot] = nullptr;
  m_typed[slot] = nullptr;
}

void ModelManager::timeCheckSchedule(float dt) {
  for (ModelSlot s : kCheckOrder) {
    Model* m = m_models[s];
    const ModelFactory& f = factory(s);
    if (m && f.check) f.check(m, dt);
  }
}

EquipSellModel* ModelManager::getEquipSellModel() const {
  return static_cast<EquipSellModel*>(m_models[kModelEquipSell]);
}

LordModel* ModelManager::getLordModel() const { return static_cast<LordModel*>(m_models[kModelLord]); }

}  // namespace zelframe
