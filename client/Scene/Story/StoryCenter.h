// When the campaign's stage stories play: a stage's start story before the
// player's first fight on it, its after-win story back on the campaign
// screen after the first win, each once per player. The newest stages whose
// stories were shown are kept in the server-stored client settings. The lord
// palace's story plays through it too.
#pragma once
#include "ZEL_Framework/framework/item/core/Component.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/Story/StoryScene.h"

namespace zelframe {
namespace pve {

class StageModel;

class StoryCenter : public Component, public Observer {
 public:
  static constexpr const char* kStoryPackage = "Story.pakx";
  static constexpr int kLordPalaceStory = 123;
  static constexpr int kNoStory = -1;

  static StoryCenter* shareInstance();

  void setStoryEnabled(bool enabled) { m_storyEnabled = enabled; }
  bool isStoryEnabled() const { return m_storyEnabled; }
  // Stories on again; the next settings notice reloads the progress.
  void onLogout();
  void updateSelf(void* param) override;

  // True: a story is due and the centre starts the fight itself.
  bool playPVEStoryStart(StageModel* stage);
  void onPVEStoryStartEnd(StoryScene* scene, int value, void* stage);
  // From the campaign screen's showing: true while an after-win story plays
  // (its end calls back); otherwise the callback ran at once, or stories are
  // off and it did not.
  bool onPVESceneShowed(ZelObject* target, SEL_OnStoryEnd callback);
  bool playPVEStoryOver(int questId, int storyId, ZelObject* target, SEL_OnStoryEnd callback);
  void saveNewestQuestIdStoryStart(int questId);
  void saveNewestQuestIdStoryOver(int questId);
  bool playLordPalaceStroy();

  const GameSvrClientProto::TPVEStoryData& getStoryData() const { return m_storyData; }
  bool isDataLoaded() const { return m_dataLoaded; }
  StageModel* getPendingStage() const { return m_pendingStage; }
  // Forgets everything (tests).
  void reset();

  // How the campaign's fight starts once its start story is over or could
  // not be shown: the loading dialog, then the fight request.
  static void startStageFight(StageModel* stage);

 private:
  StoryCenter();
  void loadPVEStoryData();
  // A story scene over the system object showing the first line of the
  // story, or null (the scene deleted) when it cannot.
  static StoryScene* openStory(int storyId);

  GameSvrClientProto::TPVEStoryData m_storyData;
  bool m_dataLoaded = false;
  bool m_storyEnabled = true;
  StageModel* m_pendingStage = nullptr;
};

}  // namespace pve
}  // namespace zelframe
