// The activity list dialog over the main screen: one expandable row an
// activity of the login reply, highest weight first, whose jump button
// opens the shop, the store or a web page.
#pragma once
#include <vector>

#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "client/Scene/Activity/ActivityInfo.h"
#include "client/Scene/Activity/ActivityListItem.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class List;

class ActivityList : public StudioDialog, public TabbedPage {
 public:
  static constexpr const char* kPackage = "Activity.pakx";
  static constexpr int kScene = 0;
  static constexpr int kListLayer = 0, kListItem = 0;
  static constexpr int kCloseLayer = 1, kCloseItem = 0;
  static constexpr int kBackKey = 4;
  static constexpr int kNoChoice = -1;
  static constexpr const char* kShownMilestone = "activity-list-shown";
  // Closed by its close button or the back key: the main city shows again.
  static constexpr const char* kClosedMilestone = "activity-list-closed";

  // `closeOnJump`: a jump that went through closes the dialog. Without it
  // the dialog has no scene, list or close handler.
  explicit ActivityList(bool closeOnJump);
  ~ActivityList() override;

  // TabbedPage: non-zero scrolls the list to its top.
  void initDisplay(int scrollToTop) override;
  void show(Component* parent) override;

  void setListItemData(const std::vector<ActivityInfo>& records);
  void setItemData(unsigned index, const ActivityInfo& record);
  bool onJumpCallback(eActivityListItemEvent event, int tag);
  bool onClosedCallback(ZelNode* sender, ZelNode* data);
  void clearList();

  // The scroll offset kept over a relayout: within 0..content - view.
  static int clampScrollOffset(int offset, int contentHeight, int viewHeight);
  // Opens what a jump of that type names; 1 when it went through.
  static int jumpTo(const ActivityInfo& record);

  List* getList() const { return m_list; }
  ActivityListItem* getRow(size_t i) const;
  size_t rowCount() const;

 private:
  void relayout(eActivityListItemEvent event, int tag);

  ScreenKit m_kit;  // first: it goes last
  List* m_list = nullptr;
  bool m_closeOnJump;
};

}  // namespace zelframe
