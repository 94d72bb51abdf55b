#include "client/Scene/PVP/PVPMeStage.h"

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/PVP/LadderUi.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/ComponentUtil.h"

namespace zelframe {

namespace {
const int kColourRows[] = {0, 1, 5, 6, 7, 8};
const float kOwnTouchShare = 0.8f;

int attemptsLeft() {
  ModelManager* mm = ModelManager::existingInstance();
  auto* times = mm ? dynamic_cast<PvpChallengeTimes*>(mm->getModel(kModelPvp)) : nullptr;
  return times ? times->getChallengeTime() : 0;
}
}  // namespace

PVPMeStage::PVPMeStage(const _TPVPPara* record, int side, StudioWindow* parent)
    : m_side(side), m_parent(parent) {
  if (record) m_record.reset(new _TPVPPara(*record));
}

PVPMeStage::~PVPMeStage() {
  leavePage();
  delete m_menu;
  removeAll();
}

void PVPMeStage::leavePage() {
  if (m_menu && m_parent) m_parent->remove(m_menu);
  m_parent = nullptr;
}

void PVPMeStage::own(Component* c) {
  if (!c) return;
  append(c);
  addToRecycleList(c);
}

void PVPMeStage::init() {
  if (CProject* p = m_kit.loadPackage(ladderui::kPvpPackage)) setProject(p);
  loadMapScene(opponent() ? kOpponentScene : kOwnScene);
  const int w = getWidth();
  if (opponent())
    setPadding(0, -(w / 2), 0, 0);
  else
    setPadding(-static_cast<int>(w * kOwnTouchShare), 0, 0, 0);
  CProject* project = getProject();
  for (int row : kColourRows) m_colours[row] = ladderui::colour(project, row);

  if (!m_record) {
    CSprite* nobody = packageSprite(project, kNobodyHeadSprite);
    m_head =
        m_heads.createOpponentNobodyHead(nobody ? dynamic_cast<CAction*>(nobody->GetAction(0)) : nullptr);
  } else if (opponent()) {
    m_head = m_heads.updateOpponentLeaderHead(m_record->iIcon);
  } else {
    m_head = m_heads.createMeLeaderHead(m_record->iIcon);
  }
  if (m_head) {
    m_head->setPosition(0, 0);
    m_head->setFocusable(false);
    own(m_head);
  }
  if (!m_record) return;
  if (opponent()) {
    const orect a = screenkit::layoutRect(this, kHeadClickItem);
    m_headArea = new Component();
    m_headArea->initBound(a.iax, a.iay, a.getw(), a.geth());
    m_headArea->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&PVPMeStage::onHead));
    own(m_headArea);
  }
  const orect bg = screenkit::layoutRect(this, opponent() ? kOppBackgroundItem : kOwnBackgroundItem);
  if ((m_background = ladderui::copySpriteAction(
           project, opponent() ? kOppBackgroundSprite : kOwnBackgroundSprite, 0))) {
    m_background->setPosition(bg.iax, bg.iay);
    m_background->setFocusable(false);
    own(m_background);
  }
  if (opponent())
    initStageTiaoZhanBtn(m_record->pvpState);
  else
    updateChallengeTimes(attemptsLeft());
  setFightPower(m_record->iFightPower);
}

void PVPMeStage::initStageTiaoZhanBtn(int matchType) {
  int sprite = -1;
  if (matchType == E_PVP_RANK_MATCH_TYPE_FIXED) sprite = kLookSprite;
  if (matchType == E_PVP_RANK_MATCH_TYPE_ENEMY || matchType == E_PVP_RANK_MATCH_TYPE_COMMON)
    sprite = kChallengeSprite;
  removeAndDelete(this, m_button);
  if (sprite < 0) return;
  if (CSprite* from = packageSprite(getProject(), sprite)) {
    m_button = new CSprite(getProject());
    m_button->CopyFrom(from);
    const orect r = screenkit::layoutRect(this, kButtonItem);
    m_button->setPosition(r.iax, r.iay);
    m_button->setShowPriority(kButtonPriority);
    m_button->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&PVPMeStage::onButton));
    append(m_button);
  }
}

bool PVPMeStage::onButton(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (m_stageEvent) m_stageEvent(this);
  return true;
}

void PVPMeStage::updateChallengeTimes(int n) {
  removeAndDelete(this, m_counterLabel);
  removeAndDelete(this, m_counter);
  const orect r = screenkit::layoutRect(this, kCounterItem);
  m_counterLabel = ladderui::lineText(screenkit::gbk("剩余挑战:"), r, m_colours[kCounterColour]);
  const int labelWidth =
      StringItem::getGBKStringWidth(m_counterLabel->getString(), static_cast<unsigned>(r.geth()));
  m_counterLabel->setWidth(labelWidth);
  append(m_counterLabel);
  const std::string count = std::to_string(n) + screenkit::gbk("次");
  const int countWidth = StringItem::getGBKStringWidth(count.c_str(), static_cast<unsigned>(r.geth()));
  m_counter =
      ladderui::lineText(count, orect(r.iax + labelWidth, r.iay, r.iax + labelWidth + countWidth, r.iby),
                         m_colours[n < 1 ? kNoAttemptsColour : kCounterColour]);
  append(m_counter);
}

void PVPMeStage::setFightPower(int n) {
  removeAndDelete(this, m_power);
  m_power = ladderui::lineText(std::to_string(n),
                               screenkit::layoutRect(this, opponent() ? kOppPowerItem : kOwnPowerItem),
                               m_colours[kPowerColour]);
  append(m_power);
}

bool PVPMeStage::onHead(ZelNode*, ZelNode*) {
  if (!m_record || !m_parent) return true;
  if (m_clickMenu) m_clickMenu(this, true);
  showPopMenu(!m_menu || m_parent->getComponentIndexOf(m_menu) < 0);
  return true;
}

void PVPMeStage::showPopMenu(bool show) {
  if (!opponent() || !m_record || !m_parent) return;
  if (!m_menu) {
    const bool friendOnly =
        m_record->pvpState == E_PVP_RANK_MATCH_TYPE_FIXED || m_record->iRank > kNoMenuRank;
    m_menu = new StudioWindow();
    m_menu->setProject(getProject());
    m_menu->loadMapScene(friendOnly ? kFriendMenuScene : kLookMenuScene);
    for (int id : {kMenuFirstSprite, kMenuSecondSprite})
      if (CSprite* s = screenkit::sceneSprite(m_menu, id))
        s->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&PVPMeStage::onMenuEntry));
    const orect at = screenkit::layoutRect(m_parent, kParentMenuItem);
    m_menu->setPosition(at.iax, at.iay);
  }
  const bool held = m_parent->getComponentIndexOf(m_menu) >= 0;
  if (show && !held) m_parent->append(m_menu);
  if (!show && held) m_parent->remove(m_menu);
}

void PVPMeStage::closeMenu() { showPopMenu(false); }

bool PVPMeStage::onMenuEntry(ZelNode* sender, ZelNode*) {
  auto* sprite = dynamic_cast<CABase*>(sender);
  if (!sprite || !m_record || !m_menu) return false;
  screenkit::playPress();
  const bool friendOnly = m_menu->getScene() && m_menu->getScene()->GetID() == kFriendMenuScene;
  const bool look = !friendOnly && sprite->GetID() == kMenuFirstSprite;
  if (look) {
    if (m_lookGroup) m_lookGroup(this, *m_record);
  } else if (m_addFriend) {
    m_addFriend(this, m_record->sName);
  }
  if (m_clickMenu) m_clickMenu(this, false);
  closeMenu();
  return true;
}

}  // namespace zelframe
