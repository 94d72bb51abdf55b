#include "client/Scene/GroupScene/GroupController.h"
#include "client/Protocol/Messages.h"

#include <map>

#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Equipment/EquipModel.h"
#include "client/Scene/GroupScene/GroupModel.h"
#include "client/Scene/Skill/SkillModel.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Setting.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

namespace {

namespace gs = GameSvrClientProto;
const char* const kUpgradedSound = "Effect/zhuangbeishengji.ogg";

}  // namespace

GroupController::GroupController(GroupControllerScreen* scene) : KitListener(m_kit), m_scene(scene) {
  m_kit.onReply<msg::EquipUpgrade>(this, &GroupController::parseEquipUpLevelRep);
  m_kit.onReply<msg::UpdateBattle>(this, &GroupController::parseUpdateBattle);
}

GroupController::~GroupController() {}

void GroupController::sendUpdateBattle(std::vector<gs::TUserBattle>& entries) {
  MsgEncoder e;
  e.encodeUpdateBattle(entries);
  ScreenKit::send<msg::UpdateBattle>(e, ScreenKit::Wait::Show);
}

void GroupController::sendEquipUpLevelReq() {
  std::map<int, int> levels;
  GroupModel* model = GroupModel::sharedModel();
  if (GroupItemModel* cur = model ? model->getCurGroupItemModel() : nullptr) {
    for (_TEquipmentPara* piece : {cur->weaponInfo, cur->armorInfo, cur->specialInfo})
      if (piece) levels[piece->iID] = kUpLevelAsMuchAsPossible;
  }
  MsgEncoder e;
  e.encodeEquipUpLevelMsg(levels);
  ScreenKit::send<msg::EquipUpgrade>(e, ScreenKit::Wait::Show);
}

void GroupController::parseUpdateBattle(const gs::TUpdateBattleRsp* rsp) {
  WaitingAnimation::notifyDispose();
  if (!rsp) return;
  if (rsp->iReturn != 0) {
    screenkit::toastGbk("errorCode:" + std::to_string(rsp->iReturn));
    return;
  }
  if (GuideCenter* guide = GuideCenter::existingInstance()) guide->onGroupUpdated();
  if (m_scene) m_scene->removeAllObservers();
  DataCenter* dc = DataCenter::sharedDataCenter();
  dc->updateGroupInfo(rsp->vecUserBattle);
  if (!rsp->vecEquipmentInfo.empty()) dc->equipDataSource.updateData(rsp->vecEquipmentInfo, true, nullptr);
  if (!rsp->vecGameSkill.empty()) dc->skillDataSource.updateData(rsp->vecGameSkill, true, nullptr);
  if (!rsp->vecGameHerosInfo.empty()) dc->heroDataSource.updateData(rsp->vecGameHerosInfo);
  if (m_scene) m_scene->dispose();
  zelReachMilestone("formation-saved");
}

void GroupController::parseEquipUpLevelRep(const gs::TEquipUpLevelRsp* rsp) {
  WaitingAnimation::notifyDispose();
  if (!rsp) return;
  if (rsp->iReturn != 0) {
    const GameDBConfigProto::TErrorInfo* row = DBSearcher::sharedInstance()->searchError(rsp->iReturn);
    std::string text = row ? row->sErrorDesc : screenkit::gbk("错误码：") + std::to_string(rsp->iReturn);
    screenkit::toastGbk(text);
    return;
  }
  DataCenter* dc = DataCenter::sharedDataCenter();
  dc->mainCityDataSource.getData().iSilverBalance = rsp->iSilverBalance;
  dc->mainCityDataSource.notifyObservers(nullptr);
  if (!rsp->vecEquipmentInfo.empty()) dc->equipDataSource.updateData(rsp->vecEquipmentInfo, true, nullptr);
  if (m_scene) m_scene->showUpgradeAnimation();
  PLAY_EFFECT(kUpgradedSound);
}

}  // namespace zelframe
