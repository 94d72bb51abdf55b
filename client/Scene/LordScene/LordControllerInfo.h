// The lord's wash (18013): by pill, or by ingots after the pay dialogs; the
// reply's lord record goes to the data centre, whose lord source then tells
// the lord model that a wash happened (the panel animates the gains).
#pragma once
#include "ZEL_Framework/framework/item/core/Component.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/GameEnum.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CProject;
class RefreshTimer;
class StudioDialog;

class LordControllerInfo : public KitComponent<Component> {
 public:
  static constexpr const char* kCommonPackage = "CommonScene.pakx";
  static constexpr int kTextTable = 0;
  static constexpr int kNoWashesRow = 0, kShortRow = 5, kPriceRow = 6, kUnknownPriceRow = 11;
  static constexpr int kLordTextTable = 1, kNoWashesLeftRow = 8;
  // Pay-tips dialog types and their map scenes of "CommonScene.pakx".
  static constexpr int kTipsNoWashes = 0, kTipsShort = 1, kTipsPriced = 2, kTipsUnknownPrice = 3;
  static constexpr int kPricedScene = 6, kNoWashesScene = 8, kUnknownPriceScene = 0;
  static constexpr int kResetHour = 0;

  // `lordPackage` holds the confirmation's text; the dialogs go over `parent`.
  LordControllerInfo(CProject* lordPackage, Component* parent);
  ~LordControllerInfo() override;
  LordControllerInfo(const LordControllerInfo&) = delete;
  LordControllerInfo& operator=(const LordControllerInfo&) = delete;

  void requestWashing();
  bool itemAction(Component* source, Component* dialog) override;
  void handleWashing(const GameSvrClientProto::TWashPropRsp* rsp);

  GameSvrClientProto::E_WASH_USEDTYPE washType() const { return m_washType; }
  StudioDialog* lastDialog() const { return m_dialog; }
  RefreshTimer* refreshTimer() const { return m_timer; }

 private:
  void sendWash(GameSvrClientProto::E_WASH_USEDTYPE type);
  void showTips(int row, int type, int price);

  ScreenKit m_kit;  // first: it goes last
  CProject* m_lord;
  Component* m_parent;
  CProject* m_common = nullptr;
  GameSvrClientProto::E_WASH_USEDTYPE m_washType = GameSvrClientProto::E_WASH_CAPS;
  RefreshTimer* m_timer = nullptr;
  StudioDialog* m_dialog = nullptr;  // the last pay dialog shown, for the tests
 private:
};

}  // namespace zelframe
