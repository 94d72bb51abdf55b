#include "client/Scene/PVEScene/ChapterScene.h"

#include "ZEL_Framework/framework/actions/ZCAction.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Framework/framework/studio/CCombiner.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Framework/framework/studio/ZCStudioAction.h"
#include "base/util/zelLog.h"
#include "base/system/zelSettings.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/PVEScene/PVEModel.h"
#include "client/Scene/PVEScene/PVEWebScene.h"
#include "client/Scene/PVEScene/RewardDialog.h"
#include "client/Scene/PVEScene/StageDialog.h"
#include "client/Scene/PVEScene/StageIcon.h"
#include "client/Scene/Util/DialogUtil.h"

namespace zelframe {
namespace pve {

namespace {

const char* const kChapterLog = "ChapterScene";
const int kChapterLayoutLayer = 0;
const int kChapterBossStage = 2;

bool chapterBoss(const StageModel* s) {
  return s->commonType == kChapterBossStage || s->commonType == StageModel::kSpecialBossStage;
}

}  // namespace

ChapterScene::ChapterScene(ChapterModel* chapter, bool holdImages) : m_chapter(chapter) {
  holdSceneImages(holdImages);
  if (CProject* p = m_kit.loadPackage(kPackage)) setProject(p);
  m_commonProject = m_kit.loadPackage(kCommonPackage);
  CProject* p = getProject();
  int scenes = 0;
  if (p)
    if (std::vector<CABase*>* list = p->GetObjectList(ATYPE_SCENE)) scenes = static_cast<int>(list->size());
  int scene = m_chapter ? m_chapter->chapterSceneId : 0;
  if (scene >= scenes) scene = scenes - 1;
  if (scene >= 0) loadMapScene(scene);
  initStageIcon();
  updateStageIcon();
}

ChapterScene::~ChapterScene() {
  remvoveAllActions();
  removeAll();
  for (StageIcon* i : m_entranceIcons) delete i;
  for (StageIcon* i : m_icons) delete i;
  delete m_template;
}

void ChapterScene::initStageIcon() {
  m_template = new StudioWindow();
  if (getProject()) m_template->setProject(getProject());
  m_template->loadMapScene(kIconTemplateScene);
  if (!m_chapter) return;
  for (int i = 0; i < m_chapter->getStageSize(); ++i) {
    StageModel* stage = m_chapter->getStage(i);
    CABase* place = getBaseInLayout(kChapterLayoutLayer, i);
    if (!stage || !place) continue;
    StageIcon* icon = new StageIcon(stage, m_template);
    icon->setPosition(place->getX(), place->getY());
    if (chapterBoss(stage))
      icon->setSize(m_template->getWidth(), m_template->getHeight());
    else
      icon->setSize(place->getWidth(), place->getHeight());
    icon->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&ChapterScene::showStageDialog));
    append(icon);
    m_icons.push_back(icon);
  }
}

void ChapterScene::updateStageIcon() {
  for (StageIcon* i : m_icons) i->updateUI();
}

void ChapterScene::updateSelf(void*) { updateStageIcon(); }

void ChapterScene::createStageUnlockAnimation(int stageIndex) {
  if (stageIndex < 0 || stageIndex >= static_cast<int>(m_icons.size())) return;
  // Icons are kept in stage order but stages without a place have none.
  for (StageIcon* i : m_icons)
    if (i->getStageModel() && i->getStageModel()->number == stageIndex) {
      i->createStageUnlockAnimation();
      return;
    }
}

StageIcon* ChapterScene::getSpecialBossStageIcon() const {
  for (StageIcon* i : m_icons)
    if (i->getStageModel() && i->getStageModel()->isSpecialBossStage()) return i;
  return nullptr;
}

StageIcon* ChapterScene::getRewardStageIcon() const {
  for (StageIcon* i : m_icons)
    if (i->getStageModel() && i->getStageModel()->isRewardStage()) return i;
  return nullptr;
}

void ChapterScene::showBossStageIconShowAnimation() {
  StageIcon* boss = getSpecialBossStageIcon();
  if (!boss) return;
  boss->setVisible(true);
  CProject* p = getProject();
  CCombiner* c = p ? dynamic_cast<CCombiner*>(p->GetObject(kBossEntranceCombiner, ATYPE_COMBINER)) : nullptr;
  ZCAction* tree = c && c->getBaseZCActionTree() ? c->getBaseZCActionTree()->getCopyChilds() : nullptr;
  if (!tree) return;
  const int nodes[2] = {kBossEntranceFirstNode, kBossEntranceSecondNode};
  for (int n : nodes) {
    auto* node = dynamic_cast<SuperZCAction*>(ZCAction::getSelectZCActionTree(tree, n));
    if (!node) continue;
    StageIcon* copy = new StageIcon(boss->getStageModel(), m_template);
    copy->setVisible(true);
    if (Component* shown = node->getComponent()) copy->setSize(shown->getWidth(), shown->getHeight());
    node->setComponent(copy, false);
    m_entranceIcons.push_back(copy);
  }
  ZCFiniteTimeAction* built = zcKeepAs<ZCFiniteTimeAction>(tree->newZCActionFromChilds());
  zcDiscardUnowned(tree);
  if (built) boss->runAction(built);
}

std::string ChapterScene::createStageTips(int kind, int stageId) {
  std::string text;
  TableDataSearcher::searchValue(getProject(), kTipsTable, kind, kTipsTextColumn, DTYPE_STRING, text);
  int number = 0;
  if (!TableDataSearcher::searchValue(getProject(), kStageTable, kStageKeyColumn, stageId, kStageTipsColumn,
                                      DTYPE_INT, number))
    number = 0;
  return text + std::to_string(number);
}

void ChapterScene::showOnMain(StudioDialog* dialog) {
  m_lastDialog = dialog;
  if (!dialog) return;
  dialog->setPosition((getWidth() - dialog->getWidth()) / 2, (getHeight() - dialog->getHeight()) / 2);
  dialog->setModuleDialog(false);
  RootScene* root = RootScene::shareRootScene();
  dialog->show(root ? static_cast<Component*>(root) : SystemManager::getSystemInstance());
}

bool ChapterScene::showStageDialog(ZelNode* node, ZelNode*) {
  StageIcon* icon = dynamic_cast<StageIcon*>(static_cast<ZelObject*>(node));
  StageModel* stage = icon ? icon->getStageModel() : nullptr;
  m_lastDialog = nullptr;
  if (!m_owner || !stage) return true;
  if (stage->isRewardStage()) {
    screenkit::playPress();
    if (stage->reward) {
      goToChapterHistory(stage);
      return true;
    }
    showOnMain(new RewardDialog(stage));
    return true;
  }
  if (stage->commonType == StageModel::kSpecialBossStage) {
    if (stage->isLock || stage->isCD) {
      std::string tips = createStageTips(stage->isLock ? kTipsLocked : kTipsCooling, stage->id);
      m_lastDialog = DialogUtil::showComfirmDialogCloseAuto(tips.c_str(), RootScene::shareRootScene());
      return true;
    }
    screenkit::playPress();
    showOnMain(makeStageDialog(stage));
    return true;
  }
  if (!stage->isLock) screenkit::playPress();
  showOnMain(makeStageDialog(stage));
  return true;
}

StudioDialog* ChapterScene::makeStageDialog(StageModel* stage) {
  if (!stage) return nullptr;
  if (stage->commonType == StageModel::kSpecialBossStage) return new SpecialBossStageDialog(stage);
  return new StageDialog(stage);
}

void ChapterScene::startStageFight(StudioDialog* dialog) {
  if (AbstractStageDialog* d = dynamic_cast<AbstractStageDialog*>(dialog)) d->startFight(d, d);
}

std::string ChapterScene::missionUrl(int stageId) {
  static bool httpLogged = false;
  const std::string base = Settings::get(kMissionBaseSetting, kDefaultMissionBase);
  if (base.compare(0, 8, "https://") != 0) {
    if (base.compare(0, 7, "http://") != 0) {
      log(kChapterLog, "the mission base is neither https nor http: no mission page");
      return std::string();
    }
    if (!httpLogged) {
      httpLogged = true;
      log(kChapterLog, "warning: the mission pages come over plain http");
    }
  }
  return base + std::to_string(stageId) + kMissionPage;
}

void ChapterScene::goToChapterHistory(StageModel* stage) {
  if (!stage) return;
  std::string url = missionUrl(stage->id);
  if (url.empty()) return;
  SystemManager* sys = SystemManager::getSystemInstance();
  if (!sys) return;
  PVEWebScene* web = new PVEWebScene();
  web->setPosition((sys->getWidth() - web->getWidth()) / 2, (sys->getHeight() - web->getHeight()) / 2);
  web->initWebItem(url, web->getX(), web->getY(), true);
  web->setShowPriority(2147483647);
  web->show(sys);
  m_lastDialog = web;
}

}  // namespace pve
}  // namespace zelframe
