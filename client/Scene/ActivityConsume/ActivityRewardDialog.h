// What an accumulate reward holds, over "Store.pakx" scene 7: the goods
// list, a close button and a receive button that takes the reward.
#pragma once
#include <functional>
#include <vector>

#include "client/Scene/goods/GiftScenePropsList.h"

namespace zelframe {

class CSprite;
class ZelObject;

typedef void (ZelObject::*SEL_ActivityReceive)(int rewardId);

class ActivityRewardDialog : public GiftScenePropsList {
 public:
  static constexpr int kRewardScene = 7;
  static constexpr int kReceiveSprite = 1;
  static constexpr int kEnabledFrame = 0, kDisabledFrame = 2;
  // The reward id of goods no record holds.
  static constexpr int kNoReward = -1;

  ActivityRewardDialog();
  ~ActivityRewardDialog() override;

  void initDisplay(const std::vector<TShopParaDetail>& goods, int rewardId) override;
  void setReceiveBtnEnable(bool enable);
  void setReceiveCallBack(ZelObject* target, SEL_ActivityReceive callback);
  bool onReceiveCallBack(ZelNode* sender, ZelNode* sub);
  // The receiver is going: nothing calls it any more, and the dialog closes.
  void forgetReceiver();
  // Told once when the dialog is deleted.
  void setGoneHook(std::function<void(ActivityRewardDialog*)> hook) { m_gone = std::move(hook); }

  bool isReceiveEnabled() const { return m_enabled; }
  CSprite* getReceiveButton() const { return m_receive; }
  bool isClosing() const { return m_closing; }

 private:
  void close();

  CSprite* m_receive = nullptr;
  bool m_enabled = false;
  bool m_closing = false;
  ZelObject* m_target = nullptr;
  SEL_ActivityReceive m_callback = nullptr;
  std::function<void(ActivityRewardDialog*)> m_gone;
};

}  // namespace zelframe
