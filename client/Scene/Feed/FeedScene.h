// The ladder's battle feed as a dialog: the player's recent ladder fights
// with their outcome, rank and age, a summary of the attacks he fended off
// today, and a mark on the fights newer than the feed he last closed.
#pragma once
#include <functional>
#include <memory>

#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Scene/AnimationScene/FightEntryAnimation.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CAction;
class FeedList;
class StringItem;

// Who asks the friends service for the feed: the ladder's controller,
// which lies above the feed and fills this in.
class FeedRequester {
 public:
  virtual ~FeedRequester() {}
  virtual void sendGetPVPFeedInfoReq() = 0;
};

class FeedScene : public StudioDialog, public Observer, public ReconnectionListener {
 public:
  static constexpr const char* kPackage = kPvpPackage;
  static constexpr int kFeedScene = 7;
  static constexpr int kCloseSprite = 0, kEmptySprite = 2;
  static constexpr int kListArea = 20, kEmptyText = 21, kSummary = 16, kSummaryIndent = 25;
  static constexpr int kMaskSprite = 46, kMaskX = 11, kMaskDrop = 5;
  static constexpr int kSummaryColour = static_cast<int>(0xffcb4c14u);
  static constexpr int kBackKey = 4;

  using RequesterFactory = std::function<std::unique_ptr<FeedRequester>()>;
  static void setRequesterFactory(RequesterFactory make);

  FeedScene();
  ~FeedScene() override;

  void updateSelf(void* param) override;
  void replayStart() override {}
  void replaySuccess() override;
  void handle(float dt) override;
  void showNotify() override {}
  void hideNotify() override {}
  void dispose() override;

  FeedList* getList() const { return m_list; }
  StringItem* getEmptyText() const { return m_emptyText; }
  StringItem* getSummary() const { return m_summary; }
  CAction* getMask() const { return m_mask; }

 private:
  bool closeAction(ZelNode* sender, ZelNode* other);
  void initFeedList();
  void initFeedBoard();
  void initFeedListMask();
  void request();

  ScreenKit m_kit;  // first: it goes last
  std::unique_ptr<FeedRequester> m_requester;
  FeedList* m_list = nullptr;
  StringItem* m_emptyText = nullptr;
  StringItem* m_summary = nullptr;
  CAction* m_mask = nullptr;
  bool m_refresh = false;
};

}  // namespace zelframe
