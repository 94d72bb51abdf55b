// One page of a guide: a full-screen overlay over its mother window that
// darkens all but its holes, shows the page's texts and frames, and moves
// to the next page on a qualifying tap. Pages are map scenes of a package
// whose table 2 says what follows each page.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CProject;
class GuideScene;
class MaskPanel;
class StringItem;
class StudioWindow;
struct MaskRect;

typedef bool (ZelObject::*SEL_ShouldShowNextGuideScene)(GuideScene* page, int index, GuideScene* next,
                                                        int nextIndex);
typedef void (ZelObject::*SEL_OnGuideSceneEnd)(GuideScene* page, int index);

class GuideScene : public Component {
 public:
  static constexpr int kShowPriority = 999;
  static constexpr int kPageTable = 2;
  static constexpr int kTextTable = 1;
  static constexpr int kNoPage = -1;
  static constexpr int kNoScene = -1;
  // Longest wait for the expected window before the page removes itself.
  static constexpr uint64_t kExpectedWindowWaitMs = 7000;
  static constexpr float kExpectedWindowPoll = 0.01f;

  // Roles of the page's layout items (user int 0).
  enum { ROLE_TIP = 1, ROLE_HOLE = 2, ROLE_PASS_HOLE = 3 };

  // package null: "NewerGuide.pakx".
  GuideScene(Component* motherWindow, int page, const char* package = nullptr);
  ~GuideScene() override;

  void initDisplay(int page);

  void setShouldShowNextGuideSceneCallback(ZelObject* target, SEL_ShouldShowNextGuideScene callback);
  void setOnGuideSceneEndCallback(ZelObject* target, SEL_OnGuideSceneEnd callback);
  void setShouldShowNextGuideSceneScriptHandler(int handler);
  int getShouldShowNextGuideSceneScriptHandler() const { return m_shouldShowNextHandler; }
  void removeShouldShowNextGuideSceneScriptHandler();
  void setOnGuideSceneEndScriptHandler(int handler);
  int getOnGuideSceneEndScriptHandler() const { return m_endHandler; }
  void removeOnGuideSceneEndScriptHandler();

  void setHideOnClick(bool on) { m_hideOnClick = on; }
  bool isHideOnClick() const { return m_hideOnClick; }
  // Passes the colour to the mask panel and rebuilds it.
  void setShadowColor(int color);
  Component* getMotherWindow() { return m_motherWindow; }
  void destroySelf();

  bool keyPressed(int key) override;
  bool touchEventUp(int x, int y) override;
  void showNotify() override;

  // The callback of pass-through holes.
  bool onMaskItemAction(Component* hole, int x, int y);

  int getPageIndex() const { return m_pageIndex; }
  int getNextPageIndex() const { return m_nextPageIndex; }
  bool isReady() const { return m_ready; }
  const std::string& getPackageName() const { return m_packageName; }
  CProject* getProject() const { return m_project; }
  StudioWindow* getPageWindow() const { return m_pageWindow; }
  MaskPanel* getMaskPanel() const { return m_maskPanel; }
  const std::vector<StringItem*>& getTipItems() const { return m_tips; }
  bool ownsScriptHandlers() const { return m_ownsScriptHandlers; }
  // destroySelf has run: the page waits for its deletion.
  bool isDestroyed() const { return m_destroyed; }

  // Pages do not report their end: each has a serial number, and a holder
  // asks whether the page of a number still exists before touching it.
  uint32_t getSerial() const { return m_serial; }
  static GuideScene* findLive(uint32_t serial);
  // The owner of the callbacks goes: the pages that would call it go first.
  static void destroyPagesOf(ZelObject* target);
  // Takes down the live pages shown on `mother` (which still stands).
  static void destroyPagesOn(Component* mother);

  // Searches `root` for a shown studio window of that package file name and
  // map scene (itself, its pop-ups, its children; only through windows).
  static bool isGuidedSceneShowed(Component* root, const std::string& fileName, int sceneId);

  void updateDisplay(float dt);
  void skipMissingPage(float dt);
  void onGuideSceneOpaque();

 private:
  void stopTimers();
  void createMaskPanel(const std::vector<MaskRect>& rects, int shadowColor);
  void createTipsString();
  void startShowing();
  // What a qualifying tap does: on to the next page, or the end.
  void advance();

  ScreenKit m_kit;  // first: it goes last
  Component* m_motherWindow = nullptr;
  std::string m_packageName;
  CProject* m_project = nullptr;
  StudioWindow* m_pageWindow = nullptr;
  MaskPanel* m_maskPanel = nullptr;
  std::vector<StringItem*> m_tips;
  std::vector<Component*> m_frames;
  std::vector<int> m_tipLayoutIds;

  int m_pageIndex = kNoPage;
  int m_nextPageIndex = kNoPage;
  bool m_hideOnClick = false;
  bool m_hasPassHole = false;  // a hole that passes its tap on
  int m_delayMs = 0;
  int m_fadeInMs = 0;
  std::string m_expectedWindow;
  int m_expectedSceneId = kNoScene;
  bool m_ready = false;
  uint64_t m_startTime = 0;
  int m_shadowColor = 0;

  ZelObject* m_shouldShowNextTarget = nullptr;
  SEL_ShouldShowNextGuideScene m_shouldShowNext = nullptr;
  ZelObject* m_endTarget = nullptr;
  SEL_OnGuideSceneEnd m_end = nullptr;
  int m_shouldShowNextHandler = 0;
  int m_endHandler = 0;
  bool m_ownsScriptHandlers = true;
  bool m_destroyed = false;
  uint32_t m_serial = 0;
};

}  // namespace zelframe
