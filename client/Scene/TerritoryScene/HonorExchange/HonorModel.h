// The honour exchange as its dialog shows it: the goods of the current
// list as shop records, what was bought from it, the player's honour, the
// refresh price and time, and when the list goes stale. It follows the
// data centre's honour and territory sources.
#pragma once
#include <cstdint>
#include <vector>

#include "client/Scene/ModelManager/Model.h"
#include "client/Scene/ShopScene/model/ShopRecords.h"

namespace zelframe {

class HonorModel final : public Model {
 public:
  // What the model tells its observers.
  static constexpr int kNotifyList = 1;
  static constexpr int kNotifyHonour = 2;

  // Observes the honour and the territory sources.
  HonorModel();
  ~HonorModel();
  HonorModel(const HonorModel&) = delete;
  HonorModel& operator=(const HonorModel&) = delete;

  // The registry's honour model, or null.
  static HonorModel* sharedModel();

  void updateSelf(void* param) override;
  void* convertWyz2UiData(void* param) override;
  // Icon and quality of a goods by its kind from the tables; a kind
  // without a table, or a missing row, leaves both.
  static void searchShopPataInfo(TShopPara* record, const GameSvrClientProto::TShopGoodsInfo* info);
  // The registry's tick: marks a list stale once its seconds have passed,
  // asking for a new free one.
  void honorCheckTime(float dt);
  bool isBoughtMallID(int mallId) const;

  const std::vector<TShopPara>& goods() const { return m_goods; }
  const std::vector<int>& boughtMallIds() const { return m_boughtMallIds; }
  int expirySeconds() const { return m_expirySeconds; }
  int shopTag4() const { return m_shopTag4; }
  int refreshTomorrow() const { return m_refreshTomorrow; }
  int refreshHour() const { return m_refreshHour; }
  int honour() const { return m_honour; }
  int refreshPrice() const { return m_refreshPrice; }
  int64_t listReceivedAt() const { return m_listReceivedAt; }
  bool listRequested() const { return m_listRequested; }
  void setListRequested(bool requested) { m_listRequested = requested; }
  bool freeRefresh() const { return m_freeRefresh; }
  void setFreeRefresh(bool free) { m_freeRefresh = free; }
  int lastBoughtMallId() const { return m_lastBoughtMallId; }
  void setLastBoughtMallId(int mallId) { m_lastBoughtMallId = mallId; }

 private:
  std::vector<TShopPara> m_goods;
  std::vector<int> m_boughtMallIds;
  int m_expirySeconds = 0;
  int m_shopTag4 = 0;
  int m_refreshTomorrow = 0;
  int m_refreshHour = 0;
  int m_honour = 0;
  int m_refreshPrice = 0;
  int64_t m_listReceivedAt = -1;  // seconds; -1 while no expiry is pending
  bool m_listRequested = true;
  int m_lastBoughtMallId = -1;
  bool m_freeRefresh = true;
};

}  // namespace zelframe
