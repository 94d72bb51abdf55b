// Heaven worship's request and reply: the offered heroes go to the server,
// the reward bag comes back through the reward path, the taken heroes leave
// the data centre and the worship animation carries the six icons.
#pragma once
#include <vector>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Scene/ShopScene/model/ShopRecords.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CProject;
class HeavenScene;
class StudioDialog;

class HeavenController : public KitComponent<Component> {
 public:
  static constexpr const char* kLordPackage = "Lord.pakx";
  static constexpr int kAnimationCombiner = 8;
  // The animation tree's nodes that carry the six icons.
  static constexpr int kIconNodes[6] = {19, 25, 31, 37, 43, 49};
  static constexpr int kDialogPriority = 4;
  static constexpr int kDialogLift = 78;

  explicit HeavenController(HeavenScene* scene);
  ~HeavenController() override;
  HeavenController(const HeavenController&) = delete;
  HeavenController& operator=(const HeavenController&) = delete;

  void requestHeaven(std::vector<int>& ids);
  void handleHeaven(const GameSvrClientProto::TOfferingRsp* rsp);
  void onHeavenAnimationBegin(float dt);
  void onHeavenAnimationEnd();

  StudioDialog* animationDialog() const { return m_dialog; }
  const std::vector<TShopParaDetail>& rewards() const { return m_rewards; }
  const std::vector<int>& lastRequest() const { return m_requested; }

 private:
  void showAnimation(Component* const (&carried)[6]);
  void setRootShadow(bool on);

  ScreenKit m_kit;  // first: it goes last
  HeavenScene* m_scene;
  CProject* m_lord = nullptr;
  std::vector<int> m_requested;
  StudioDialog* m_dialog = nullptr;
  bool m_shadowWas = false;
  bool m_shadowOff = false;
  std::vector<TShopParaDetail> m_rewards;

 private:
};

}  // namespace zelframe
