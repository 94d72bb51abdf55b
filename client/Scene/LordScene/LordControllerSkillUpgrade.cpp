#include "client/Scene/LordScene/LordControllerSkillUpgrade.h"

#include <string>

#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/ServerResult.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Setting.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

namespace {

namespace gs = GameSvrClientProto;

const float kSkillToastSeconds = 1.0f;
const int kSkillTextColumn = 1;

}  // namespace

namespace lordskill {

Preview previewOf(int skillId, int level, int progress, int offer, int currentPower) {
  Preview p{level, currentPower, progress};
  DBSearcher* db = DBSearcher::sharedInstance();
  GameDBConfigProto::TBossSkillLvl* row = db ? db->searcheBossSkill(skillId, level) : nullptr;
  if (!row || offer < 1) return p;
  int& total = p.progress;
  total += offer;
  while (row && total >= row->iSoulValue) {
    GameDBConfigProto::TBossSkillLvl* next = db->searcheBossSkill(skillId, p.level + 1);
    if (!next) break;
    ++p.level;
    p.power = static_cast<int>(next->fSword);
    total -= row->iSoulValue;
    if (total <= 0) break;
    row = next;
  }
  return p;
}

std::vector<gs::TUserHeroSoul> soulsAfter(const std::vector<gs::TUserHeroSoul>& owned,
                                          const std::vector<gs::TUserHeroSoul>& consumed) {
  std::vector<gs::TUserHeroSoul> kept;
  for (const gs::TUserHeroSoul& s : owned) {
    gs::TUserHeroSoul left = s;
    for (const gs::TUserHeroSoul& c : consumed)
      if (c.iSoulID == s.iSoulID) left.iCount -= c.iCount;
    if (left.iCount > 0) kept.push_back(left);
  }
  return kept;
}

}  // namespace lordskill

LordControllerSkillUpgrade::LordControllerSkillUpgrade(LordSkillUpgradeOwner* page, CProject* lordPackage)
    : KitComponent(m_kit), m_page(page), m_lord(lordPackage) {
  m_kit.onReply<msg::UpgradeLordSkill>(this, &LordControllerSkillUpgrade::handleUpdateSkill);
}

LordControllerSkillUpgrade::~LordControllerSkillUpgrade() {}

void LordControllerSkillUpgrade::requestUpdateSkill(int key, std::vector<gs::TUserHeroSoul>& souls) {
  if (souls.empty()) {
    std::string text;
    TableDataSearcher::searchValue(m_lord, kTextTable, kNoSoulsRow, kSkillTextColumn, DTYPE_STRING, text);
    if (!text.empty()) Toast::show(text, kSkillToastSeconds, 0.0f);
    return;
  }
  MsgEncoder e;
  e.encodeUpgradeLordSkill(key, souls);
  ScreenKit::send<msg::UpgradeLordSkill>(e, ScreenKit::Wait::Show);
}

void LordControllerSkillUpgrade::handleUpdateSkill(const gs::TCustHeroSkillUpLevelRsp* rsp) {
  WaitingAnimation::notifyDispose();
  if (!rsp) return;
  if (rsp->iReturn != 0) {
    if (rsp->iReturn == GameSvrClientProto::E_SVR_RET_USER_INDENTITY_FAIL) {
      MainModel::handleTokenInvalid();
      return;
    }
    screenkit::toastError(rsp->iReturn, screenkit::kUnknownCodeText);
    return;
  }
  if (DataCenter* dc = DataCenter::sharedDataCenter()) {
    dc->lordDataSource.getData().customHeroInfo.mapCustSkill[rsp->stCustSkill.iCustSkillSlot] =
        rsp->stCustSkill;
    dc->lordDataSource.notifyObservers(nullptr);
    const std::vector<gs::TUserHeroSoul> owned = dc->soulDataSource.getData().vecSoul;
    dc->updateSoulInfoList(lordskill::soulsAfter(owned, rsp->vecUserHeroSoul));
  }
  if (m_page) m_page->skillUpgraded(rsp->stCustSkill.iCustSkillSlot);
  PLAY_EFFECT(Yingxiongjinjie_EFFECT);
  zelReachMilestone(lordskill::kUpgradedMilestone);
}

}  // namespace zelframe
