// The native half of the government-affair dispatch, whose screen and rules
// are scripts: four requests (18045 to 18048) and their replies handed
// unread to the component's execute script handler.
#pragma once
#include "ZEL_Framework/framework/item/core/Component.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class AffairController : public KitComponent<Component> {
 public:
  AffairController();
  ~AffairController() override;
  AffairController(const AffairController&) = delete;
  AffairController& operator=(const AffairController&) = delete;

  void requestGetInfo(int value);
  // The show-condition id comes first and travels last.
  void requestSendGeneral(int showConditionId, int generalId, int affairId, int slotId);
  void requestUnlockSlot(int showConditionId, int slotId);
  void requestGetReward(int showConditionId, int generalId, int affairId, int slotId);

  // Offers every message to the component (its pop-ups, then its script
  // handler) before its kit's table, which takes the affair replies the
  // script left.
  bool execute(int msgId, void* msg) override;

 private:
  // An affair reply the script did not take.
  template <typename M>
  void leftByScript();
  ScreenKit m_kit;  // first: it goes last
};

}  // namespace zelframe
