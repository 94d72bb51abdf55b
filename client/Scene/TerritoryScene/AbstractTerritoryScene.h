// Base of the territory screens: the three ingot offers (extra tax
// collections, forage, military orders) with their answers.
#pragma once
#include "client/Scene/MainScene/SceneBase.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CProject;

class AbstractTerritoryScene : public SceneBase {
 public:
  // The offer shown last.
  enum DialogKind { kOfferForage = 0, kOfferPayTaxes = 1, kOfferMilitary = 2 };
  // Goods of the two shop purchases.
  static const int kForageGoodsId = 70003;
  static const int kMilitaryGoodsId = 70004;

  AbstractTerritoryScene();
  ~AbstractTerritoryScene() override;

  virtual void initUI() = 0;
  virtual void showBuyPayTaxesMsgBox();
  virtual void showBuyForageMsgBox();
  virtual void showBuyMilitaryMsgBox();
  virtual void itemLogicForPayTaxes(Component* item, Component* sender);
  virtual void itemLogicForBuyForage(Component* item, Component* sender);
  virtual void itemActionForBuyMilitary(Component* item, Component* sender);

  bool itemAction(Component* item, Component* sender) override;
  void showNotify() override;
  void hideNotify() override;

  // The military orders one match of an enemy territory costs (global 174),
  // which the server charges.
  static int matchOrders();

  int dialogKind() const { return m_dialogKind; }
  CProject* commonProject() const { return m_commonProject; }

 protected:
  // First: what the screens of the family register goes after them.
  ScreenKit m_kit;
  CProject* m_commonProject = nullptr;
  int m_dialogKind = kOfferForage;

 private:
  void showOffer(int kind);
  void answerOffer(int kind, Component* item, Component* sender);
};

}  // namespace zelframe
