#include "client/Scene/Equipment/EquipUpgradeScene.h"

#include "ZEL_Platform/platform/zelMilestones.h"

#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/Equipment/EquipControler.h"
#include "client/Scene/Equipment/EquipUi.h"
#include "client/Scene/Fight/GameItem/CallFuncManager.h"
#include "client/Scene/Formular/EquipFormular.h"
#include "client/Scene/Formular/FormularHolder.h"
#include "client/Scene/Icon/EquipIcon.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/ImageNumber.h"

namespace zelframe {

namespace {
const int kUpgradeStrokeWidth = 3;
// Colour rows of the upgrade screen.
const int kUpgradeNameColourRow = 13, kNameStrokeRow = 14, kValueColourRow = 15, kValueStrokeRow = 16,
          kGainColourRow = 17, kGainStrokeRow = 18, kMoneyColourRow = 19, kCostLabelColourRow = 20,
          kUpLabelColourRow = 21;

int maxEquipLevel(bool* found) {
  const GameDBConfigProto::TEquipLvl* top = DBSearcher::sharedInstance()->searchMaxEquipLvl();
  if (found) *found = top != nullptr;
  return top ? top->iLvl : 0;
}

// Sub-index of the type and attribute sprites.

template <typename T>
void dropWidget(Component* owner, T*& w) {
  removeAndDelete(owner, w);
}
}  // namespace

EquipUpgradeScene::EquipUpgradeScene(_TEquipmentPara* record)
    : m_iID(record ? record->iID : -1), m_controler(new EquipControler()) {
  m_equipment = m_kit.loadPackage(equipui::kEquipmentPackage);
  m_actions = m_kit.loadPackage(equipui::kActionsPackage);
  setProject(m_equipment);
  loadMapScene(kScene);
  if (record) m_para = *record;
  m_baseLevel = m_para.equipLevel;
  init();
  for (int id : {kUpgradeSprite, kBackSprite})
    if (CSprite* s = screenkit::sceneSprite(this, id))
      s->registerItemActionCallback(this,
                                    static_cast<SEL_ComponentAction>(&EquipUpgradeScene::itemActionForBtn));
  GuideCenter::attachHelpButton(screenkit::sceneSprite(this, kHelpSprite));
  m_kit.observeModel<EquipModel>(this);
  zelReachMilestone("equipment-upgrade-shown");
}

EquipUpgradeScene::~EquipUpgradeScene() { removeAll(); }

void EquipUpgradeScene::removeAll() {
  dropWidget(this, m_icon);
  dropWidget(this, m_name);
  dropWidget(this, m_level);
  dropWidget(this, m_levelGain);
  dropWidget(this, m_attr);
  dropWidget(this, m_costLabel);
  dropWidget(this, m_costText);
  dropWidget(this, m_silverText);
  dropWidget(this, m_upLabel);
  dropWidget(this, m_attrGain);
  dropWidget(this, m_switcher);
  for (CSprite*& s : m_tabLabels) dropWidget(this, s);
}

void EquipUpgradeScene::init() {
  initFontColor();
  setUpgradeLevel(m_tabPos, false);
  initEquipIcon();
  initEquipName();
  initEquipLevel();
  initEquipType();
  initEquipAttribute();
  initBlockSwitcher();
  initEquipText();
  initPlayerMoney(static_cast<unsigned>(EquipModel::getPlayerSilver()));
}

void EquipUpgradeScene::initFontColor() {
  m_nameColour = equipui::tableColour(m_equipment, kUpgradeNameColourRow);
  m_nameStroke = equipui::tableColour(m_equipment, kNameStrokeRow);
  m_valueColour = equipui::tableColour(m_equipment, kValueColourRow);
  m_valueStroke = equipui::tableColour(m_equipment, kValueStrokeRow);
  m_gainColour = equipui::tableColour(m_equipment, kGainColourRow);
  m_gainStroke = equipui::tableColour(m_equipment, kGainStrokeRow);
  m_moneyColour = equipui::tableColour(m_equipment, kMoneyColourRow);
  m_costColour = equipui::tableColour(m_equipment, kCostLabelColourRow);
  m_upColour = equipui::tableColour(m_equipment, kUpLabelColourRow);
}

StringItem* EquipUpgradeScene::placeText(StringItem*& slot, const std::string& gbkText, int rectId,
                                         int colour, int stroke) {
  if (slot) {
    slot->setString(gbkText.c_str());
    return slot;
  }
  orect r = screenkit::layoutRect(this, rectId);
  slot = screenkit::makeText(gbkText, r, r.geth(), colour);
  if (stroke) slot->setStrokeEffect(stroke, kUpgradeStrokeWidth);
  append(slot);
  return slot;
}

void EquipUpgradeScene::initEquipIcon() {
  dropWidget(this, m_icon);
  m_icon = new EquipIcon(m_para.equipName.c_str(), m_para.equipIconID, m_para.quality, m_para.equipLevel,
                         m_para.iEvolutionLevel);
  orect r = screenkit::layoutRect(this, kIconRect);
  m_icon->init(&r);
  m_icon->setPosition(r.iax, r.iay);
  append(m_icon);
}

void EquipUpgradeScene::initEquipName() {
  dropWidget(this, m_name);
  placeText(m_name, m_para.equipName, kNameRect, m_nameColour, m_nameStroke);
}

void EquipUpgradeScene::initEquipLevel() {
  dropWidget(this, m_level);
  placeText(m_level, std::to_string(m_para.equipLevel), kLevelRect, m_valueColour, m_valueStroke);
}

void EquipUpgradeScene::initEquipType() {
  if (CSprite* type = screenkit::sceneSprite(this, kTypeSprite)) {
    type->SetSubIndex(equipui::typeFrame(m_para.equipType));
    type->setFocusable(false);
  }
}

void EquipUpgradeScene::initEquipAttribute() {
  if (CSprite* attr = screenkit::sceneSprite(this, kAttrSprite)) {
    attr->SetSubIndex(equipui::attributeFrame(m_para.equipType));
    attr->setFocusable(false);
  }
  dropWidget(this, m_attr);
  placeText(m_attr, std::to_string(equipui::mainAttribute(m_para)), kAttrRect, m_valueColour, m_valueStroke);
}

void EquipUpgradeScene::initBlockSwitcher() {
  if (!m_switcher) {
    CABase* area = getBaseInLayout(0, kSwitchRect);
    CSprite* block = packageSprite(m_equipment, kBlockSprite);
    if (area && block) {
      m_switcher = new BlockSwitcher(area, block, BLOCK_TWO, BLOCK_LEFT);
      m_switcher->setTouchIntercept(false);
      m_switcher->setSlop(getSlop());
      m_switcher->setOnSwitcherChangeCallBack(
          this, static_cast<BlockSwitcher::ChangeCallback>(&EquipUpgradeScene::onBlockSwitcherTouchCallback));
      append(m_switcher);
    }
  }
  if (!m_tabLabels[0]) {
    const int sprites[2] = {kOneLevelLabel, kTopLabel}, rects[2] = {kOneLevelTabRect, kTopTabRect};
    for (int i = 0; i < 2; ++i) {
      m_tabLabels[i] = equipui::copySprite(m_equipment, sprites[i]);
      orect r = screenkit::layoutRect(this, rects[i]);
      m_tabLabels[i]->setPosition(r.iax, r.iay);
      m_tabLabels[i]->setFocusable(false);
      append(m_tabLabels[i]);
    }
  }
  updateTabTextState();
}

void EquipUpgradeScene::updateTabTextState() {
  for (CSprite* s : m_tabLabels)
    if (s) s->SetSubIndex(0);
  CSprite* current = m_tabLabels[m_tabPos == BLOCK_LEFT ? 0 : 1];
  if (current) current->SetSubIndex(1);
}

void EquipUpgradeScene::initEquipText() {
  placeText(m_upLabel, screenkit::gbk("升级："), kUpLabelRect, m_upColour, 0);
  placeText(m_costLabel, screenkit::gbk("消耗："), kCostLabelRect, m_costColour, 0);
}

void EquipUpgradeScene::initPlayerMoney(unsigned silver) {
  placeText(m_silverText, screenkit::gbk("拥有" + std::to_string(silver)), kSilverRect, m_moneyColour, 0);
  if (m_cost > static_cast<float>(silver)) m_silverText->setFrontColor(kShortColour);
}

void EquipUpgradeScene::initEquipUpgradeMoney(int cost) {
  placeText(m_costText, cost < 1 ? std::string() : std::to_string(cost), kCostRect, m_moneyColour, 0);
}

void EquipUpgradeScene::setEquipLevelPreview(int targetLevel) {
  const int gain = targetLevel - m_para.equipLevel;
  placeText(m_levelGain, gain < 1 ? std::string() : "+" + std::to_string(gain), kLevelGainRect, m_gainColour,
            m_gainStroke);
}

void EquipUpgradeScene::setEvolveAttributePreview(int equipType) {
  EquipFormular* f = equipui::formular();
  int preview = 0;
  if (f)
    preview = equipType == 0   ? f->getEquipAttackPreview()
              : equipType == 1 ? f->getEquipDefensePreview()
                               : f->getEquipHpPreview();
  _TEquipmentPara shown = m_para;
  shown.equipType = equipType;
  const int gain = preview - equipui::mainAttribute(shown);
  placeText(m_attrGain, gain < 1 ? std::string() : " +" + std::to_string(gain), kAttrGainRect, m_gainColour,
            m_gainStroke);
}

void EquipUpgradeScene::setUpgradeLevel(_BlockPos pos, bool toast) {
  const int top = maxEquipLevel(nullptr);
  if (pos == BLOCK_RIGHT) {
    m_target = top;
    m_toTop = true;
  } else if (pos == BLOCK_LEFT) {
    m_target = m_para.equipLevel < top ? m_para.equipLevel + 1 : top;
    m_toTop = false;
  } else {
    return;
  }
  m_tabPos = pos;
  updatePreview(toast);
}

void EquipUpgradeScene::setButtonGreyed(bool greyed) {
  if (CSprite* button = screenkit::sceneSprite(this, kUpgradeSprite)) {
    button->SetSubIndex(greyed ? kGreyedFrame : 0);
    button->setClickAni(!greyed);
  }
}

int EquipUpgradeScene::checkEquipIsCanUpgrade(bool toast) {
  m_cost = 0;
  bool found = false;
  const int top = maxEquipLevel(&found);
  if (!found) return 0;
  if (m_para.equipLevel >= top) {
    setButtonGreyed(true);
    screenkit::toast("装备已经进化到最高等级！！！");
    return 0;
  }
  EquipModel* model = EquipModel::sharedModel();
  if (!model) return 0;
  model->initUpgradeLvlPreview(m_iID, m_para.equipLevel, m_para.iLastUpgradeLevel);
  int reachable = 0;
  const int result = model->getCostMoneyByLevel(m_para.equipLevel, m_toTop, m_cost, reachable);
  if (reachable != 0) m_target = reachable;
  if (result == 0) {
    setButtonGreyed(false);
    return 1;
  }
  setButtonGreyed(true);
  if (toast) screenkit::toast(result == 1 ? "装备等级超过主公等级，不能再升级!" : "银两不够，不能再升级!");
  return 0;
}

void EquipUpgradeScene::updatePreview(bool toast) {
  checkEquipIsCanUpgrade(toast);
  if (EquipModel* model = EquipModel::sharedModel())
    model->initUpgradeLvlPreview(m_iID, m_target, m_para.iLastUpgradeLevel);
  initPlayerMoney(static_cast<unsigned>(EquipModel::getPlayerSilver()));
  initEquipUpgradeMoney(static_cast<int>(m_cost));
  setEquipLevelPreview(m_target);
  setEvolveAttributePreview(m_para.equipType);
}

void EquipUpgradeScene::onBlockSwitcherTouchCallback(Component*, void* position) {
  screenkit::playPress();
  if (!position) return;
  setUpgradeLevel(*static_cast<_BlockPos*>(position), false);
  updateTabTextState();
}

bool EquipUpgradeScene::itemActionForBtn(ZelNode* a, ZelNode* b) {
  CSprite* upgrade = screenkit::sceneSprite(this, kUpgradeSprite);
  CSprite* back = screenkit::sceneSprite(this, kBackSprite);
  const bool isUpgrade = upgrade && (a == upgrade || b == upgrade);
  const bool isBack = back && (a == back || b == back);
  if (!isUpgrade && !isBack) return false;
  screenkit::playPress();
  if (isBack) {
    if (RootScene* root = RootScene::shareRootScene()) root->returnMainUI();
    return true;
  }
  if (checkEquipIsCanUpgrade(true) == 1) {
    if (EquipModel* model = EquipModel::sharedModel()) model->setDstEquipID(m_iID);
    const bool toTop = m_switcher && m_switcher->getBlockPos() != BLOCK_LEFT;
    m_controler->sendEquipUpLevelReq(toTop ? kToTopCount : 1);
  }
  return true;
}

void EquipUpgradeScene::updateSelf(void* param) {
  const auto* p = static_cast<ObserverParam*>(param);
  if (!p || p->id != EquipModel::kNotifyUpgraded) return;
  _TEquipmentPara* now = EquipControler::getEquipData(m_iID);
  if (!now) {
    screenkit::toast("升级失败");
    return;
  }
  m_para = *now;
  init();
  showUpgradeAnimation(m_para.iIsCrit, m_para.equipLevel - m_baseLevel);
  m_baseLevel = m_para.equipLevel;
}

void EquipUpgradeScene::showUpgradeAnimation(int critFlag, int levels) {
  UpgradeAnimation* dialog = UpgradeAnimation::create();
  dialog->setPara(critFlag, levels);
  dialog->showUpgradeAnimation();
  RootScene* root = RootScene::shareRootScene();
  if (!root) {
    delete dialog;
    return;
  }
  dialog->setPosition(root->getX() + (root->getWidth() - dialog->getWidth()) / 2,
                      root->getY() + (root->getHeight() - dialog->getHeight()) / 2);
  dialog->show(root);
}

// ---- the level-up effect ----

UpgradeAnimation* UpgradeAnimation::create() { return new UpgradeAnimation(); }

UpgradeAnimation::UpgradeAnimation() {
  m_actions = m_kit.loadPackage(equipui::kActionsPackage);
  setProject(m_actions);
  SystemManager* s = SystemManager::getSystemInstance();
  initBound(0, 0, s ? s->getWidth() : 0, s ? s->getHeight() : 0);
  if (!CallFuncManager::sharedInstance()->isExist(screenkit::kCloseCall)) {
    ScudCallFuncAction* call = ScudCallFuncAction::create(
        0, screenkit::kCloseCall,
        ZCCallFunc::create(this, callfunc_selector(UpgradeAnimation::onCloseCallBack)), nullptr);
    if (!m_kit.namedCall<CallFuncManager>(screenkit::kCloseCall, this, call)) zcDiscardUnowned(call);
  }
}

UpgradeAnimation::~UpgradeAnimation() {
  if (m_container) {
    m_container->remvoveAllActions();
    remove(m_container);
    delete m_container;
  }
  if (m_title) {
    remove(m_title);
    delete m_title;
  }
}

void UpgradeAnimation::setPara(int critFlag, int levels) {
  CSprite* normal = packageSprite(m_actions, kNormalTitle);
  CSprite* crit = packageSprite(m_actions, kCritTitle);
  if (!normal || !crit) return;
  m_title = copyAction((critFlag == 1 ? crit : normal)->GetAction(0), m_actions);
  if (levels >= 1) {
    m_number = new ImageNumber();
    m_number->setNumberComp(levels, m_actions, kDigits, false);
    addToRecycleList(m_number);
  }
}

void UpgradeAnimation::showUpgradeAnimation() {
  if (!m_title) return;
  if (!m_container) {
    m_container = new Component();
    append(m_container);
  }
  ZCFiniteTimeAction* end =
      ZCCallFunc::create(this, callfunc_selector(UpgradeAnimation::onUpgradeAnimationEnd));
  const bool ran = m_number ? screenkit::runCombiner(m_actions, kCombiner, m_container, *this,
                                                     {{kTitleNode, m_title}, {kNumberNode, m_number}}, end)
                            : screenkit::runCombiner(m_actions, kCombiner, m_container, *this,
                                                     {{kTitleNode, m_title}, {kPlusNode, nullptr}}, end);
  if (ran) return;
  // Without the effect the dialog would wait for a call that never comes
  // and hold every touch: it closes at once.
  m_closeAllowed = true;
  m_container->runAction(
      ZCCallFunc::create(this, callfunc_selector(UpgradeAnimation::onUpgradeAnimationEnd)));
}

void UpgradeAnimation::onUpgradeAnimationEnd() {
  if (m_ended) return;
  m_ended = true;
  dispose();
}

void UpgradeAnimation::onCloseCallBack() { m_closeAllowed = true; }

bool UpgradeAnimation::touchEventDown(int x, int y) {
  if (!StudioDialog::touchEventDown(x, y) && m_closeAllowed) dispose();
  return true;
}

}  // namespace zelframe
