// The equipment requests: upgrading a piece (msg::EquipUpgrade), evolving it with
// materials (msg::EquipEvolution), composing a piece from fragments (msg::EquipDebrisCompose) and selling
// pieces (msg::EquipSell). Each screen that sends one owns its controller; the
// replies update the data centre, whose notices reach the models.
#pragma once
#include <string>
#include <vector>

#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

struct _TEquipmentPara;

class EquipControler : public KitListener, public Observable {
 public:
  EquipControler();
  ~EquipControler() override;
  EquipControler(const EquipControler&) = delete;
  EquipControler& operator=(const EquipControler&) = delete;

  // For the equipment model's upgrade target.
  void sendEquipUpLevelReq(int count);
  void sendEquipEvolutionReq(int dstId, std::vector<int>& materialIds);
  void sendEquipDebirsComposeReq(int debrisId);
  static _TEquipmentPara* getEquipData(int iID);

 private:
  static void parseEquipUpLevelRep(const GameSvrClientProto::TEquipUpLevelRsp* rsp);
  static void parseEquipEvolutionRep(const GameSvrClientProto::TEquipEvolutionRsp* rsp);
  static void parseEquipDebrisComposeRsp(const GameSvrClientProto::TEquipDebrisComposeRsp* rsp);

 private:
  ScreenKit m_kit;  // first: it goes last
};

class EquipSellControler : public KitListener, public Observable {
 public:
  // The sale reply's currency types.
  static constexpr int kCurrencySilver = 1;
  static constexpr int kCurrencyIngot = 2;

  EquipSellControler();
  ~EquipSellControler() override;
  EquipSellControler(const EquipSellControler&) = delete;
  EquipSellControler& operator=(const EquipSellControler&) = delete;

  void sendShopEquipSellReq(std::vector<int>& ids);
  // The name (GBK) of a currency the sale pays in.
  static std::string currencyName(int type);

 private:
  static void parseShopEquipSellRsp(const ShopSvrClientProto::TShopEquipSellRsp* rsp);

 private:
  ScreenKit m_kit;  // first: it goes last
};

}  // namespace zelframe
