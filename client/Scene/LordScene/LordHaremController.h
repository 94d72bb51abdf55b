// The harem's three requests (the list 19001, picking or changing the
// beauty 19002, a jewellery gift 19003) and their replies, which go to the
// shared harem model and the data centre; any instance answers alike.
#pragma once
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class LordHaremController : public KitComponent<Component> {
 public:
  // Gifts of a quality above this are precious.
  static constexpr int kPlainQuality = 1;

  LordHaremController();
  ~LordHaremController() override;
  LordHaremController(const LordHaremController&) = delete;
  LordHaremController& operator=(const LordHaremController&) = delete;

  void sendGetHaremInfoReq();
  void sendPickBeautyReq(bool change);
  void sendPresentJewelryReq(std::vector<GameSvrClientProto::TUserItemInfo>& items);
  void onRspError(int code);

  void parseGetHaremInfoRsp(const Harem::TGetHaremsRsp* msg);
  void parsePickBeautyRsp(const Harem::TChangeHaremRsp* msg);
  void parsePresentJewelryRsp(const Harem::TPresentJewelryRsp* msg);

  // Every failure the harem shows goes through here: the text (UTF-8),
  // held 1 s.
  static void showHaremError(const std::string& text);
  // The text shown for a non-zero result: the error-info row's, else
  // "错误码：" and the code (GBK either way).
  static std::string haremErrorText(int code);
  // The held items after a reply's changed counts (0 or less: gone).
  static void mergeItemCounts(std::vector<GameSvrClientProto::TUserItemInfo>& held,
                              const std::vector<GameSvrClientProto::TUserItemInfo>& changed);

 private:
  ScreenKit m_kit;  // first: it goes last
};

}  // namespace zelframe
