#include "client/Scene/Story/StoryCenter.h"

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/DataCenter/GameConfig.h"
#include "client/Scene/Fight/FightTypes.h"
#include "client/Scene/Fight/Gauge/FightGaugeScene.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/PVEScene/PVEController.h"
#include "client/Scene/PVEScene/PVEModel.h"

namespace zelframe {
namespace pve {

StoryCenter* StoryCenter::shareInstance() {
  // Never destroyed: the settings it observes live as long.
  static StoryCenter* centre = new StoryCenter();
  return centre;
}

StoryCenter::StoryCenter() {
  GameConfig::shareInstance()->addObserver(this);
  loadPVEStoryData();
}

void StoryCenter::reset() {
  m_storyData = GameSvrClientProto::TPVEStoryData();
  m_dataLoaded = false;
  m_storyEnabled = true;
  m_pendingStage = nullptr;
}

void StoryCenter::onLogout() {
  m_storyEnabled = true;
  m_dataLoaded = false;
  // The stage belongs to the campaign screen, which goes with the login.
  m_pendingStage = nullptr;
}

void StoryCenter::updateSelf(void*) { loadPVEStoryData(); }

void StoryCenter::loadPVEStoryData() {
  if (m_dataLoaded) return;
  GameConfig* cfg = GameConfig::shareInstance();
  if (!cfg->hasInited()) return;
  const GameSvrClientProto::TPVEStoryData& d = cfg->getPVEStoryData();
  m_storyData.questIdStart = d.questIdStart;
  m_storyData.questIdOver = d.questIdOver;
  m_dataLoaded = true;
}

StoryScene* StoryCenter::openStory(int storyId) {
  SystemManager* sys = SystemManager::getSystemInstance();
  if (!sys) return nullptr;
  StoryScene* scene = new StoryScene(sys, kStoryPackage);
  if (!scene->initDisplay(storyId, 0)) {
    delete scene;
    return nullptr;
  }
  return scene;
}

void StoryCenter::startStageFight(StageModel* stage) {
  if (!stage) return;
  SystemManager* sys = SystemManager::getSystemInstance();
  if (sys && sys->getRoot()) {
    FightGaugeScene* gauge = new FightGaugeScene(stage, nullptr, PVE_FIGHT_TYPE, false, false);
    if (RootScene* root = RootScene::shareRootScene()) gauge->setBackUI(root);
    gauge->show(sys->getRoot());
  }
  PVEController::sendPVEFightMsg(stage->id);
}

bool StoryCenter::playPVEStoryStart(StageModel* stage) {
  if (!m_storyEnabled || !stage) return false;
  m_pendingStage = stage;
  if (stage->iStartStory == kNoStory) return false;
  if (m_storyData.questIdStart != 0 && m_storyData.questIdStart >= stage->id) return false;
  StoryScene* scene = openStory(stage->iStartStory);
  if (!scene) {
    // The story cannot be shown: the fight goes ahead without it.
    startStageFight(stage);
    return true;
  }
  scene->setOnStoryEndCallback(this, static_cast<SEL_OnStoryEnd>(&StoryCenter::onPVEStoryStartEnd), stage);
  SystemManager::getSystemInstance()->append(scene);
  return true;
}

void StoryCenter::onPVEStoryStartEnd(StoryScene*, int, void* data) {
  StageModel* stage = static_cast<StageModel*>(data);
  if (!stage) return;
  startStageFight(stage);
  saveNewestQuestIdStoryStart(stage->id);
}

bool StoryCenter::onPVESceneShowed(ZelObject* target, SEL_OnStoryEnd callback) {
  if (!m_storyEnabled) return false;
  // The stage belongs to the campaign screen, which may have gone (and its
  // stages with it) since the fight started.
  StageModel* stage = StageModel::isLive(m_pendingStage) ? m_pendingStage : nullptr;
  m_pendingStage = nullptr;
  DataCenter* dc = DataCenter::sharedDataCenter();
  if (stage && stage->evaluation != 0 && dc && dc->pveFightDataSource.getData().questId == stage->id)
    return playPVEStoryOver(stage->id, stage->iOverStory, target, callback);
  if (target && callback) (target->*callback)(nullptr, -1, nullptr);
  return false;
}

bool StoryCenter::playPVEStoryOver(int questId, int storyId, ZelObject* target, SEL_OnStoryEnd callback) {
  if (!m_storyEnabled) return false;
  if (storyId != kNoStory && (m_storyData.questIdOver == 0 || m_storyData.questIdOver < questId)) {
    if (StoryScene* scene = openStory(storyId)) {
      scene->setOnStoryEndCallback(target, callback, nullptr);
      saveNewestQuestIdStoryOver(questId);
      SystemManager::getSystemInstance()->append(scene);
      return true;
    }
    // A story that cannot be shown is no story: the caller goes on at once.
  }
  if (target && callback) (target->*callback)(nullptr, -1, nullptr);
  return false;
}

void StoryCenter::saveNewestQuestIdStoryStart(int questId) {
  if (questId <= 0) return;
  m_storyData.questIdStart = questId;
  GameConfig::shareInstance()->savePVEStoryData(m_storyData);
}

void StoryCenter::saveNewestQuestIdStoryOver(int questId) {
  if (questId <= 0) return;
  m_storyData.questIdOver = questId;
  GameConfig::shareInstance()->savePVEStoryData(m_storyData);
}

bool StoryCenter::playLordPalaceStroy() {
  if (!m_storyEnabled) return false;
  if (StoryScene* scene = openStory(kLordPalaceStory)) SystemManager::getSystemInstance()->append(scene);
  return true;
}

}  // namespace pve
}  // namespace zelframe
