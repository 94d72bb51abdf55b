#include "client/Scene/DefendDragon/DragonResultScenes.h"

#include <string>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Framework/framework/studio/ZCStudioAction.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/DefendDragon/DragonParts.h"
#include "client/Scene/DefendDragon/model/DefendDragonModel.h"
#include "client/Scene/DefendDragon/model/DefendDragonResultModel.h"
#include "client/Scene/Fight/GameItem/CallFuncManager.h"
#include "client/Scene/Icon/IconBuilder.h"
#include "client/Scene/Util/ImageNumber.h"
#include "client/Scene/Util/StringItemUtils.h"

namespace zelframe {

namespace {
const char* const kShakeCall = "zhenping";
const char* const kResultCharacterPackage = "Character.pakx";
const int kDropsShown = 4;
const int kDetailSpacing = -2;
const size_t kDetailNameMax = 95;

CSprite* packageSpriteCopy(CProject* p, int id) {
  CSprite* s = p ? dynamic_cast<CSprite*>(p->GetObject(id, ATYPE_SPRITE)) : nullptr;
  return dragonparts::copySprite(s, p);
}
}  // namespace

int dragonStarCombiner(int stars, int multiple) {
  if (stars < 1 || stars > 3 || multiple < 1 || multiple > 3) return -1;
  return 25 + 3 * stars + multiple;
}

int dragonNameColour(int cell) {
  // The battle's result reads the same row as its rewards' font height: a
  // cell without alpha would draw the names invisible.
  return (static_cast<unsigned>(cell) >> 24) != 0 ? cell : -1;
}

int dragonStarFrame(int stars) { return stars >= 1 && stars <= 3 ? 3 - stars : -1; }

// ---- the fight's result ----

constexpr int DragonResultScene::kStarNodes[2];
constexpr int DragonResultScene::kDropNodes[4];

DragonResultScene::DragonResultScene() : m_model(new DefendDragonResultModel()) {
  fightType = DRAGON_FIGHT_TYPE;
  DefendDragonModel* dragon = DefendDragonModel::sharedModel();
  isWin = (dragon ? dragon->isIWin : m_model->isIWin) ? 1 : 0;
  initUI();
  setCloseOnBackKey(false);
}

DragonResultScene::~DragonResultScene() {
  if (m_starHolder) m_starHolder->remvoveAllActions();
  if (m_dropHolder) m_dropHolder->remvoveAllActions();
  remvoveAllActions();
  m_parts.clear();
  removeAll();
  delete m_model;
}

void DragonResultScene::initUI() {
  auto bind = [this](int id, SEL_ComponentAction action) {
    if (CSprite* b = dynamic_cast<CSprite*>(getBaseInLayout(kButtonLayer, id)))
      b->registerItemActionCallback(this, action);
    return getBaseInLayout(kButtonLayer, id) != nullptr;
  };
  const auto hide = static_cast<SEL_ComponentAction>(&DragonResultScene::callBackHide);
  const auto replay = static_cast<SEL_ComponentAction>(&DragonResultScene::callBackReplay);
  if (isWin) {
    loadMapScene(kWinScene);
    m_dropLayout = new StudioWindow();
    m_dropLayout->setProject(getProject());
    m_dropLayout->loadMapScene(kDropLayoutScene);
    addToRecycleList(m_dropLayout);
    bind(kReplayButton, replay);
    bind(kWinClose, hide);
  } else {
    loadMapScene(kLoseScene);
    bind(kReplayButton, replay);
    m_backKeyHides = bind(kLoseClose, hide);
  }
  fightresult::centreOnScreen(this);
}

void DragonResultScene::callBackShowWinAnimation() {
  CProject* p = getProject();
  const int multiple = m_model->iStarMutiple;
  // A reply without the multiple gives no star count: the drops alone.
  if (multiple < 1) {
    callDropItemListAnimation();
    return;
  }
  const int stars = m_model->iStars / multiple;
  CSprite* multipleSprite = packageSpriteCopy(p, kMultipleSprite);
  if (multipleSprite && multiple <= 3 && multiple - 1 < multipleSprite->GetActionCount())
    multipleSprite->SetSubIndex(multiple - 1);
  CSprite* starSprite = packageSpriteCopy(p, kStarSprite);
  const int frame = dragonStarFrame(stars);
  if (starSprite && frame >= 0 && frame < starSprite->GetActionCount()) starSprite->SetSubIndex(frame);
  m_starCombiner = dragonStarCombiner(stars, multiple);
  if (!m_starHolder) {
    m_starHolder = new Component();
    append(m_starHolder);
    addToRecycleList(m_starHolder);
  }
  ZCFiniteTimeAction* action = nullptr;
  if (m_starCombiner >= 0) {
    action = fightresult::combinerAction(p, m_starCombiner, [&](ZCAction* tree) {
      if (multipleSprite)
        fightresult::bindNode(tree, kMultipleNode, m_parts.own(multipleSprite, m_starHolder), false);
      if (starSprite) {
        fightresult::bindNode(tree, kStarNodes[0], m_parts.own(starSprite, m_starHolder), false);
        CSprite* again = packageSpriteCopy(p, kStarSprite);
        if (again && frame >= 0 && frame < again->GetActionCount()) again->SetSubIndex(frame);
        if (again) fightresult::bindNode(tree, kStarNodes[1], m_parts.own(again, m_starHolder), false);
      }
    });
  }
  if (!action) {
    delete multipleSprite;
    delete starSprite;
    callDropItemListAnimation();
    return;
  }
  CallFuncManager* calls = CallFuncManager::sharedInstance();
  if (calls && !calls->isExist(kShakeCall)) {
    ScudCallFuncAction* call = ScudCallFuncAction::create(
        0, kShakeCall, ZCCallFunc::create(this, callfunc_selector(DragonResultScene::callBackShakeScreen)),
        nullptr);
    if (!m_kit.namedCall<CallFuncManager>(kShakeCall, this, call)) zcDiscardUnowned(call);
  }
  m_starHolder->runAction(m_parts.keep(action));
  callDropItemListAnimation();
}

void DragonResultScene::callBackShakeScreen() {
  ZCFiniteTimeAction* shake = fightresult::combinerAction(getProject(), kShakeCombiner);
  SystemManager* s = SystemManager::getSystemInstance();
  if (!shake || !s) return;
  s->setBackColor(static_cast<int>(0xff000000u));
  s->runAction(ZCSequence::create(
      shake, ZCCallFunc::create(this, callfunc_selector(AbstractFightResultScene::shakeScreenCallBack)),
      nullptr));
}

void DragonResultScene::callDropItemListAnimation() {
  if (!m_dropHolder) {
    m_dropHolder = new Component();
    append(m_dropHolder);
    addToRecycleList(m_dropHolder);
  }
  CProject* p = getProject();
  ZCFiniteTimeAction* action = fightresult::combinerAction(p, kDropCombiner, [&](ZCAction* tree) {
    for (int i = 0; i < kDropsShown; ++i)
      if (StudioWindow* item = createDropItem(i))
        fightresult::bindNode(tree, kDropNodes[i], m_parts.own(item, m_dropHolder), false);
    if (m_model->iIsOverTodayBest != 1) {
      if (CSprite* none = packageSpriteCopy(p, kNoRecordSprite))
        fightresult::bindNode(tree, kRecordNode, m_parts.own(none, m_dropHolder), false);
    } else if (m_model->iTodayBestStars > 0) {
      if (CSprite* mark = packageSpriteCopy(p, kNewRecordSprite))
        fightresult::bindNode(tree, kRecordNode, m_parts.own(mark, m_dropHolder), false);
      ImageNumber* best = m_parts.own(new ImageNumber(), m_dropHolder);
      best->setNumberComp(m_model->iTodayBestStars, p, kRecordDigits, false);
      fightresult::bindNode(tree, kRecordNumberNode, best, false);
    }
  });
  if (!action) return;
  m_dropsRunning = true;
  m_dropHolder->runAction(m_parts.keep(action));
}

StudioWindow* DragonResultScene::createDropItem(int index) {
  DropPropInfo* d = m_model->getDropProp(index);
  if (!d || !m_dropLayout) return nullptr;
  StudioWindow* item = new StudioWindow();
  item->setProject(getProject());
  item->setSize(m_dropLayout->getWidth(), m_dropLayout->getHeight());
  const orect iconRect = fightresult::itemRect(m_dropLayout, 0, 0);
  const orect nameRect = fightresult::itemRect(m_dropLayout, 0, 1);
  if (Component* icon =
          IconBuilder::createSimpleIcon(item, iconRect, d->iconId, d->quality, d->type, d->count, d->id)) {
    icon->setFocusable(false);
    item->append(icon);
  }
  const int colour = dragonNameColour(fightresult::tableColour(getProject(), kTextTable, kNameColourRow));
  const int stroke = fightresult::tableColour(getProject(), kTextTable, kNameStrokeRow);
  StringItem* name = StringItemUtils::createStringItem(d->name, nameRect, colour, stroke, 1, true);
  item->append(name);
  item->addToRecycleList(name);
  return item;
}

// ---- the run's summary ----

DragonRewardDetailScene::DragonRewardDetailScene() {
  CProject* p = m_kit.loadPackage(dragonparts::kPackage);
  m_kit.loadPackage(kResultCharacterPackage);
  setProject(p);
  m_model = new DefendDragonResultModel();
  if (p) initUI();
  setCloseOnBackKey(true);
}

DragonRewardDetailScene::~DragonRewardDetailScene() {
  remvoveAllActions();
  clearRewardItemList();
  removeAll();
  delete m_model;
}

void DragonRewardDetailScene::initUI() {
  loadMapScene(kScene);
  if (CSprite* close = screenkit::sceneSprite(this, kCloseButton))
    close->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&DragonRewardDetailScene::callBackClose));
  setPassBarrierTotalAmount(m_model->iChaptersPassed);
  setGetStarsTotalAmount(m_model->iStarsGained);
  updateNewRecordFlag(m_model->iNewChapterRecord, m_model->iNewStarRecord);
  initRewardItemList();
}

bool DragonRewardDetailScene::callBackClose(ZelNode*, ZelNode*) {
  screenkit::playPress();
  dispose();
  return true;
}

void DragonRewardDetailScene::setPassBarrierTotalAmount(int chapters) {
  if (ImageText* t = dragonparts::makeLabel(this, dragonparts::kDigits, kGlyphs, ImageText::ALIGN_CENTER,
                                            kChaptersItem)) {
    t->setCharSpace(kDetailSpacing);
    dragonparts::setNumber(t, chapters);
  }
}

void DragonRewardDetailScene::setGetStarsTotalAmount(int stars) {
  if (ImageText* t =
          dragonparts::makeLabel(this, dragonparts::kDigits, kGlyphs, ImageText::ALIGN_CENTER, kStarsItem)) {
    t->setCharSpace(kDetailSpacing);
    dragonparts::setNumber(t, stars);
  }
}

void DragonRewardDetailScene::updateNewRecordFlag(int chapterRecord, int starRecord) {
  CSprite* chapter = screenkit::sceneSprite(this, kChapterMark);
  if (chapter) {
    chapter->setVisible(chapterRecord == 1);
    chapter->SetSubIndex(0);
  }
  if (CSprite* star = screenkit::sceneSprite(this, kStarMark)) star->setVisible(false);
  if (starRecord != 1) return;
  if (chapterRecord == 1 && chapter) {
    runAction(ZCSequence::create(
        ZCDelayTime::create(kStarMarkDelay),
        ZCCallFunc::create(this, callfunc_selector(DragonRewardDetailScene::showStarNow)), nullptr));
    return;
  }
  showStarNewRecord(0);
}

void DragonRewardDetailScene::showStarNow() { showStarNewRecord(0); }

void DragonRewardDetailScene::showStarNewRecord(float) {
  if (CSprite* star = screenkit::sceneSprite(this, kStarMark)) {
    star->SetSubIndex(0);
    star->setVisible(true);
  }
}

void DragonRewardDetailScene::initRewardItemList() {
  const orect at = screenkit::layoutRect(this, kListItem);
  m_list = new List();
  m_list->initBound(at.iax, at.iay, at.getw(), at.geth());
  // The list lays out the rows it is given; appended ones all sat at its top.
  std::vector<Component*> rows;
  for (int i = 0; i < kDropsShown; ++i)
    if (StudioWindow* row = createDropItem(i)) {
      rows.push_back(row);
      m_rows.push_back(row);
    }
  m_list->setList(List::IMPLICIT, rows);
  append(m_list);
}

StudioWindow* DragonRewardDetailScene::createDropItem(int index) {
  DropPropInfo* d = m_model->getDropProp(index);
  if (!d) return nullptr;
  const orect row = screenkit::layoutRect(this, kRowItem);
  const orect icon = screenkit::layoutRect(this, kIconItem);
  const orect name = screenkit::layoutRect(this, kNameItem);
  auto* w = new StudioWindow();
  w->setProject(getProject());
  w->initBound(0, 0, row.getw(), row.geth());
  orect iconAt(opoint(icon.iax - row.iax, icon.iay - row.iay), osize(icon.getw(), icon.geth()));
  if (Component* c = IconBuilder::createSimpleIcon(w, iconAt, d->iconId, d->quality, d->type, -1, d->id)) {
    c->setFocusable(false);
    w->append(c);
  }
  CABase* nameItem = getBaseInLayout(0, kNameItem);
  const int font =
      nameItem && nameItem->getUserDefinedIntLength() > 0 ? nameItem->getUserDefinedInt(0) : name.geth();
  const int colour =
      nameItem && nameItem->getUserDefinedIntLength() > 1 ? nameItem->getUserDefinedInt(1) : -1;
  const std::string text = screenkit::formatText("%sx%d", {d->name, d->count}, kDetailNameMax);
  orect nameAt(opoint(name.iax - row.iax, name.iay - row.iay),
               osize(name.getw(), font > 0 ? font : name.geth()));
  StringItem* label =
      StringItemUtils::createStringItem(text, nameAt, font > 0 ? font : -1, colour, -1, 0, true);
  w->append(label);
  w->addToRecycleList(label);
  return w;
}

void DragonRewardDetailScene::clearRewardItemList() {
  if (m_list) {
    m_list->removeAllListItem();
    for (StudioWindow* r : m_rows) delete r;
    remove(m_list);
    delete m_list;
  }
  m_rows.clear();
  m_list = nullptr;
}

}  // namespace zelframe
