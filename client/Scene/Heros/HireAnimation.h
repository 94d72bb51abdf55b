// The full-screen page that reveals a newly hired hero: a drawn number of
// fire stages, each with a drawn kind of fire, leads to the hero's large
// card with its category light and border; then its description and a close
// button (and, on a Lumo start, the share button). A tap or the back key
// skips to the end; the owner is told once when the page ends.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/Share/IShareListener.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CAction;
class CProject;
class CSprite;
class HeroCardIcon;
class ShareManager;
class StringItem;
struct THeroParam;

enum E_CATEGORY { CATEGORY_BING = 0, CATEGORY_YI = 1, CATEGORY_JIA = 2, CATEGORY_GOD = 3 };

class HireAnimation : public StudioWindow, public IShareListener {
 public:
  typedef void (Component::*EndCallback)(Component* page);
  static constexpr int kStageCounts = 12;
  static constexpr int kNodeTableSize = 204;
  static constexpr int kScene = 0, kShareScene = 1;
  static constexpr int kStageTable = 0;
  static constexpr int kShareSprite = 2, kLightSprite = 10, kGodLightSprite = 9, kBorderSprite = 29;
  static constexpr int kShareRect = 1, kBriefRect = 2, kCloseRect = 3;
  static constexpr int kCloseBase = 2, kCloseChipSet = 1;
  static constexpr int kShareCardRect = 0, kShareNameRect = 1;
  static constexpr float kSkipSeconds = 50.0f;
  static constexpr int kBackKey = 4;
  static constexpr int kLumoStart = 2;
  static constexpr int kSequenceTag = 0x4152;

  static HireAnimation* create(bool noShare);
  ~HireAnimation() override;
  HireAnimation(const HireAnimation&) = delete;
  HireAnimation& operator=(const HireAnimation&) = delete;

  void init();
  void showAnimation(THeroParam* hero);
  void setHireAniCallBack(Component* target, EndCallback fn);
  int getLocationWithCategory(E_CATEGORY category);
  void makeFireInf(int stages, E_CATEGORY category);
  // The node-table record for the stage count, or null outside 1 to 12.
  const int* getCombinerInfoWithCategory(int stages) const;
  void releaseFires();
  void onAnimationEnd();
  void onCloseCallBack();
  void initBriefAndBtn();
  bool closeBtnCallback(ZelNode* sender, ZelNode* other);
  bool callBackNoInstall(ZelNode* sender, ZelNode* other);
  bool keyPressed(int key) override;
  bool touchEventUp(int x, int y) override;

  void initShareSprite() override;
  void runSnapAnimation(ZCAction* action) override;
  void appendShareWindow() override;
  void removeShareWindow() override;
  // The page's share manager, made on first use.
  ShareManager* shareManager();

  // What the page holds, for tests.
  const std::vector<std::pair<CSprite*, CSprite*>>& fires() const { return m_fires; }
  // The fire kind of each pair, in the pairs' order.
  const std::vector<int>& fireKinds() const { return m_fireKinds; }
  const std::vector<int>& nodeTable() const { return m_nodes; }
  bool running() const;
  bool ended() const { return m_ended; }
  bool closeShown() const { return m_brief != nullptr; }
  Component* container() const { return m_container; }
  HeroCardIcon* shareCard() const { return m_shareCard; }
  HeroCardIcon* card() const { return m_card; }
  const std::string& brief() const { return m_description; }
  Component* getShareButton() const { return shareButton; }
  StudioWindow* getShareWindow() const { return shareWindow; }
  Component* getSnapNode() const { return snapNode; }

 private:
  explicit HireAnimation(bool noShare);
  void end();

  ScreenKit m_kit;  // first: it goes last
  Component* m_container = nullptr;
  std::vector<int> m_nodes;
  std::vector<std::pair<CSprite*, CSprite*>> m_fires;
  std::vector<int> m_fireKinds;
  StudioWindow* m_cardWindow = nullptr;
  Component* m_endTarget = nullptr;
  EndCallback m_endFn = nullptr;
  std::string m_description;
  std::unique_ptr<ShareManager> m_shareManager;
  HeroCardIcon* m_shareCard = nullptr;
  bool m_noShare;
  CAction* m_light = nullptr;
  CAction* m_border = nullptr;
  HeroCardIcon* m_card = nullptr;
  StringItem* m_brief = nullptr;
  CProject* m_recruit = nullptr;
  CProject* m_character = nullptr;
  bool m_ended = false;
};

}  // namespace zelframe
