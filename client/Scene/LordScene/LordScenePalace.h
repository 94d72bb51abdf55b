// The lord page's palace tab: the pick button while no beauty is chosen,
// else the chosen beauty's detail (portrait, intimacy hearts, her words,
// the term left, her buff, giving jewellery and changing her).
#pragma once
#include <string>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/Harem.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/LordScene/LordHaremController.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class BeautyComm;
class CSprite;
class ImageText;
class StringItem;
class StudioDialog;

class LordSceneBeautyDetail : public StudioWindow {
 public:
  static constexpr const char* kPackage = "Lord.pakx";
  static constexpr const char* kCommonPackage = "CommonScene.pakx";
  static constexpr int kScene = 5;
  static constexpr int kGiveSprite = 7, kChangeSprite = 12, kPortraitSprite = 10, kWordsSprite = 1;
  static constexpr int kHeartCount = 5;
  static constexpr int kHeartSprites[kHeartCount] = {6, 5, 4, 3, 2};
  static constexpr int kHeartFull = 0, kHeartHalf = 1, kHeartEmpty = 2;
  static constexpr int kCountdownItem = 7, kTipsItem = 4, kBuffItem = 6;
  static constexpr int kCountdownGlyphs = 28;
  static constexpr int kTextTable = 1, kTextColumn = 1, kTipsRow = 19;
  static constexpr int kCommonTable = 0, kShortRow = 5, kConfirmRow = 24;
  static constexpr int kConfirmTips = 2, kShortTips = 1;
  static constexpr int kConfirmScene = 6, kConfirmButton = 0;
  // Words bubble frames after the five opening ones.
  static constexpr int kOpeningFrames = 5, kGiftFrame = 5, kPreciousFrame = 6, kFullFrame = 7;
  static constexpr float kWordsSeconds = 1.5f;

  static LordSceneBeautyDetail* createByBeautyInfo(const Harem::TBeautyInfo& beauty);
  ~LordSceneBeautyDetail() override;

  void setBeautyInfo(const Harem::TBeautyInfo& beauty);
  void initUI();
  void initHeartIcons();
  void initBeautyWords();
  void initBeautyTips();
  void beautySays(int words);
  static void getStringExpire(std::string& out, unsigned long long seconds);
  void setIntimacyDisplay();
  void setBuffDescDisplay();
  void handle(float dt) override;
  bool itemAction(Component* component, Component* sender) override;
  bool onGiveBtnClick(ZelNode* sender, ZelNode* other);
  bool onChangeBtnClick(ZelNode* sender, ZelNode* other);

  void setController(LordHaremController* control) { m_control = control; }
  // Full hearts from intimacy v, and whether a half one follows.
  static int fullHearts(int intimacy);
  static bool halfHeart(int intimacy);

  CSprite* heart(int i) const { return m_hearts[i]; }
  CSprite* portrait() const { return m_portrait; }
  CSprite* words() const { return m_words; }
  const std::string& countdown() const { return m_countdownText; }
  StringItem* tips() const { return m_tips; }
  BeautyComm* buffDesc() const { return m_buff; }
  StudioDialog* payDialog() const { return m_pay; }

 private:
  LordSceneBeautyDetail();

  ScreenKit m_kit;  // first: it goes last
  CProject* m_common = nullptr;
  ImageText* m_countdown = nullptr;
  CSprite* m_countdownGlyphs = nullptr;
  std::string m_countdownText;
  bool m_refreshSent = false;
  CSprite* m_hearts[kHeartCount] = {};
  CSprite* m_portrait = nullptr;
  CSprite* m_words = nullptr;
  StringItem* m_tips = nullptr;
  BeautyComm* m_buff = nullptr;
  StudioDialog* m_pay = nullptr;
  LordHaremController* m_control = nullptr;
};

class LordScenePalace : public StudioWindow, public Observer, public ReconnectionListener {
 public:
  static constexpr const char* kPackage = "Lord.pakx";
  static constexpr int kScene = 4;
  static constexpr int kPickSprite = 3;

  LordScenePalace();
  ~LordScenePalace() override;

  void lazyInit();
  void showNotify() override;
  void updateSelf(void* param) override;
  void replayStart() override {}
  void replaySuccess() override;
  void showBeautyDetail(const Harem::TBeautyInfo& beauty);
  void showBeautyChoose();
  bool onChooseBeautyClick(ZelNode* sender, ZelNode* other);

  LordHaremController& controller() { return m_control; }
  CSprite* pickButton() const { return m_pick; }
  LordSceneBeautyDetail* detail() const { return m_detail; }

 private:
  void removeDetail();

  ScreenKit m_kit;  // first: it goes last
  CSprite* m_pick = nullptr;
  LordSceneBeautyDetail* m_detail = nullptr;
  LordHaremController m_control;
};

}  // namespace zelframe
