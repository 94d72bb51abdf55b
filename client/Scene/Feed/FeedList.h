// The battle feed's list: one row per fight of the data centre's feed,
// laid out from the hidden template window on the ladder's package.
#pragma once
#include "ZEL_Framework/framework/item/widget/List.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class StudioWindow;

class FeedList : public List {
 public:
  static constexpr int kFeedScene = 7;

  FeedList();
  ~FeedList() override;

  void updateList();
  void clearList();
  StudioWindow* getTemplate() const { return m_template; }

 private:
  ScreenKit m_kit;  // first: it goes last
  StudioWindow* m_template = nullptr;
};

}  // namespace zelframe
