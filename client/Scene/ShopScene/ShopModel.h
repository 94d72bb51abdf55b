// The shop's display model: the goods and VIP gifts as display records with
// their owned counts, copies of the balances the shop screens show, and the
// time stamp every sale countdown runs against.
#pragma once
#include <cstdint>
#include <set>
#include <unordered_map>
#include <vector>

#include "client/Scene/ModelManager/Model.h"
#include "client/Scene/ShopScene/model/ShopRecords.h"

namespace zelframe {

class ShopModel final : public Model {
 public:
  // A VIP gift's owned count after its purchase (the gift's record, a
  // default one for a gift not held).
  struct VipOwned {
    static constexpr int kId = 0;
    using Data = TShopPara;
  };

  ShopModel();
  ~ShopModel();
  ShopModel(const ShopModel&) = delete;
  ShopModel& operator=(const ShopModel&) = delete;

  // The registry's shop model, or null.
  static ShopModel* sharedModel();

  void updateSelf(void* param) override;
  void* convertWyz2UiData(void* param) override;

  static void searchShopPataInfo(TShopPara* para, GameSvrClientProto::TShopGoodsInfo* info);
  static void searchShopPataDetailInfo(TShopParaDetail* detail, ShopSvrClientProto::TGoodsBriefInfo* info);

  std::vector<TShopPara>& getShopGoodsData() { return m_goods; }
  std::vector<TShopPara>& getShopVipGiftsData() { return m_vipGifts; }
  // Pointers stay valid until the next conversion.
  TShopPara* getGoodParaByMallID(int mallId);
  TShopPara* getVipParaByMallID(int mallId);
  TShopPara* getVipGiftByLevel(int level);
  // 1 for a VIP gift of a level above 0.
  int checkIsVipGoodsByMallId(int mallId);
  void updateBuyVipItemEnd(int mallId, int count);

  // Seconds a good stays on sale from now; only for limited goods.
  int secondsLeft(const TShopPara& para, uint64_t nowSeconds) const;
  bool isOnSale(const TShopPara& para, uint64_t nowSeconds) const;

  int getVipLevel() const { return m_vipLevel; }
  int getVipProgress() const { return m_vipProgress; }
  uint64_t getTimeStamp() const { return m_timeStamp; }
  void setTimeStamp(uint64_t t) { m_timeStamp = t; }
  int getIngotLeftAmount() const { return m_ingots; }
  void setIngotLeftAmount(int v) { m_ingots = v; }
  int getSilverBalance() const { return m_silver; }
  void setSilverBalance(int v) { m_silver = v; }
  int getMilitaryOrders() const { return m_orders; }
  void setMilitaryOrders(int v) { m_orders = v; }
  int getMaxMilitaryOrders() const { return m_maxOrders; }
  void setMaxMilitaryOrders(int v) { m_maxOrders = v; }
  int getForage() const { return m_forage; }
  void setForage(int v) { m_forage = v; }
  int getMaxForage() const { return m_maxForage; }
  void setMaxForage(int v) { m_maxForage = v; }

 private:
  // The player's holdings per table id, counted once per kind on first ask.
  class OwnedCounts {
   public:
    int of(int kind, int id);

   private:
    std::set<int> m_counted;
    std::unordered_map<int, int> m_heroes, m_souls, m_equips, m_skills;
  };
  static void fillGoodLooks(TShopPara* para, GameSvrClientProto::TShopGoodsInfo* info, OwnedCounts& owned);
  void convertList(const std::vector<GameSvrClientProto::TShopGoodsInfo>& from, std::vector<TShopPara>& to);

  std::vector<TShopPara> m_goods;
  std::vector<TShopPara> m_vipGifts;
  int m_vipLevel = 0;
  int m_vipProgress = 0;
  uint64_t m_timeStamp = 0;
  int m_ingots = 0;
  int m_silver = 0;
  int m_orders = 0;
  int m_maxOrders = 0;
  int m_forage = 0;
  int m_maxForage = 0;
};

}  // namespace zelframe
