#include "client/Scene/MainScene/PlayerInfo.h"

#include <algorithm>

#include "ZEL_Framework/framework/item/widget/Progress.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/Util/ImageNumber.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Setting.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

namespace {

const int kPlayerInfoScene = 2;
const int kInfoButtonLayer = 1;
const int kFormationButton = 0;
// Layout items of the bar.
const int kInfoVipItem = 5;
const int kLevelItem = 6;
const int kExpItem = 7;
const int kOrdersItem = 8;
const int kForageItem = 9;
const int kIngotItem = 10;
const int kSilverItem = 11;
const int kHeadItem = 12;
// Sprite objects of "Mainscene.pakx".
const int kInfoVipDigits = 21;
const int kLevelDigits = 22;
const int kExpBarSprite = 23;
const int kAmountDigits = 24;
const int kSeparatorAction = 10;  // of the amount digits
// The head table of "Character.pakx".
const int kHeadTable = 4;
const int kHeadKeyColumn = 0;
const int kHeadActionColumn = 4;

}  // namespace

PlayerInfo::PlayerInfo() {
  setProject(m_kit.loadPackage(kMainScenePackage));
  loadMapScene(kPlayerInfoScene);
  init();
}

PlayerInfo::~PlayerInfo() {
  removeAndDelete(this, m_levelNumber);
  removeAndDelete(this, m_expBar);
  removeAndDelete(this, m_vipNumber);
  removeAndDelete(this, m_ingotNumber);
  removeAndDelete(this, m_silverNumber);
  removeAndDelete(this, m_ordersNumber);
  removeAndDelete(this, m_forageNumber);
  removeAndDelete(this, m_maxOrdersNumber);
  removeAndDelete(this, m_maxForageNumber);
  removeAndDelete(this, m_ordersSeparator);
  removeAndDelete(this, m_forageSeparator);
  removeAndDelete(this, m_head);
}

orect PlayerInfo::item(int id) { return screenkit::layoutRect(this, id); }

void PlayerInfo::init() {
  m_character = m_kit.loadPackage(kCharacterPackage);
  if (MainModel* model = MainModel::sharedModel()) m_mainParam = model->getMainParam();
  // The model may be gone already at logout: the kit tells only the one observed.
  m_kit.observeModel<MainModel>(this);
  if (CSprite* button = dynamic_cast<CSprite*>(getBaseInLayout(kInfoButtonLayer, kFormationButton)))
    button->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&PlayerInfo::groupItemAction));
  initHead();
  initLevel();
  initEconomy();
  initStrength();
}

void PlayerInfo::updateSelf(void*) {
  MainModel* model = MainModel::sharedModel();
  m_mainParam = model ? model->getMainParam() : nullptr;
  initHead();
  initLevel();
  initEconomy();
  initStrength();
  addToFreshRect(0, 0, getWidth(), getHeight());
}

bool PlayerInfo::groupItemAction(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (RootScene* root = RootScene::shareRootScene()) root->gotoLineUp();
  return true;
}

void PlayerInfo::initHead() {
  removeAndDelete(this, m_head);
  ModelManager* mm = ModelManager::existingInstance();
  LordModel* lord = mm ? mm->getLordModel() : nullptr;
  if (!lord || !m_character) return;
  CAction* found = TableDataSearcher::searchComponent<CAction>(
      m_character, kHeadTable, kHeadKeyColumn, lord->getLordParam().iIconID, kHeadActionColumn, ATYPE_ACTION);
  if (!found) return;
  // A copy: the package's own action stays as the package has it.
  m_head = new CAction(m_character);
  m_head->CopyFrom(found);
  orect r = item(kHeadItem);
  m_head->setPosition(r.iax, r.iay);
  append(m_head);
}

void PlayerInfo::initLevel() {
  if (!m_mainParam) return;
  orect r = item(kLevelItem);
  if (!m_levelNumber) {
    m_levelNumber = new ImageNumber();
    append(m_levelNumber);
  }
  m_levelNumber->setNumberComp(m_mainParam->level, getProject(), kLevelDigits, true);
  m_levelNumber->setPosition(r.iax + r.getw() - m_levelNumber->getWidth(),
                             r.iay + (r.geth() - m_levelNumber->getHeight()) / 2);

  if (m_expBar) remove(m_expBar);
  orect e = item(kExpItem);
  if (!m_expBar) {
    CSprite* sprite = packageSprite(getProject(), kExpBarSprite);
    m_expBar = new Progress(sprite);
    m_expBar->setSize(e.getw(), e.geth());
    m_expBar->setPosition(e.iax, e.iay);
  }
  const GameDBConfigProto::TLevel* row = DBSearcher::sharedInstance()->searchLevel(m_mainParam->level);
  if (!row) return;
  float ratio =
      row->iExp > 0 ? static_cast<float>(m_mainParam->experienceValue) / static_cast<float>(row->iExp) : 1.0f;
  ratio = std::max(0.0f, std::min(1.0f, ratio));
  m_expBar->setProgress(static_cast<int>(ratio * static_cast<float>(e.getw())));
  append(m_expBar);
}

ImageNumber* PlayerInfo::makeImageTextProto(opoint& position, osize&) {
  ImageNumber* n = new ImageNumber();
  n->setPosition(position.ix, position.iy);
  return n;
}

void PlayerInfo::initEconomy() {
  if (!m_mainParam) return;
  osize unused;
  orect v = item(kInfoVipItem);
  if (!m_vipNumber) {
    opoint p(v.iax, v.iay);
    m_vipNumber = makeImageTextProto(p, unused);
    append(m_vipNumber);
  }
  m_vipNumber->setNumberComp(m_mainParam->vipLevel, getProject(), kInfoVipDigits, true);
  m_vipNumber->setPosition(v.iax - (m_vipNumber->getWidth() - v.getw()) / 2, v.iay);

  // No balance known yet: no ingot number.
  if (m_mainParam->ingotLeftAmount < 0) {
    removeAndDelete(this, m_ingotNumber);
  } else {
    orect g = item(kIngotItem);
    if (!m_ingotNumber) {
      opoint p(g.iax, g.iay);
      m_ingotNumber = makeImageTextProto(p, unused);
      append(m_ingotNumber);
    }
    m_ingotNumber->setNumberComp(m_mainParam->ingotLeftAmount, getProject(), kAmountDigits, false);
    m_ingotNumber->setPosition(g.iax, g.iay);
  }

  orect s = item(kSilverItem);
  if (!m_silverNumber) {
    opoint p(s.iax, s.iay);
    m_silverNumber = makeImageTextProto(p, unused);
    append(m_silverNumber);
  }
  m_silverNumber->setNumberComp(m_mainParam->silverBalance, getProject(), kAmountDigits, false);
  m_silverNumber->setPosition(s.iax, s.iay);
}

void PlayerInfo::placeStrength(ImageNumber*& number, CAction*& separator, ImageNumber*& cap, int itemId,
                               int value, int capValue) {
  orect r = item(itemId);
  osize unused;
  if (!number) {
    opoint p(r.iax, r.iay);
    number = makeImageTextProto(p, unused);
    append(number);
  }
  number->setNumberComp(value, getProject(), kAmountDigits, false);
  number->setPosition(r.iax, r.iay);
  if (!separator) {
    CSprite* digits = packageSprite(getProject(), kAmountDigits);
    CAction* source = digits ? dynamic_cast<CAction*>(digits->GetAction(kSeparatorAction)) : nullptr;
    separator = new CAction(getProject());
    if (source) separator->CopyFrom(source);
    append(separator);
  }
  separator->setPosition(number->getX() + number->getWidth(), number->getY());
  if (!cap) {
    opoint p(separator->getX() + separator->getWidth(), r.iay);
    cap = makeImageTextProto(p, unused);
    append(cap);
  }
  cap->setNumberComp(capValue, getProject(), kAmountDigits, false);
  cap->setPosition(separator->getX() + separator->getWidth(), r.iay);
}

void PlayerInfo::initStrength() {
  if (!m_mainParam || !m_mainParam->tAutoIncreaseGoods) return;
  const GameSvrClientProto::TAutoIncreaseGoods& g = *m_mainParam->tAutoIncreaseGoods;
  placeStrength(m_ordersNumber, m_ordersSeparator, m_maxOrdersNumber, kOrdersItem, g.iMilitaryOrders,
                m_mainParam->maxOrders);
  placeStrength(m_forageNumber, m_forageSeparator, m_maxForageNumber, kForageItem, g.iForage,
                m_mainParam->maxForage);
}

}  // namespace zelframe
