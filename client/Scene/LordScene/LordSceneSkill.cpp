#include "client/Scene/LordScene/LordSceneSkill.h"

#include <string>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/ServerResult.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/FightResult/ResultParts.h"
#include "client/Scene/LordScene/LordSceneSkillUpgrade.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/StringItemUtils.h"
#include "client/Scene/Util/WaitingAnimation.h"

namespace zelframe {

namespace {

namespace gs = GameSvrClientProto;

const int kSkillLayout = 0, kSkillSprites = 1;
const char* const kSkillDigits = "0123456789";
const size_t kSkillNumberMax = 15, kSkillHintMax = 255;

LordModel* skillLordModel() {
  ModelManager* mm = ModelManager::existingInstance();
  return mm ? mm->getLordModel() : nullptr;
}

CSprite* skillSceneSprite(StudioWindow* w, int id) {
  return dynamic_cast<CSprite*>(w->getBaseInLayout(kSkillSprites, id));
}

std::string skillNumber(int v) { return screenkit::formatText("%d", {v}, kSkillNumberMax); }

void skillFrame(CSprite* s, int frame) {
  if (s && frame >= 0 && frame < s->GetActionCount()) s->SetSubIndex(frame);
}

// The digits of chip `chip` of the scene's sprite chip-set, at layout item `item`.
ImageText* skillDigits(StudioWindow* w, int chip, int item, ImageText::Align align) {
  auto* glyphs = dynamic_cast<CSprite*>(w->getBaseInChipSet(kSkillSprites, chip));
  if (!glyphs) return nullptr;
  auto* copy = new CSprite(w->getProject());
  copy->CopyFrom(glyphs);
  auto* digits = new ImageText(kSkillDigits, copy);
  const orect r = screenkit::layoutRect(w, item);
  digits->setPosition(r.iax, r.iay);
  digits->setSize(r.getw(), r.geth());
  digits->setAlign(align);
  digits->setFocusable(false);
  return digits;
}

void dropChild(Component* parent, CSprite*& child) {
  if (!child) return;
  if (parent->getComponentIndexOf(child) >= 0) parent->remove(child);
  delete child;
  child = nullptr;
}

}  // namespace

namespace lordskill {

bool skillRows(int key, SkillRows& out) {
  LordModel* model = skillLordModel();
  DBSearcher* db = DBSearcher::sharedInstance();
  if (!model || !db) return false;
  const gs::TCustSkill& entry = model->lordParam().mapCustSkill[key];
  const GameDBConfigProto::TBossSkill* boss = db->searchBossSkill(key);
  if (!boss) return false;
  const GameDBConfigProto::TBossSkillLvl* level = db->searcheBossSkill(boss->iSkillID, entry.iCustSkillLevel);
  if (!level) return false;
  out.skillId = boss->iSkillID;
  out.unlockLevel = boss->iLvlValue;
  out.level = entry.iCustSkillLevel;
  out.unlocked = entry.iCustSkillFlag == 1;
  out.name = level->sName;
  out.description = level->sDesc;
  out.power = static_cast<int>(level->fSword);
  return true;
}

CSprite* skillIcon(CProject* lord, int skillId) {
  if (!lord) return nullptr;
  CSprite* found = TableDataSearcher::searchComponent<CSprite>(lord, kIconTable, kIconKeyColumn, skillId,
                                                               kIconValueColumn, ATYPE_SPRITE);
  if (!found) return nullptr;
  auto* copy = new CSprite(lord);
  copy->CopyFrom(found);
  return copy;
}

int skillInUse() {
  LordModel* model = skillLordModel();
  return model ? model->getLordParam().iSkillSlot : 0;
}

}  // namespace lordskill

// ---- the controller of 18015 ------------------------------------------------

LordControllerSkillInfo::LordControllerSkillInfo(LordSceneSkill* panel, LordSceneSkillInfo* dialog)
    : KitListener(m_kit), m_panel(panel), m_dialog(dialog) {
  m_kit.onReply<msg::SetLordSkill>(this, &LordControllerSkillInfo::handleLoadSkill);
}

LordControllerSkillInfo::~LordControllerSkillInfo() {}

void LordControllerSkillInfo::requestLoadSkill(int key) {
  m_key = key;
  MsgEncoder e;
  e.encodeSetLordSkill(key);
  ScreenKit::send<msg::SetLordSkill>(e, ScreenKit::Wait::Show);
}

void LordControllerSkillInfo::handleLoadSkill(const gs::TSetCustHeroSkillRsp* rsp) {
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
    dc->lordDataSource.getData().customHeroInfo.iSkillSlot = m_key;
    dc->lordDataSource.notifyObservers(nullptr);
  }
  if (m_dialog) m_dialog->setSkillEnabled(true);
  if (m_panel) m_panel->setSkillEnabled(m_key);
}

// ---- the tab ----------------------------------------------------------------

LordSceneSkill::LordSceneSkill(LordScene* lordScene) : m_lordScene(lordScene) {
  CProject* p = m_kit.loadPackage(lordskill::kPackage);
  setProject(p);
  if (p) loadMapScene(kScene);
  setOpaque(true);  // its background fills the panel
  if (CSprite* help = skillSceneSprite(this, kHelpSprite))
    if (GuideCenter* guide = GuideCenter::sharedInstance())
      help->registerItemActionCallback(guide, static_cast<SEL_ComponentAction>(&GuideCenter::onHelpGuide));
  initDisplay();
}

LordSceneSkill::~LordSceneSkill() {
  if (m_dialog) {
    LordSceneSkillInfo* open = m_dialog;
    m_dialog = nullptr;
    open->detachPanel();
    open->dispose();
  }
  for (int k = 1; k <= lordskill::kKeys; ++k) dropIcon(k);
  removeAll();
}

void LordSceneSkill::dropIcon(int key) {
  CSprite*& icon = m_icons[key - 1];
  if (!icon) return;
  if (m_overlays[key - 1]) {
    icon->remove(m_overlays[key - 1]);
    delete m_overlays[key - 1];
    m_overlays[key - 1] = nullptr;
  }
  dropChild(this, icon);
}

void LordSceneSkill::initDisplay() {
  LordModel* model = skillLordModel();
  if (!model) return;
  const int inUse = model->getLordParam().iSkillSlot;
  for (int k = 1; k <= lordskill::kKeys && k - 1 < static_cast<int>(model->lordParam().mapCustSkill.size());
       ++k) {
    lordskill::SkillRows rows;
    if (!lordskill::skillRows(k, rows)) continue;
    setSkillName(k, rows.name);
    setSkillIcon(k, rows.unlocked, rows.skillId);
    if (rows.unlocked) setSkillLevel(k, rows.level);
    if (ImageText* level = levelOf(k)) level->setVisible(rows.unlocked);
    if (k == inUse) setSkillEnabled(k);
  }
}

void LordSceneSkill::setSkillName(int key, const std::string& gbkName) {
  if (!valid(key)) return;
  StringItem*& name = m_names[key - 1];
  if (!name) {
    const orect r = screenkit::layoutRect(this, kFirstName + key - 1);
    const int colour = fightresult::tableColour(getProject(), lordskill::kColourTable, kNameColourRow);
    name = StringItemUtils::createStringItem(std::string(), r, -1, colour, -1, Graphics_HCENTER, true);
    append(name);
    addToRecycleList(name);
  }
  name->setString(gbkName.c_str());
}

void LordSceneSkill::setSkillLevel(int key, int level) {
  if (!valid(key)) return;
  ImageText*& digits = m_levels[key - 1];
  if (!digits) {
    digits = skillDigits(this, kDigitsChip, kFirstLevel + key - 1, ImageText::ALIGN_CENTER);
    if (!digits) return;
    digits->setString("00");
    append(digits);
    addToRecycleList(digits);
  }
  digits->setVisible(true);
  digits->setString(skillNumber(level).c_str());
}

void LordSceneSkill::setSkillIcon(int key, bool unlocked, int skillId) {
  if (!valid(key)) return;
  if (m_icons[key - 1] && m_iconSkill[key - 1] != skillId) dropIcon(key);
  CSprite*& icon = m_icons[key - 1];
  if (!icon) {
    icon = lordskill::skillIcon(getProject(), skillId);
    if (!icon) return;
    m_iconSkill[key - 1] = skillId;
    const orect r = screenkit::layoutRect(this, kFirstIcon + key - 1);
    icon->setPosition(r.iax, r.iay);
    icon->setIntValue(0, key);
    icon->setFocusable(true);
    icon->registerItemActionCallback(this,
                                     static_cast<SEL_ComponentAction>(&LordSceneSkill::skillItemCallback));
    if (CSprite* overlay = copyPackageSprite(getProject(), lordskill::kOverlaySprite)) {
      overlay->setPosition(0, 0);
      overlay->setFocusable(false);
      icon->append(overlay);
      m_overlays[key - 1] = overlay;
    }
    append(icon);
  }
  skillFrame(icon, unlocked ? lordskill::kFrameUnlocked : lordskill::kFrameLocked);
  if (m_overlays[key - 1]) m_overlays[key - 1]->setVisible(unlocked);
}

void LordSceneSkill::setSkillEnabled(int key) {
  if (!valid(key) || !m_icons[key - 1]) return;
  if (valid(m_inUse) && m_icons[m_inUse - 1] && m_inUse != key)
    skillFrame(m_icons[m_inUse - 1], lordskill::kFrameUnlocked);
  skillFrame(m_icons[key - 1], lordskill::kFrameInUse);
  m_inUse = key;
}

bool LordSceneSkill::skillItemCallback(ZelNode* sender, ZelNode*) {
  screenkit::playPress();
  int key = 0;
  for (int k = 1; k <= lordskill::kKeys; ++k)
    if (m_icons[k - 1] && m_icons[k - 1] == sender) key = k;
  if (!key) return false;
  Component* root = SystemManager::getRoot();
  if (!root) return true;
  if (m_dialog) m_dialog->dispose();
  auto* dialog = new LordSceneSkillInfo(this, key);
  dialog->setPosition((root->getWidth() - dialog->getWidth()) / 2,
                      (root->getHeight() - dialog->getHeight()) / 2);
  dialog->setModuleDialog(false);
  dialog->setCloseOnBackKey(true);
  dialog->show(root);
  m_dialog = dialog;
  return true;
}

void LordSceneSkill::dialogClosed(LordSceneSkillInfo* dialog) {
  if (m_dialog == dialog) m_dialog = nullptr;
}

// ---- the information dialog -------------------------------------------------

LordSceneSkillInfo::LordSceneSkillInfo(LordSceneSkill* panel, int key)
    : m_panel(panel), m_control(panel, this) {
  CProject* p = m_kit.loadPackage(lordskill::kPackage);
  setProject(p);
  if (p) loadMapScene(kScene);
  const struct {
    int sprite;
    SEL_ComponentAction call;
  } buttons[] = {
      {kCloseSprite, static_cast<SEL_ComponentAction>(&LordSceneSkillInfo::onClosedCallback)},
      {kUseSprite, static_cast<SEL_ComponentAction>(&LordSceneSkillInfo::onLoadSkillCallback)},
      {kUpgradeSprite, static_cast<SEL_ComponentAction>(&LordSceneSkillInfo::onUpdateSkillCallback)}};
  for (const auto& b : buttons)
    if (CSprite* s = sprite(b.sprite)) s->registerItemActionCallback(this, b.call);
  registerKeyEventHandler(this, static_cast<SEL_ComponentAction>(&LordSceneSkillInfo::onClosedCallback),
                          kBackKey);
  for (int id : {kInUseSprite, kPowerIcon})
    if (CSprite* s = sprite(id)) s->setFocusable(false);
  m_description = text(kDescriptionItem, kDescriptionHeightItem, kDescriptionColourRow, false);
  m_name = text(kNameItem, -1, kNameColourRow, true);
  m_power = text(kPowerItem, -1, kPowerColourRow, true);
  m_hint = text(kHintItem, kHintHeightItem, kHintColourRow, true);
  initDisplay(key);
}

LordSceneSkillInfo::~LordSceneSkillInfo() {
  if (m_panel) m_panel->dialogClosed(this);
  dropIcon();
  removeAll();
}

CSprite* LordSceneSkillInfo::sprite(int id) { return skillSceneSprite(this, id); }

StringItem* LordSceneSkillInfo::text(int item, int heightItem, int colourRow, bool oneLine) {
  const orect r = screenkit::layoutRect(this, item);
  int font = -1;
  if (heightItem >= 0) font = screenkit::layoutRect(this, heightItem).geth();
  const int colour = fightresult::tableColour(getProject(), lordskill::kColourTable, colourRow);
  StringItem* s =
      StringItemUtils::createStringItem(std::string(), r, font, colour, -1, Graphics_LEFT, oneLine);
  append(s);
  addToRecycleList(s);
  return s;
}

void LordSceneSkillInfo::dropIcon() {
  if (m_icon && m_overlay) {
    m_icon->remove(m_overlay);
    delete m_overlay;
  }
  m_overlay = nullptr;
  dropChild(this, m_icon);
}

void LordSceneSkillInfo::initDisplay(int key) {
  m_key = key;
  lordskill::SkillRows rows;
  const bool found = lordskill::skillRows(key, rows);
  for (StringItem* s : {m_description, m_name, m_power, m_hint}) s->setVisible(found);
  for (int id : {kUseSprite, kUpgradeSprite, kInUseSprite, kPowerIcon})
    if (CSprite* s = sprite(id)) s->setVisible(false);
  dropIcon();
  if (m_level) m_level->setVisible(false);
  if (!found) return;
  m_description->setString(rows.description.c_str());
  m_icon = lordskill::skillIcon(getProject(), rows.skillId);
  if (m_icon) {
    const orect r = screenkit::layoutRect(this, kIconItem);
    m_icon->setPosition(r.iax, r.iay);
    m_icon->setFocusable(false);
    m_overlay = copyPackageSprite(getProject(), lordskill::kOverlaySprite);
    if (m_overlay) {
      m_overlay->setFocusable(false);
      m_icon->append(m_overlay);
    }
    append(m_icon);
  }
  m_name->setString(rows.name.c_str());
  setProperty(rows.power);
  const int inUse = lordskill::skillInUse();
  setSkillEnabled(key == inUse);
  if (!m_level) {
    m_level = skillDigits(this, kDigitsChip, kLevelItem, ImageText::ALIGN_LEFT);
    if (m_level) {
      append(m_level);
      addToRecycleList(m_level);
    }
  }
  if (m_level) {
    m_level->setVisible(true);
    m_level->setString(skillNumber(rows.level).c_str());
  }
  setSkillLighted(rows.unlocked, inUse, rows.unlockLevel);
}

void LordSceneSkillInfo::setSkillEnabled(bool inUse) {
  if (CSprite* use = sprite(kUseSprite)) use->setVisible(!inUse);
  if (CSprite* marker = sprite(kInUseSprite)) marker->setVisible(inUse);
}

void LordSceneSkillInfo::setSkillLighted(bool unlocked, int inUse, int level) {
  skillFrame(m_icon, unlocked ? lordskill::kFrameUnlocked : lordskill::kFrameLocked);
  if (m_overlay) m_overlay->setVisible(unlocked);
  CSprite* use = sprite(kUseSprite);
  CSprite* marker = sprite(kInUseSprite);
  CSprite* upgrade = sprite(kUpgradeSprite);
  if (unlocked) {
    if (use) use->setVisible(m_key != inUse);
    if (marker) marker->setVisible(m_key == inUse);
    if (upgrade) upgrade->setVisible(true);
    m_hint->setVisible(false);
    return;
  }
  for (CSprite* s : {use, marker, upgrade})
    if (s) s->setVisible(false);
  std::string format;
  TableDataSearcher::searchValue(getProject(), lordskill::kTextTable, kHintTextRow, 1, DTYPE_STRING, format);
  m_hint->setString(screenkit::formatText(format, {level}, kSkillHintMax).c_str());
  m_hint->setVisible(true);
}

void LordSceneSkillInfo::setProperty(int power) {
  const bool shown = power >= 1;
  if (CSprite* icon = sprite(kPowerIcon)) icon->setVisible(shown);
  m_power->setVisible(shown);
  if (shown) m_power->setString(skillNumber(power).c_str());
}

bool LordSceneSkillInfo::onClosedCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  dispose();
  return true;
}

bool LordSceneSkillInfo::onLoadSkillCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  m_control.requestLoadSkill(m_key);
  return true;
}

bool LordSceneSkillInfo::onUpdateSkillCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (RootScene::isInitialized()) {
    auto* page = new LordSceneSkillUpgrade(m_key);
    RootScene::shareRootScene()->replaceMainUI(page, POS_FROM_HEAD, opoint(0, 0), false, false);
  }
  dispose();
  return true;
}

void LordSceneSkillInfo::detachPanel() {
  m_panel = nullptr;
  m_control.detachPanel();
}

void LordSceneSkillInfo::dispose() {
  if (m_disposing) return;
  m_disposing = true;
  // The panel may go before the deferred delete runs: it is told now and
  // never again.
  if (m_panel) {
    m_panel->dialogClosed(this);
    detachPanel();
  }
  StudioDialog::dispose();
}

}  // namespace zelframe
