#include "client/Scene/LordScene/LordPositionModel.h"

#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ModelManager/ModelManager.h"

namespace zelframe {

namespace gs = GameSvrClientProto;

namespace {

gs::TOfficialPositionInfo emptyPositionInfo() {
  gs::TOfficialPositionInfo none;
  none.iState = none.iGHeroID = none.iNeedPrestige = 0;
  none.iBuffID1 = none.iBuffID2 = none.iBuffID3 = 0;
  return none;
}

}  // namespace

LordPositionModel::LordPositionModel() : m_newInfo(emptyPositionInfo()) {
  if (DataCenter* dc = DataCenter::sharedDataCenter()) dc->registerLordPositionDataSource(this);
}

LordPositionModel::~LordPositionModel() {
  if (DataCenter* dc = DataCenter::sharedDataCenter()) dc->unRegisterLordPositionDataSource(this);
}

LordPositionModel* LordPositionModel::sharedModel() {
  ModelManager* mm = ModelManager::existingInstance();
  return mm ? dynamic_cast<LordPositionModel*>(mm->getLordPositionModel()) : nullptr;
}

void LordPositionModel::updateSelf(void* param) {
  convertWyz2UiData(param);
  notifyObservers(param);
}

void* LordPositionModel::convertWyz2UiData(void* param) {
  DataCenter* dc = DataCenter::sharedDataCenter();
  if (!dc) return nullptr;
  const LordPositionData& source = dc->lordPositionDataSource.getData();
  m_all = source.mapPositionInfo;
  m_newPosition = -1;
  m_newInfo = emptyPositionInfo();
  auto* p = static_cast<ObserverParam*>(param);
  if (p && p->id == kNotifyDesignated) {
    m_releasedHero = source.iValue;
    for (const auto& changed : source.mapDesignatedInfo) {
      if (changed.second.iState != kHeldState) continue;
      m_newPosition = changed.first;
      m_newInfo = changed.second;
      break;
    }
  }
  m_held.clear();
  for (const auto& e : m_all)
    if (e.second.iState == kHeldState) m_held.insert(e);
  return nullptr;
}

int LordPositionModel::getPositionHero(int positionId) const {
  auto it = m_held.find(positionId);
  return it == m_held.end() ? -1 : it->second.iGHeroID;
}

int LordPositionModel::getPositionIdByHeroId(int heroId) const {
  int found = -1;
  for (const auto& e : m_held)
    if (e.second.iGHeroID == heroId) found = e.first;
  return found;
}

int LordPositionModel::getPrestigeCount(int positionId) const {
  auto it = m_all.find(positionId);
  return it == m_all.end() ? -1 : it->second.iNeedPrestige;
}

int LordPositionModel::getPositionBuff(int positionId) const {
  auto it = m_all.find(positionId);
  return it == m_all.end() ? -1 : it->second.iBuffID1;
}

}  // namespace zelframe
