// The gift packs as the gift-bag dialog and the main city's button show
// them: three lists (login, sign-in, level packs) in key order, each pack
// with up to three display records of its contents, and whether any pack
// can be claimed now. Follows the data centre's gift-bag source.
#pragma once
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/DataCenter/DataSources.h"
#include "client/Scene/ModelManager/Model.h"
#include "client/Scene/ShopScene/model/ShopRecords.h"

namespace zelframe {

struct GiftBagListRewardData {
  int iType = 0;    // series: 1 login, 2 sign-in, 3 level
  int iKey = 0;     // the count or level the pack needs
  int iStatus = 0;  // 0: not claimed
  std::vector<TShopParaDetail> vDetails;
  GameSvrClientProto::TRewardBag stRewardBag;
};

class GiftBagModel final : public Model {
 public:
  // Notice ids: the whole state, one pack claimed.
  static constexpr int kNotifyRebuild = 0, kNotifyClaimed = GiftPackClaimed::kId;
  static constexpr int kVipSignKey = 100;
  static constexpr size_t kMaxDetails = 3;

  GiftBagModel();
  ~GiftBagModel();
  GiftBagModel(const GiftBagModel&) = delete;
  GiftBagModel& operator=(const GiftBagModel&) = delete;

  // The registry's gift-bag model, or null.
  static GiftBagModel* sharedModel();

  void updateSelf(void* param) override;
  void* convertWyz2UiData(void* param) override;
  void updateGetRewardRsp(void* param);

  static void rewardBagToVShopParaDetail(GiftBagListRewardData& record,
                                         const GameSvrClientProto::TRewardBag& bag);
  static bool checkVecGiftBagAllReceived(const std::vector<GiftBagListRewardData>& list);
  static bool checkVecGiftBagIfCanReceive(const std::vector<GiftBagListRewardData>& list, int count,
                                          bool vip);
  static bool isVipSignMapKey(int key) { return key >= kVipSignKey; }
  static bool isVipUser();
  static int getUserLevel();
  bool checkIfCanReceive() const;
  static int findByHeroId(const std::vector<GameSvrClientProto::TGameHeroInfo>& heroes, int heroId);
  static int findBySoulId(const std::vector<GameSvrClientProto::TUserHeroSoul>& souls, int soulId);

  const std::vector<GiftBagListRewardData>& getLoginList() const { return m_login; }
  const std::vector<GiftBagListRewardData>& getSignList() const { return m_sign; }
  const std::vector<GiftBagListRewardData>& getLevelList() const { return m_level; }
  int getLoginCount() const { return m_loginCount; }
  int getSignCount() const { return m_signCount; }

 private:
  std::vector<GiftBagListRewardData>* listOf(int series);

  std::vector<GiftBagListRewardData> m_login, m_sign, m_level;
  int m_signCount = 0;
  int m_loginCount = 0;
  int m_param3 = 0;
  bool m_param4 = true;
};

}  // namespace zelframe
