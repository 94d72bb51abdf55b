// The territory feed: the territory fights that concern the player (cities
// taken from others and by others, with the silver and honour involved)
// and the honour earned today by garrisoning friends' cities. It asks the
// server on opening and again after a reconnection.
#pragma once
#include <string>

#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Protocol/TerritoryComm.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/MsgMgr/CommunicationMgr.h"

namespace zelframe {

class CAction;
class FeedControler;
class StringItem;

namespace territoryfeed {
// The row's rich message (GBK) of an entry, "敌军" for an empty name.
std::string messageText(const TerritoryComm::TExpeditionFeedInfo& entry);
// The honour line's rich text (GBK) at the element's colour and size.
std::string honourText(int colour, int size, int honour);
}  // namespace territoryfeed

class TerritoryFeedListItem : public StudioWindow {
 public:
  static constexpr int kRowItem = 14, kIconItem = 15, kMessageItem = 17, kTimeItem = 18;
  static constexpr int kKindSprite = 123, kSplitSprite = 119;

  explicit TerritoryFeedListItem(StudioWindow* templateWindow);
  ~TerritoryFeedListItem() override;

  void initDisplay(TerritoryComm::TExpeditionFeedInfo* entry);
  void setFeedString(CABase* row, CABase* box, const char* text);
  void setFeedItemIcon(CABase* row, CABase* box, TerritoryComm::TExpeditionFeedInfo* entry);
  void initSplitLine(CABase* row);
  void initFeedTime(CABase* row, CABase* box, int time);
  void hideSplitLine();

  StringItem* messageText() const { return m_message; }
  // The rich text the message was given (GBK).
  const std::string& message() const { return m_messageSource; }
  StringItem* timeText() const { return m_time; }
  CAction* splitLine() const { return m_splitLine; }

 private:
  ScreenKit m_kit;
  StudioWindow* m_template;
  StringItem* m_message = nullptr;
  StringItem* m_time = nullptr;
  CAction* m_icon = nullptr;
  CAction* m_splitLine = nullptr;
  std::string m_messageSource;
};

class TerritoryFeedList : public List {
 public:
  static constexpr int kScene = 10;

  TerritoryFeedList();
  ~TerritoryFeedList() override;

  void initDisplay();
  void updateList();
  void clearList();

 private:
  ScreenKit m_kit;  // first: it goes last
  StudioWindow* m_template = nullptr;
};

class TerritoryFeedScene : public StudioDialog, public Observer, public ReconnectionListener {
 public:
  static constexpr int kScene = 10, kCloseSprite = 0, kEmptySprite = 2;
  static constexpr int kHonourItem = 16, kListItem = 19, kEmptyItem = 20, kMaskSprite = 120;
  static constexpr int kMaskX = 11, kMaskDrop = 5;

  TerritoryFeedScene();
  ~TerritoryFeedScene() override;

  void updateSelf(void* param) override;
  bool callBackClose(ZelNode* node, ZelNode* sender);
  void replayStart() override {}
  void replaySuccess() override { m_resend = true; }
  void handle(float dt) override;
  void showNotify() override {}
  void hideNotify() override {}

  void initFeedList();
  void initFeedListMask();
  void setTotalGlory(int honour);

  TerritoryFeedList* list() const { return m_list; }
  StringItem* emptyText() const { return m_emptyText; }
  StringItem* honourLine() const { return m_honourLine; }
  const std::string& honour() const { return m_honourSource; }
  CAction* mask() const { return m_mask; }
  int listsMade() const { return m_listsMade; }

 private:
  ScreenKit m_kit;  // first: it goes last
  FeedControler* m_controller = nullptr;
  TerritoryFeedList* m_list = nullptr;
  StringItem* m_emptyText = nullptr;
  CAction* m_mask = nullptr;
  StringItem* m_honourLine = nullptr;
  bool m_resend = false;
  int m_listsMade = 0;
  std::string m_honourSource;
};

}  // namespace zelframe
