// The network side of the player's items: the configuration list, using an
// item and a container's contents. Its class functions are the one reward
// path: a server reward bag becomes goods display records (and, when asked,
// the player's data), and what was obtained is shown.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Scene/ShopScene/model/ShopRecords.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CProject;
class PropsList;

class PropsListController : public KitComponent<Component> {
 public:
  // Requester kinds of the contents request (tag 3 of its reply).
  static constexpr int kDetailForItems = 0;
  static constexpr int kDetailForInbox = 1;
  // Error row whose text names a missing key item.
  static constexpr int kKeyMissingError = 102;

  explicit PropsListController(PropsList* list);
  ~PropsListController() override;
  PropsListController(const PropsListController&) = delete;
  PropsListController& operator=(const PropsListController&) = delete;

  void requestItemList();
  void requestItemUsed(int itemId);
  void requestItemShowDetail(int itemId);

  void handleItemList(const GameSvrClientProto::TGetItemBriefInfoListRsp* rsp);
  bool onDetail(const ShopSvrClientProto::TShopWhGoodsDetailRsp* rsp);
  void handleItemUsed(const ShopSvrClientProto::TShopWhGoodsUseRsp* rsp);
  void handleItemShowDetail(const ShopSvrClientProto::TShopWhGoodsDetailRsp* rsp);
  void onAniPlayEnd(Component* layer, void* data);

  // The reward path.
  static void handleItemUsedDropBox(std::vector<TShopParaDetail>& out,
                                    const GameSvrClientProto::TRewardBag& bag, bool apply);
  static void handleCurrency(std::vector<TShopParaDetail>& out, const std::map<int, int>& currencies,
                             bool apply);
  static void handleItems(std::vector<TShopParaDetail>& out,
                          const std::vector<GameSvrClientProto::TUserItemInfo>& items, bool apply);
  static void handleEquipment(std::vector<TShopParaDetail>& out,
                              const std::vector<GameSvrClientProto::TEquipmentInfo>& equipment, bool apply);
  static void handleHeroInfo(std::vector<TShopParaDetail>& out,
                             const std::vector<GameSvrClientProto::TGameHeroInfo>& heroes, bool apply);
  static void handleSkill(std::vector<TShopParaDetail>& out,
                          const std::vector<GameSvrClientProto::TGameSkill>& skills, bool apply);
  static void handleSoul(std::vector<TShopParaDetail>& out,
                         const std::vector<GameSvrClientProto::TUserHeroSoul>& souls, bool apply);
  static void handleEquipDebris(std::vector<TShopParaDetail>& out,
                                const std::vector<GameSvrClientProto::TUserEquipDebris>& fragments,
                                bool apply);
  // A toast naming every good, or (asList) the list presentation.
  static void showTips(std::vector<TShopParaDetail>& goods, bool asList);
  // One currency toast for a sum of forage, orders or race tickets; the
  // use-result dialog otherwise.
  static void showItemList(const std::vector<TShopParaDetail>& goods);
  static void handleItemUsedRename();
  // The toast text of showTips, in GBK: the goods gained after "获得", those
  // lost (a negative count) after "失去", each named with its amount; empty
  // for no goods.
  static std::string tipsText(const std::vector<TShopParaDetail>& goods);

  Component* getAnimationLayer() const { return m_layer; }
  const std::vector<TShopParaDetail>& getPendingGoods() const { return m_pending; }

 private:
  // True when the combiner runs on the layer (its package reference then
  // goes when it ends).
  bool playOpening(CProject* store, int combiner, const std::vector<TShopParaDetail>& goods, bool asList);
  void refreshList(bool top);

  ScreenKit m_kit;  // first: it goes last
  std::vector<TShopParaDetail> m_pending;
  bool m_showAsList = true;
  Component* m_layer = nullptr;
  Component* m_holder = nullptr;  // the animation's, on the layer
  PropsList* m_list;
  // "Store.pakx" references held by running opening animations.
  int m_animationPackages = 0;

 private:
};

}  // namespace zelframe
