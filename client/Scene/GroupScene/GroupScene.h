// The player's formation screen: the place grid, the current place's card,
// items and destinies, the icon list to choose what goes in, strengthening
// in one step, the screenshot share, and the save when the player leaves.
#pragma once
#include <vector>
#include <memory>

#include "client/Scene/GroupScene/AbstractGroupScene.h"
#include "client/Scene/GroupScene/GroupController.h"
#include "client/Scene/Share/IShareListener.h"

namespace zelframe {

class CABase;
class IconListPanel;
class ShareManager;
class ZCAction;

class GroupScene : public AbstractGroupScene, public GroupControllerScreen, public IShareListener {
 public:
  GroupScene();
  ~GroupScene() override;

  void initUI() override;
  void updateSelf(void* param) override;
  void slotSelected(opoint pos) override;
  bool callBackSlotAction(ZelNode* sender, ZelNode* component) override;
  bool onLongPressed(Component* component, Component* icon) override;
  void dispose() override;

  void removeAllObservers() override;
  void showUpgradeAnimation() override;

  void showListPanel(int kind);
  void disposeListPanel();
  IconListPanel* getListPanel() const { return m_listPanel; }
  GroupController* getController() const { return m_controller; }

  // The share listener's operations.
  void initShareSprite() override;
  void runSnapAnimation(ZCAction* action) override;
  void appendShareWindow() override;
  void removeShareWindow() override;
  StudioWindow* getShareWindow() const { return shareWindow; }
  Component* getShareButton() const { return shareButton; }
  Component* getSnapNode() const { return snapNode; }
  // The screen's share manager, made on first use.
  ShareManager* shareManager();

  bool callBackClose(ZelNode*, ZelNode*);
  bool callBackUpgrade(ZelNode*, ZelNode*);
  bool callBackReplaceHero(ZelNode*, ZelNode*);
  bool callBackHelp(ZelNode*, ZelNode*);
  bool callBackNoInstall(ZelNode*, ZelNode*);

 private:
  void initIconSlots();
  void initDestiny();
  void initSlotPanel();
  void initBtn();

  IconListPanel* m_listPanel = nullptr;
  // Strengthening animations shown on this screen; those still playing
  // when the screen goes go with it, as they would reach it at their end.
  std::vector<Component*> m_upgradeAnimations;
  GroupController* m_controller = nullptr;
  CABase* m_closeButton = nullptr;
  bool m_shareRegistered = false;
  std::unique_ptr<ShareManager> m_shareManager;
};

}  // namespace zelframe
