#include "client/Scene/LordScene/LordFateLockScene.h"

#include <string>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/StringItemUtils.h"

namespace zelframe {

namespace {

const char* const kFateOwnedTip = "拥有 : ";
const char* const kFateKeptTip = "被锁定的缘分不会因洗髓而丢失";
const int kFateOwnedColour = static_cast<int>(0xff659f92u);
const int kFateCountColour = static_cast<int>(0xfff39939u);
const int kFateKeptColour = static_cast<int>(0xff7b7b7bu);
const int kFateActiveName = static_cast<int>(0xfffff799u), kFateActiveText = static_cast<int>(0xff659f92u);
const int kFateIdleName = static_cast<int>(0xff80857eu), kFateIdleText = static_cast<int>(0xff4d6a64u);
const int kFateBackKey = 4;
const int kFateLayoutLayer = 0, kFateSpriteLayer = 1;

TLordParam* fateSceneLord() {
  ModelManager* mm = ModelManager::existingInstance();
  LordModel* lord = mm ? mm->getLordModel() : nullptr;
  return lord ? &lord->lordParam() : nullptr;
}

CSprite* fateBackground(StudioWindow* w, int id) {
  return dynamic_cast<CSprite*>(w->getBaseInLayout(kFateSpriteLayer, id));
}

StringItem* fateText(StudioWindow* w, int item, int font, int colour) {
  CABase* at = w->getBaseInLayout(kFateLayoutLayer, item);
  orect r;
  if (at) r = orect(opoint(at->getX(), at->getY()), osize(at->getWidth(), font));
  StringItem* s = StringItemUtils::createStringItem(std::string(), r, font, colour, -1, Graphics_LEFT, true);
  w->append(s);
  w->addToRecycleList(s);
  return s;
}

}  // namespace

constexpr int LordFateLockScene::kBackgrounds[];
constexpr int LordFateLockScene::kNameItems[];
constexpr int LordFateLockScene::kDescriptionItems[];
constexpr int LordFateLockScene::kButtonItems[];

LordFateLockScene::LordFateLockScene(LordFateLockOwner* panel) : m_panel(panel), m_control(this) {
  CProject* p = m_kit.loadPackage(kPackage);
  setProject(p);
  if (p) loadMapScene(kScene);
  if (CSprite* close = fateBackground(this, kCloseSprite))
    close->registerItemActionCallback(this,
                                      static_cast<SEL_ComponentAction>(&LordFateLockScene::closeDialog));
  registerKeyEventHandler(this, static_cast<SEL_ComponentAction>(&LordFateLockScene::closeDialog),
                          kFateBackKey);
  initStaticData();
  initDisplay();
}

LordFateLockScene::~LordFateLockScene() {
  for (CSprite*& b : m_buttons) {
    if (!b) continue;
    remove(b);
    delete b;
    b = nullptr;
  }
  removeAll();
}

void LordFateLockScene::initStaticData() {
  for (int row = 0; row < kRows; ++row) {
    if (CSprite* back = fateBackground(this, kBackgrounds[row])) {
      back->setVisible(false);
      back->setFocusable(false);
    }
    m_names[row] = fateText(this, kNameItems[row], kNameFont, kFateIdleName);
    m_descriptions[row] = fateText(this, kDescriptionItems[row], kDescriptionFont, kFateIdleText);
  }
  CABase* tip = getBaseInLayout(kFateLayoutLayer, kOwnedTipItem);
  const int tipFont = tip ? tip->getHeight() : kDescriptionFont;
  m_ownedTip = fateText(this, kOwnedTipItem, tipFont, kFateOwnedColour);
  m_count = fateText(this, kCountItem, tipFont, kFateCountColour);
  m_keptTip = fateText(this, kKeptTipItem, tipFont, kFateKeptColour);
}

void LordFateLockScene::initDisplay() {
  m_ownedTip->setString(screenkit::gbk(kFateOwnedTip).c_str());
  m_keptTip->setString(screenkit::gbk(kFateKeptTip).c_str());
  TLordParam* lord = fateSceneLord();
  if (DataCenter* dc = DataCenter::sharedDataCenter())
    for (const GameSvrClientProto::TUserItemInfo& i : dc->itemsDataSource.getData().vecItems)
      if (i.iItemID == LordControllerFateLock::kFateLockItem && lord) lord->iFateLockCount = i.iCount;
  updateDisplay(lord ? lord->iFateLockCount : 0, std::vector<int>(), false);
}

void LordFateLockScene::updateDisplay(int count, const std::vector<int>& locked, bool apply) {
  TLordParam* lord = fateSceneLord();
  if (lord && apply)
    for (FateInfo& f : lord->vecFateInfo) {
      f.fateLocked = false;
      for (int id : locked) f.fateLocked = f.fateLocked || id == f.fateId;
    }
  setFate(lord ? lord->vecFateInfo : std::vector<FateInfo>());
  m_count->setString(std::to_string(count).c_str());
}

int LordFateLockScene::backgroundFrame(const FateInfo& fate) {
  if (fate.fateFixed) return fate.fateLocked ? kFrameActiveLocked : kFrameActive;
  return fate.fateLocked ? kFrameInactiveLocked : kFrameInactive;
}

void LordFateLockScene::setFate(const std::vector<FateInfo>& fates) {
  CProject* p = getProject();
  for (int row = 0; row < kRows; ++row) {
    CSprite* back = fateBackground(this, kBackgrounds[row]);
    const bool shown = row < static_cast<int>(fates.size());
    m_names[row]->setVisible(shown);
    m_descriptions[row]->setVisible(shown);
    if (back) back->setVisible(shown);
    if (m_buttons[row]) m_buttons[row]->setVisible(shown);
    if (!shown) continue;
    const FateInfo& fate = fates[row];
    if (back) {
      back->setAlpha(1.0f);
      const int frame = backgroundFrame(fate);
      if (frame < back->GetActionCount()) back->SetSubIndex(frame);
    }
    m_names[row]->setFrontColor(fate.fateFixed ? kFateActiveName : kFateIdleName);
    m_names[row]->setString(fate.fateName.c_str());
    m_descriptions[row]->setFrontColor(fate.fateFixed ? kFateActiveText : kFateIdleText);
    m_descriptions[row]->setString(fate.fateDescription.c_str());
    // The button is the locked or the unlocked picture: a new copy each time.
    if (m_buttons[row]) {
      remove(m_buttons[row]);
      delete m_buttons[row];
      m_buttons[row] = nullptr;
    }
    auto* source = p ? dynamic_cast<CSprite*>(
                           p->GetObject(fate.fateLocked ? kLockedSprite : kUnlockedSprite, ATYPE_SPRITE))
                     : nullptr;
    m_locked[row] = fate.fateLocked;
    m_fateIds[row] = fate.fateId;
    if (!source) continue;
    auto* button = new CSprite(p);
    button->CopyFrom(source);
    if (CABase* at = getBaseInLayout(kFateLayoutLayer, kButtonItems[row]))
      button->setPosition(at->getX(), at->getY());
    button->setFocusable(true);
    button->registerItemActionCallback(this,
                                       static_cast<SEL_ComponentAction>(&LordFateLockScene::lockCallBack));
    append(button);
    m_buttons[row] = button;
  }
}

bool LordFateLockScene::lockCallBack(ZelNode* sender, ZelNode*) {
  screenkit::playPress();
  for (int row = 0; row < kRows; ++row) {
    if (!m_buttons[row] || m_buttons[row] != sender) continue;
    m_control.requestFateLockReq(
        m_locked[row] ? GameEnum::E_OPERATE_FATE_UNLOCK : GameEnum::E_OPERATE_FATE_LOCK, m_fateIds[row]);
    return true;
  }
  return false;
}

bool LordFateLockScene::closeDialog(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (m_panel) m_panel->showFatesNow();
  if (auto* root = dynamic_cast<StudioWindow*>(SystemManager::getRoot())) root->setNeedShadow(false);
  dispose();
  return true;
}

}  // namespace zelframe
