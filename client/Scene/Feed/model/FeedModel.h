// The feeds' notifications: the ladder feed's arrival and whatever the data
// centre's feed source sends (the territory feed), passed on unchanged.
#pragma once
#include "client/Scene/ModelManager/Model.h"

namespace zelframe {

class FeedModel final : public Model {
 public:
  // PVP_FEED_INFO_UPDATE: the ladder feed arrived (bUpdateAll true).
  static const int PVP_FEED_INFO_UPDATE = 50011;

  FeedModel();
  ~FeedModel();
  FeedModel(const FeedModel&) = delete;
  FeedModel& operator=(const FeedModel&) = delete;

  // The registry's feed model, or null.
  static FeedModel* sharedModel();

  void updateSelf(void* param) override;
  void* convertWyz2UiData(void* data) override { return data; }
};

}  // namespace zelframe
