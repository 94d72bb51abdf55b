#include "client/Scene/PVEScene/StageIcon.h"

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "ZEL_Framework/framework/studio/ZCStudioAction.h"
#include "client/Scene/PVEScene/PVEModel.h"

namespace zelframe {
namespace pve {

namespace {

const int kIconBossStage = 2;
const int kIconLayoutLayer = 0;

// A free-standing copy of action `index` of package sprite `sprite`.
CAction* copySpriteAction(CProject* project, int sprite, int index) {
  CSprite* s = project ? dynamic_cast<CSprite*>(project->GetObject(sprite, ATYPE_SPRITE)) : nullptr;
  CAction* source = s ? dynamic_cast<CAction*>(s->GetAction(index)) : nullptr;
  if (!source) return nullptr;
  CAction* copy = new CAction(project);
  copy->CopyFrom(source);
  return copy;
}

CSprite* copySprite(CProject* project, int id) {
  CABase* source = project ? project->GetObject(id, ATYPE_SPRITE) : nullptr;
  if (!source) return nullptr;
  CSprite* copy = new CSprite(project);
  copy->CopyFrom(source);
  return copy;
}

}  // namespace

StageIcon::StageIcon(StageModel* stage, StudioWindow* iconTemplate)
    : m_stage(stage), m_template(iconTemplate) {
  m_project = m_kit.loadPackage(kPackage);
  initUI();
}

StageIcon::~StageIcon() {
  remvoveAllActions();
  removeAll();
  delete m_unlockAnimation;
  delete m_warning;
  delete m_bossSprite;
  delete m_stateSprite;
}

bool StageIcon::isBoss() const {
  return m_stage &&
         (m_stage->commonType == kIconBossStage || m_stage->commonType == StageModel::kSpecialBossStage);
}

void StageIcon::initUI() {
  if (!m_stage) return;
  if (m_stage->isRewardStage()) {
    m_stateSprite = copySprite(m_project, kRewardSprite);
  } else {
    if (m_stage->commonType == StageModel::kWarningStage) {
      m_warning = copySpriteAction(m_project, kStageSprite, kWarningAction);
      if (m_warning) {
        m_warning->setFocusable(false);
        append(m_warning);
        m_warning->StartAnim(true);
      }
    }
    m_stateSprite = copySprite(m_project, kStageSprite);
    if (isBoss()) {
      int spriteId = -1;
      if (TableDataSearcher::searchValue(m_project, kBossTable, kBossKeyColumn, m_stage->id,
                                         kBossSpriteColumn, DTYPE_INT, spriteId))
        m_bossSprite = copySprite(m_project, spriteId);
      if (m_bossSprite) {
        m_bossSprite->setClickAni(false);
        m_bossSprite->setFocusable(false);
        append(m_bossSprite);
      }
      CABase* place = m_template ? m_template->getBaseInLayout(kIconLayoutLayer, kBossStarsElement) : nullptr;
      if (m_stateSprite && place) {
        m_stateSprite->setPosition(place->getX(), place->getY());
        if (m_stateSprite->getWidth() > 0)
          m_bossScale = static_cast<float>(place->getWidth()) / static_cast<float>(m_stateSprite->getWidth());
        m_stateSprite->setScaleCenter(0, 0);
        m_stateSprite->setScale(m_bossScale);
      }
    }
  }
  if (!m_stateSprite) return;
  m_stateSprite->setClickAni(false);
  m_stateSprite->setFocusable(false);
  updateUI();
  append(m_stateSprite);
}

void StageIcon::updateUI() {
  if (!m_stage || !m_stateSprite) return;
  const int stars = m_stage->evaluation < 0 ? 0 : m_stage->evaluation > 3 ? 3 : m_stage->evaluation;
  if (m_stage->isRewardStage()) {
    m_stateSprite->setVisible(!m_stage->isLock);
    if (!m_stage->isLock)
      m_stateSprite->SetSubIndex(m_stage->reward ? kRewardTakenAction : kRewardOpenAction);
    setFocusable(!m_stage->isLock);
    return;
  }
  if (m_stage->isSpecialBossStage()) {
    setVisible(m_stage->chapter_ptr && m_stage->chapter_ptr->isClearance());
    if (m_stage->isLock) {
      m_stateSprite->setVisible(true);
      m_stateSprite->SetSubIndex(kLockedAction);
      return;
    }
    if (m_bossSprite) {
      m_stateSprite->setVisible(false);
      m_bossSprite->SetSubIndex(m_stage->isCD ? kBossOff : kBossOn);
      return;
    }
  }
  m_stateSprite->setVisible(true);
  if (m_stage->isLock) {
    m_stateSprite->SetSubIndex(kLockedAction);
    if (m_bossSprite) m_bossSprite->SetSubIndex(kBossOff);
    return;
  }
  if (m_bossSprite) m_bossSprite->SetSubIndex(kBossOn);
  m_stateSprite->SetSubIndex(kFirstStarAction + stars);
}

void StageIcon::createStageUnlockAnimation() {
  if (!m_stage || !m_stateSprite) return;
  setVisible(true);
  const bool reward = m_stage->isRewardStage();
  CAction* animation = copySpriteAction(m_project, reward ? kRewardSprite : kStageSprite,
                                        reward ? kRewardUnlockAction : kUnlockAction);
  if (!animation) {
    callBackUnlockDone();
    return;
  }
  if (isBoss() && !reward) {
    if (m_bossSprite) m_bossSprite->SetSubIndex(kBossOff);
    animation->setScaleCenter(0, 0);
    animation->setScale(m_bossScale);
  }
  remvoveAllActions();
  if (m_unlockAnimation) {
    remove(m_unlockAnimation);
    SystemManager::deleteGC(m_unlockAnimation);
  }
  m_unlockAnimation = animation;
  animation->setFocusable(false);
  animation->StartAnim(false);
  m_stateSprite->setVisible(false);
  opoint at(m_stateSprite->getX(), m_stateSprite->getY());
  float seconds = animation->GetActionTotalTimeOfSecond() - kUnlockEndEarly;
  if (seconds < 0) seconds = 0;
  runAction(ZCSequence::create(
      TimeAction::create(seconds, this, animation, &at, nullptr, false, false, false),
      ZCCallFunc::create(this, callfunc_selector(StageIcon::callBackUnlockDone)), nullptr));
}

void StageIcon::callBackUnlockDone() {
  if (!m_stage || !m_stateSprite) return;
  if (m_bossSprite) m_bossSprite->SetSubIndex(kBossOn);
  m_stateSprite->setVisible(m_stage->commonType != StageModel::kSpecialBossStage);
  if (CABase* current = m_stateSprite->GetCurAction()) {
    if (CAction* a = dynamic_cast<CAction*>(current)) a->resetAction();
  }
  if (m_unlockAnimation) {
    remove(m_unlockAnimation);
    SystemManager::deleteGC(m_unlockAnimation);
    m_unlockAnimation = nullptr;
  }
  updateUI();
}

}  // namespace pve
}  // namespace zelframe
