// The end of a friend fight: on a win the friend's name and the rewards,
// animated, and a share on the Lumo platform; on a loss the silver; replay
// and close.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "client/Scene/FightResult/FightResultModel.h"
#include "client/Scene/FightResult/FightResultScene.h"
#include "client/Scene/FightResult/ResultParts.h"
#include "client/Scene/ModelManager/Model.h"
#include "client/Scene/Share/IShareListener.h"

namespace zelframe {

class ImageNumber;
class ShareManager;
class StringItem;

class FriendFightResultModel : public Model {
 public:
  FriendFightResultModel();
  ~FriendFightResultModel();
  void updateSelf(void*) override {}
  void* convertWyz2UiData(void* data) override;
  const DropPropInfo* getDropProp(int index) const;

  bool win = false;
  std::string friendName;  // GBK
  uint32_t friendUin = 0;
  int currency = 0;
  std::vector<DropPropInfo> drops;
};

class FriendFightResultScene : public AbstractFightResultScene, public IShareListener {
 public:
  static constexpr int kWinScene = 21, kLoseScene = 22, kShareScene = 23, kIconScene = 16;
  static constexpr int kWinReplay = 2, kLoseReplay = 5, kClose = 1;
  static constexpr int kButtonLayer = 1, kShareButton = 3, kShareStandIn = 4;
  static constexpr int kNameItem = 12, kCurrencyItem = 4, kDigitSprite = 18;
  // Rows 2 and 3 of the shared table are the campaign's reward font height
  // and colour: the drops' names take the friend name's colours.
  static constexpr int kTextTable = 6, kNameColourRow = 12, kNameStrokeRow = 13, kDropColourRow = 12,
                       kDropStrokeRow = 13;
  static constexpr int kRewardCombiner = 39, kCurrencyNode = 25;
  static constexpr int kDropNodes[4] = {4, 9, 14, 19};
  static constexpr int kShareLordItem = 1, kShareFriendItem = 3;

  FriendFightResultScene();
  ~FriendFightResultScene() override;

  void initUI() override;
  void callBackShowWinAnimation() override;
  void initShareSprite() override;
  void runSnapAnimation(ZCAction* action) override;
  void appendShareWindow() override;
  void removeShareWindow() override;
  bool callBackNoInstall(ZelNode*, ZelNode*);
  StudioWindow* createDropItem(int index);

  FriendFightResultModel* getModel() { return m_model.get(); }
  Component* getAnimationHolder() const { return m_holder; }
  StudioWindow* getShareWindow() const { return shareWindow; }

 private:
  CSprite* button(int id);

  std::unique_ptr<FriendFightResultModel> m_model;
  StudioWindow* m_template = nullptr;
  Component* m_holder = nullptr;
  fightresult::AnimationParts m_parts;
  std::unique_ptr<ShareManager> m_shareManager;
  StringItem* m_friendText = nullptr;  // on the share window
};

}  // namespace zelframe
