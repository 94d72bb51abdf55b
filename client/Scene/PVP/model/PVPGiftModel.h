// The ladder's period rewards and its exchange goods as the rewards screen
// shows them. Both lists hold records by value; screens keep copies, since
// the next reply rebuilds the lists.
#pragma once
#include <string>
#include <vector>

#include "ZEL_Framework/framework/script/toluaref.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/ModelManager/Model.h"

namespace zelframe {

// Goods types of the records (iType).
enum E_PVP_GIFT_TYPE {
  E_PVP_GIFT_HERO = 0,
  E_PVP_GIFT_SOUL = 1,
  E_PVP_GIFT_EQUIP = 2,
  E_PVP_GIFT_SKILL = 3,
  E_PVP_GIFT_ITEM = 4,
  E_PVP_GIFT_CURRENCY = 5,
};

// The currency of the ladder's exchange.
const int E_CURRENCY_TYPE_PRESTIGE = 6;

// One exchange goods or period reward. A script's box of one of the
// model's goes invalid when the next reward reply rebuilds the list.
struct PVPGiftPara : zelscript::TrackedRecord {
  GameSvrClientProto::TShopGoodsInfo shopItemsInfo;  // exchange goods only
  int iGoods = 0;
  std::string sName;  // GBK
  std::string sDesc;  // GBK
  int iMallID = 0;
  int iconID = 0;
  int currencyIconID = 0;
  int iPrice = 0;
  int quality = 0;
  int iNum = 0;
  int iType = 0;
  int iCurryType = 0;
  int iTimeStamp = 0;  // a period reward's period; 0 when nothing can be received

  void updateData(const GameSvrClientProto::TShopGoodsInfo& info) { shopItemsInfo = info; }
};

class PVPGiftModel final : public Model {
 public:
  PVPGiftModel() = default;
  ~PVPGiftModel() = default;
  PVPGiftModel(const PVPGiftModel&) = delete;
  PVPGiftModel& operator=(const PVPGiftModel&) = delete;

  // The registry's reward model, or null.
  static PVPGiftModel* sharedModel();

  void updateSelf(void* param) override;
  // Appends records built from the data centre's ladder reward source.
  void* convertWyz2UiData(void* param) override;

  // Rebuilds each list given non-empty; an absent or empty one stays.
  void updatePVPReward(const std::vector<GameSvrClientProto::TShopGoodsInfo>* goods,
                       const std::vector<GameSvrClientProto::TMiniPVPPeriodReward>* rewards);
  std::vector<PVPGiftPara>& getPVPGiftParaList() { return m_goods; }
  std::vector<PVPGiftPara>& getPVPPeriodRewardParaList() { return m_rewards; }
  // The first exchange goods of that mall id, or null.
  PVPGiftPara* getGoodParaByMallID(int mallId);
  // Icon, quality and (withName) name of a goods from the tables.
  static void searchGiftDataByPara(PVPGiftPara* record, int type, int id, bool withName);
  static void searchRewardByPara(PVPGiftPara*, GameSvrClientProto::TShopGoodsInfo*) {}

 private:
  // `withRecord`: the entries carry the whole goods record (a reply's keep
  // the default one).
  void appendGoods(const std::vector<GameSvrClientProto::TShopGoodsInfo>& goods, bool withRecord);
  void appendRewards(const std::vector<GameSvrClientProto::TMiniPVPPeriodReward>& rewards);

  std::vector<PVPGiftPara> m_goods;
  std::vector<PVPGiftPara> m_rewards;
};

}  // namespace zelframe
