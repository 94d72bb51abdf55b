// One story over a parent component: lines of a story package's table,
// each with a map scene behind it, a speaker's portrait and name, a text
// and a voice, advanced by taps. The campaign's stage stories, the lord
// palace's story and the main city's NPC tips all play through it.
#pragma once
#include <string>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CAction;
class CProject;
class StoryScene;
class StringItem;

typedef bool (ZelObject::*SEL_ShouldShowNextContent)(StoryScene* scene, int value, int nextRow, void* data);
typedef void (ZelObject::*SEL_OnStoryEnd)(StoryScene* scene, int value, void* data);

class StoryScene : public StudioWindow, public StoryTip {
 public:
  static constexpr int kShowPriority = 999;
  static constexpr int kLordPortrait = -1;
  static constexpr int kNoPortrait = -2;
  static constexpr int kNoScene = -2;
  // Columns of a story table.
  enum {
    COL_SCENE = 0,
    COL_PORTRAIT = 1,
    COL_NAME = 2,
    COL_TEXT = 3,
    COL_PORTRAIT_ITEM = 4,
    COL_NAME_ITEM = 5,
    COL_TEXT_ITEM = 6,
    COL_VOICE = 7,
  };
  // User ints of the name and text items.
  enum { UI_FONT_HEIGHT = 0, UI_COLOUR = 1, UI_STROKE = 2, UI_BOLD = 3 };
  static constexpr int kStrokeWidth = 2;

  StoryScene(Component* parent, const char* packName);
  ~StoryScene() override;

  bool initDisplay(int storyId, int row) override;
  int getContentCount(int storyId) override;
  void setShouldShowNextContentCallback(ZelObject* target, SEL_ShouldShowNextContent callback,
                                        void* userData);
  void setOnStoryEndCallback(ZelObject* target, SEL_OnStoryEnd callback, void* userData);
  // The main city's form: asked with (story, next row).
  void setShouldShowNextContentCallback(NextContent next) override;

  bool touchEventUp(int x, int y) override;

  // The voice file under "Voice/" for a package's value; "" when the value
  // is empty or would leave the folder.
  static std::string voicePath(const std::string& value);

  int getCurrentStoryId() const { return m_currentStoryId; }
  int getRowCount() const { return m_rowCount; }
  int getNextRow() const { return m_nextRow; }
  int getLoadedSceneId() const { return m_loadedSceneId; }
  Component* getParentComponent() const { return m_parentComponent; }
  CAction* getPortrait() const { return m_portrait; }
  StringItem* getNameItem() const { return m_nameItem; }
  StringItem* getContentItem() const { return m_contentItem; }

 private:
  void setHeroIcon(int portraitId, int element);
  void setHeroName(const std::string& name, int element);
  void setContent(const std::string& text, int element);
  void playSound(const std::string& voice);
  static std::string matchContent(const std::string& text) { return text; }
  void endStory();

  ScreenKit m_kit;  // first: it goes last
  std::string m_packName;
  CProject* m_storyProject = nullptr;
  CProject* m_characterProject = nullptr;
  Component* m_parentComponent = nullptr;
  int m_currentStoryId = -1;
  int m_rowCount = 0;
  int m_nextRow = 0;
  int m_loadedSceneId = kNoScene;
  int m_portraitId = kNoPortrait;
  int m_portraitElement = -1;
  CAction* m_portrait = nullptr;
  StringItem* m_nameItem = nullptr;
  StringItem* m_contentItem = nullptr;

  ZelObject* m_nextTarget = nullptr;
  SEL_ShouldShowNextContent m_next = nullptr;
  void* m_nextData = nullptr;
  NextContent m_nextFunction;
  ZelObject* m_endTarget = nullptr;
  SEL_OnStoryEnd m_end = nullptr;
  void* m_endData = nullptr;
};

}  // namespace zelframe
