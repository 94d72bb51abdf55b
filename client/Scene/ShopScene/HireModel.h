// Hiring below its screen: one display record a hire kind, with the free
// hire's countdown kept locally between server updates, and the controller
// of the hire list and of a hire.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "ZEL_Framework/framework/script/toluaref.h"
#include "client/Scene/ModelManager/Model.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

// Hire kinds by mall id.
enum { E_SHOP_GAINSAGE_TYPE_COPPER = 1, E_SHOP_GAINSAGE_TYPE_SILVER = 2, E_SHOP_GAINSAGE_TYPE_GOLD = 3 };

// Rebuilt on every full list: a script's box of a freed one goes invalid.
struct HireParam : zelscript::TrackedRecord {
  ShopSvrClientProto::TShopGainSageInfo tShopGainSageInfo;
  std::vector<int> vecGainedHeroIds;
  bool updateFlag = true;
  uint64_t startTime = 0;
  uint64_t timeSaved = 0;

  void updatBase(const ShopSvrClientProto::TShopGainSageInfo& info);
  bool hasFreeOppotunities() const;
  bool hasTime() const;
};

struct HireParamFinder {
  int mallId;
  bool operator()(const HireParam& p) const { return p.tShopGainSageInfo.iMallID == mallId; }
};

class HireModel final : public Model {
 public:
  // The model's notice of a countdown tick.
  static constexpr int kNotifyTick = 1;

  HireModel();
  ~HireModel();
  HireModel(const HireModel&) = delete;
  HireModel& operator=(const HireModel&) = delete;

  static HireModel* sharedModel();

  void updateSelf(void* param) override;
  void* convertWyz2UiData(void* param) override;
  std::vector<HireParam>* getHireParamList() { return &m_list; }
  HireParam* getHireParma(int mallId);
  // Some kind has free hires left and no countdown running.
  bool hasFreeRecruitWaiting() const;
  // How many of the gained heroes the hiring tab shows.
  int getShowHeroNum() const { return m_showHeroNum; }
  void hireCheckSchedule(float dt);

 private:
  int m_showHeroNum = 0;
  std::vector<HireParam> m_list;
};

class HireController : public KitListener {
 public:
  using NetMsgNotify = std::function<void(std::vector<GameSvrClientProto::TGameHeroInfo>&,
                                          std::vector<GameSvrClientProto::TUserHeroSoul>&)>;

  HireController();
  ~HireController() override;
  HireController(const HireController&) = delete;
  HireController& operator=(const HireController&) = delete;

  static void requetShopGainSageList(int type, bool busy);
  static void requetShopGainSageDo(int mallId);
  void setNetMsgNotify(NetMsgNotify notify) { m_notify = std::move(notify); }

  void parseShopGainSageList(const ShopSvrClientProto::TShopGainSageListRsp* rsp);
  void parseShopGainSageDo(const ShopSvrClientProto::TShopGainSageDoRsp* rsp);

 private:
  ScreenKit m_kit;  // first: it goes last
  NetMsgNotify m_notify;
};

}  // namespace zelframe
