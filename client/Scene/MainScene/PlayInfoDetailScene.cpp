#include "client/Scene/MainScene/PlayInfoDetailScene.h"

#include <algorithm>
#include <cmath>

#include "ZEL_Framework/framework/item/widget/Progress.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Util/ImageNumber.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Setting.h"
#include "client/Sound/SoundEngine.h"
#include "client/Tickets/TicketsProtocol.h"

namespace zelframe {

namespace {

const int kDetailScene = 4;
const int kDetailButtonLayer = 1;
const int kCloseButton = 0;
const int kLogoutButton = 1;
// Layout items: labels, values, the VIP part.
const int kOrdersLabel = 14, kForageLabel = 15, kNameLabel = 16, kLevelLabel = 17, kZoneLabel = 18,
          kAccountLabel = 19;
const int kOrdersValue = 20, kForageValue = 21, kNameValue = 22, kLevelValue = 23, kZoneValue = 24,
          kAccountValue = 25;
const int kDetailVipItem = 26, kNextVipItem = 27, kVipBarItem = 28, kVipTextItem = 29;
// Sprite objects of "Mainscene.pakx".
const int kVipBarSprite = 40;
const int kDetailVipDigits = 41;
const int kNextVipDigits = 42;
const unsigned kLabelColour = 0xff659f92;
const unsigned kValueColour = 0xfffff799;
const unsigned kFullTimeColour = 0xfff39939;
const unsigned kVipTextColour = 0xff7b7b7b;
const int kFontHeight = 24;
const int kGrowingFontHeight = 22;
const int kBracketGap = 2;
const int kSecondsPerHour = 3600;
const int kSecondsPerMinute = 60;
const int kMaxVipColumn = 20;

// The engine's rich-text mark that sets the colour (and size) of what follows.
std::string colourMark(unsigned colour, int fontSize) {
  char hex[16];
  snprintf(hex, sizeof hex, "0x%08x", colour);
  return std::string("[meta fontColor=\"") + hex + "\" fontSize=\"" + std::to_string(fontSize) + "\"/]";
}

StringItem* makeText(const std::string& gbkText, int fontHeight, unsigned colour, const orect& r) {
  StringItem* s = new StringItem(false);
  s->setFontHeight(fontHeight);
  s->setMultiLine(false);
  s->setSize(r.getw(), r.geth());
  s->setFrontColor(static_cast<int>(colour));
  s->setString(gbkText.c_str());
  s->setPosition(r.iax, r.iay);
  return s;
}

float vipColumn(const GameDBConfigProto::TVIP& row, int level) {
  const float columns[kMaxVipColumn + 1] = {
      row.fVIP0,  row.fVIP1,  row.fVIP2,  row.fVIP3,  row.fVIP4,  row.fVIP5,  row.fVIP6,
      row.fVIP7,  row.fVIP8,  row.fVIP9,  row.fVIP10, row.fVIP11, row.fVIP12, row.fVIP13,
      row.fVIP14, row.fVIP15, row.fVIP16, row.fVIP17, row.fVIP18, row.fVIP19, row.fVIP20};
  return columns[level];
}

}  // namespace

PlayInfoDetailScene::PlayInfoDetailScene(TMainParam* param) : m_mainParam(param) {
  if (CProject* project = m_kit.loadPackage(kMainScenePackage)) setProject(project);
  loadMapScene(kDetailScene);
  lazyInit();
  m_kit.observeModel<MainModel>(this);
}

PlayInfoDetailScene::~PlayInfoDetailScene() {
  clearVipInfo();
  delete m_vipText;
  for (Component* c : m_rowItems) {
    remove(c);
    delete c;
  }
}

orect PlayInfoDetailScene::item(int id) { return screenkit::layoutRect(this, id); }

void PlayInfoDetailScene::lazyInit() {
  if (CSprite* close = dynamic_cast<CSprite*>(getBaseInLayout(kDetailButtonLayer, kCloseButton)))
    close->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&PlayInfoDetailScene::closeItemAction));
  if (CSprite* out = dynamic_cast<CSprite*>(getBaseInLayout(kDetailButtonLayer, kLogoutButton)))
    out->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&PlayInfoDetailScene::loginOutItemAction));
  registerKeyEventHandler(this, static_cast<SEL_ComponentAction>(&PlayInfoDetailScene::closeItemAction),
                          kBackKey);
  initForageOrder();
  initLevelExp();
  initNickAccount();
  initZone();
  initVipInfo();
  setModuleDialog(false);
}

bool PlayInfoDetailScene::closeItemAction(ZelNode*, ZelNode*) {
  screenkit::playPress();
  dispose();
  return true;
}

bool PlayInfoDetailScene::loginOutItemAction(ZelNode*, ZelNode*) {
  screenkit::playPress();
  dispose();
  const MainLoginHooks& hooks = MainModel::loginHooks();
  if (hooks.loginOut) hooks.loginOut(false);
  return true;
}

void PlayInfoDetailScene::updateSelf(void*) {
  clearVipInfo();
  initVipInfo();
}

void PlayInfoDetailScene::addLabel(int itemId, const char* utf8) {
  orect r = item(itemId);
  std::string text = screenkit::gbk(utf8);
  StringItem* s = makeText(text, kFontHeight, kLabelColour, r);
  int w = StringItem::getGBKStringWidth(text.c_str(), kFontHeight);
  s->setPosition(r.iax + r.getw() - w, r.iay);
  append(s);
  m_rowItems.push_back(s);
}

StringItem* PlayInfoDetailScene::addValue(int itemId, const std::string& gbkText, unsigned colour) {
  StringItem* s = makeText(gbkText, kFontHeight, colour, item(itemId));
  append(s);
  m_rowItems.push_back(s);
  return s;
}

int PlayInfoDetailScene::minutesToNextUnit(bool orders) {
  const GameSvrClientProto::TAutoIncreaseGoods& g = *m_mainParam->tAutoIncreaseGoods;
  double seconds = orders ? static_cast<double>(m_mainParam->initOrdersTime) + g.iMilitaryOrderAddTime -
                                static_cast<double>(g.iMilitaryOrdersUpdateTime)
                          : static_cast<double>(m_mainParam->initForageTime) + g.iForageAddTime -
                                static_cast<double>(g.iForageUpdateTime);
  return static_cast<int>(std::ceil(seconds / kSecondsPerMinute));
}

void PlayInfoDetailScene::addGrowing(int itemId, int amount, int cap, std::pair<int, bool> full,
                                     int minutes) {
  orect r = item(itemId);
  Component* c = nullptr;
  if (amount < cap) {
    std::string text = makeFormat(minutes, full, kGrowingFontHeight);
    c = makeFormatStringItem(text.c_str(), r);
  } else {
    StringItem* s =
        makeText(screenkit::gbk(std::to_string(amount) + "[已满]"), kGrowingFontHeight, kValueColour, r);
    s->setFocusable(false);
    c = s;
  }
  append(c);
  m_rowItems.push_back(c);
}

void PlayInfoDetailScene::initForageOrder() {
  if (!m_mainParam || !m_mainParam->tAutoIncreaseGoods) return;
  addLabel(kOrdersLabel, "军   令:");
  addLabel(kForageLabel, "粮   草:");
  const GameSvrClientProto::TAutoIncreaseGoods& g = *m_mainParam->tAutoIncreaseGoods;
  addGrowing(kOrdersValue, g.iMilitaryOrders, m_mainParam->maxOrders, getFullTimeOfOrders(),
             minutesToNextUnit(true));
  addGrowing(kForageValue, g.iForage, m_mainParam->maxForage, getFullTimeOfForage(),
             minutesToNextUnit(false));
}

void PlayInfoDetailScene::initLevelExp() {
  if (!m_mainParam) return;
  addLabel(kLevelLabel, "等级经验:");
  StringItem* level =
      addValue(kLevelValue, screenkit::gbk(std::to_string(m_mainParam->level) + "级"), kValueColour);
  const GameDBConfigProto::TLevel* row = DBSearcher::sharedInstance()->searchLevel(m_mainParam->level);
  if (!row) return;
  orect r = item(kLevelValue);
  std::string text =
      "[" + std::to_string(m_mainParam->experienceValue) + "/" + std::to_string(row->iExp) + "]";
  int w = StringItem::getGBKStringWidth(level->getString(), kFontHeight);
  orect at(opoint(r.iax + w + kBracketGap, r.iay), osize(r.getw(), r.geth()));
  StringItem* s = makeText(text, kFontHeight, kLabelColour, at);
  append(s);
  m_rowItems.push_back(s);
}

void PlayInfoDetailScene::initNickAccount() {
  addLabel(kNameLabel, "主公名称:");
  ModelManager* mm = ModelManager::existingInstance();
  LordModel* lord = mm ? mm->getLordModel() : nullptr;
  addValue(kNameValue, lord ? lord->getLordParam().sName : std::string(), kValueColour);
  addLabel(kAccountLabel, "当前帐号:");
  DataCenter* dc = DataCenter::sharedDataCenter();
  const GameSvrClientProto::TGameLoginUserInfo* user = dc->getGameLoginUserInfo();
  addValue(kAccountValue, user ? std::to_string(user->iUin) : std::string(), kValueColour);
}

void PlayInfoDetailScene::initZone() {
  addLabel(kZoneLabel, "当前分区:");
  addValue(kZoneValue, TicketsProtocol::getInstance()->getLoginInfo().getSelectZoneName(), kValueColour);
}

void PlayInfoDetailScene::initVipInfo() {
  if (!m_mainParam) return;
  CProject* project = getProject();
  orect v = item(kDetailVipItem);
  m_vipNumber = new ImageNumber();
  m_vipNumber->setNumberComp(m_mainParam->vipLevel, project, kDetailVipDigits, true);
  m_vipNumber->setPosition(v.iax + (v.getw() - m_vipNumber->getWidth()) / 2, v.iay);
  append(m_vipNumber);
  orect n = item(kNextVipItem);
  m_nextVipNumber = new ImageNumber();
  m_nextVipNumber->setNumberComp(m_mainParam->vipLevel + 1, project, kNextVipDigits, true);
  m_nextVipNumber->setPosition(n.iax + (n.getw() - m_nextVipNumber->getWidth()) / 2, n.iay);
  append(m_nextVipNumber);

  orect b = item(kVipBarItem);
  CSprite* barSprite = packageSprite(project, kVipBarSprite);
  m_vipBar = new Progress(barSprite);
  m_vipBar->setSize(b.getw(), b.geth());
  m_vipBar->setPosition(b.iax, b.iay);
  int max = DBSearcher::sharedInstance()->searchMaxVip();
  int need = getVipValueWithLevel(m_mainParam->vipLevel);
  if (need != 0) {
    double ratio = std::min(1.0, static_cast<double>(m_mainParam->vipProgress) / need);
    m_vipBar->setProgress(static_cast<int>(std::max(0.0, ratio) * b.getw()));
    append(m_vipBar);
  }
  std::string text = m_mainParam->vipLevel >= max
                         ? "[再充0金条即可升级]"
                         : "[再充" + std::to_string(need - m_mainParam->vipProgress) + "金条即可升级]";
  orect t = item(kVipTextItem);
  if (!m_vipText) {
    m_vipText = makeText(screenkit::gbk(text), kFontHeight, kVipTextColour, t);
  } else {
    m_vipText->setString(screenkit::gbk(text).c_str());
  }
  append(m_vipText);
}

void PlayInfoDetailScene::clearVipInfo() {
  for (ImageNumber** n : {&m_vipNumber, &m_nextVipNumber}) {
    if (!*n) continue;
    remove(*n);
    delete *n;
    *n = nullptr;
  }
  removeAndDelete(this, m_vipBar);
  if (m_vipText) remove(m_vipText);
}

int PlayInfoDetailScene::getVipValueWithLevel(int level) {
  if (level < 0 || level > kMaxVipColumn) return 0;
  const GameDBConfigProto::TVIP* row = DBSearcher::sharedInstance()->searchVip(0);
  return row ? static_cast<int>(vipColumn(*row, level)) : 0;
}

std::pair<int, bool> PlayInfoDetailScene::getFullTimeOfOrders() {
  if (!m_mainParam || !m_mainParam->tAutoIncreaseGoods) return {0, false};
  const GameSvrClientProto::TAutoIncreaseGoods& g = *m_mainParam->tAutoIncreaseGoods;
  double seconds =
      static_cast<double>(m_mainParam->initOrdersTime) +
      static_cast<double>(g.iMilitaryOrderAddTime) * (m_mainParam->maxOrders - g.iMilitaryOrders) -
      static_cast<double>(g.iMilitaryOrdersUpdateTime);
  if (static_cast<int>(seconds / kSecondsPerHour) > 0)
    return {static_cast<int>(std::ceil(seconds / kSecondsPerHour)), true};
  return {static_cast<int>(std::ceil(seconds / kSecondsPerMinute)), false};
}

std::pair<int, bool> PlayInfoDetailScene::getFullTimeOfForage() {
  if (!m_mainParam || !m_mainParam->tAutoIncreaseGoods) return {0, false};
  const GameSvrClientProto::TAutoIncreaseGoods& g = *m_mainParam->tAutoIncreaseGoods;
  double seconds = static_cast<double>(m_mainParam->initForageTime) +
                   static_cast<double>(g.iForageAddTime) * (m_mainParam->maxForage - g.iForage) -
                   static_cast<double>(g.iForageUpdateTime);
  if (static_cast<int>(seconds / kSecondsPerHour) > 0)
    return {static_cast<int>(std::ceil(seconds / kSecondsPerHour)), true};
  return {static_cast<int>(std::ceil(seconds / kSecondsPerMinute)), false};
}

std::string PlayInfoDetailScene::makeFormat(int minutes, std::pair<int, bool> full, int fontSize) {
  return colourMark(kValueColour, fontSize) + std::to_string(minutes) + screenkit::gbk("分钟后恢复1点，") +
         colourMark(kFullTimeColour, fontSize) + std::to_string(full.first) +
         screenkit::gbk(full.second ? "小时" : "分钟") + colourMark(kValueColour, fontSize) +
         screenkit::gbk("后全满");
}

Component* PlayInfoDetailScene::makeFormatStringItem(const char* text, orect rect) {
  StringItem* s = new StringItem(false);
  s->setFocusable(false);
  s->setPosition(rect.iax, rect.iay);
  s->setRichString(text, 0, true);
  return s;
}

}  // namespace zelframe
