#include "client/Scene/TerritoryScene/CastleControlPanelScene.h"

#include <algorithm>

#include "ZEL_Framework/framework/item/widget/ImageView.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CResFile.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "base/util/TextUtil.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/Icon/HeroIcon.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/TerritoryScene/CastleUpgradePanel.h"
#include "client/Scene/TerritoryScene/TerritoryController.h"
#include "client/Scene/TerritoryScene/TerritoryMap.h"
#include "client/Scene/TerritoryScene/TerritoryScene.h"
#include "client/Scene/TerritoryScene/model/TerritoryModel.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/DialogUtil.h"
#include "client/Scene/Util/StringItemUtils.h"

namespace zelframe {

namespace {

const char* const kControlPackage = "Territory.pakx";
const char* const kControlHeroPackage = "Character.pakx";
const char* const kControlCommonPackage = "CommonScene.pakx";
const int kHeroIconScene = 1;
const int kControlCityTable = 0, kControlCityPicture = 6;
const int kControlPicturePlace = 6, kControlBackFrame = 4, kControlBackSprite = 5, kTypeLabel = 2,
          kTypeValue = 3, kControlDescription = 5, kHeadArea = 7, kGarrisonLine = 10,
          kGarrisonButtonPlace = 11;
const int kControlBadgeSprite = 158, kControlDigitSprite = 159, kFramePicture = 140, kFriendBadge = 174;
const int kAskSprite = 161, kWithdrawSprite = 163, kDismissSprite = 162;
const int kDefaultPictureFile = 8;
const int kVipUpgradeRow = 167, kTopVipLevel = 20;
const int kGarrisonFont = 18;
const int kFriendLevelColour = static_cast<int>(0xFFFFFECE),
          kFriendLevelStroke = static_cast<int>(0xFF5F3C00);
const int kWaitingColour = static_cast<int>(0xFF659F92);
const char* const kDigits = "0123456789";

float vipColumn(const GameDBConfigProto::TVIP& row, int level) {
  const float columns[] = {row.fVIP0,  row.fVIP1,  row.fVIP2,  row.fVIP3,  row.fVIP4,  row.fVIP5,
                           row.fVIP6,  row.fVIP7,  row.fVIP8,  row.fVIP9,  row.fVIP10, row.fVIP11,
                           row.fVIP12, row.fVIP13, row.fVIP14, row.fVIP15, row.fVIP16, row.fVIP17,
                           row.fVIP18, row.fVIP19, row.fVIP20};
  return columns[level];
}

int controlUserInt(CABase* b, int i, int fallback) {
  return b && b->getUserDefinedIntLength() > i ? b->getUserDefinedInt(i) : fallback;
}

orect controlRectOf(CABase* b) {
  return b ? orect(b->getX(), b->getY(), b->getX() + b->getWidth(), b->getY() + b->getHeight()) : orect();
}

template <typename T>
void dropChild(Component* parent, T*& child) {
  if (!child) return;
  parent->remove(child);
  delete child;
  child = nullptr;
}

TerritoryModel* model() { return TerritoryModel::sharedModel(); }

}  // namespace

CastleControlPanelScene::CastleControlPanelScene(int cityId) {
  setProject(m_kit.loadPackage(kControlPackage));
  loadMapScene(kScene);
  m_heroWindow.reset(new StudioWindow());
  m_heroWindow->setProject(m_kit.loadPackage(kControlHeroPackage));
  m_heroWindow->loadMapScene(kHeroIconScene);
  m_common = m_kit.loadPackage(kControlCommonPackage);
  init(cityId);
}

CastleControlPanelScene::~CastleControlPanelScene() {
  clearGarrison();
  dropChild(this, m_typeText);
  dropChild(this, m_valueText);
  dropChild(this, m_descText);
  dropChild(this, m_badge);
  dropChild(this, m_levelNumber);
  dropChild(this, m_back);
  if (m_picture) remove(m_picture);
  for (CSprite*& b : m_garrisonButtons) dropChild(this, b);
  removeAll();
}

void CastleControlPanelScene::init(int cityId) {
  m_city = model() ? model()->searchCityInfoById(cityId) : nullptr;
  for (int id : {kUpgradeSprite, kCancelUpgradeSprite})
    if (CSprite* s = screenkit::sceneSprite(this, id)) s->setActionListener(this);
  if (CSprite* close = screenkit::sceneSprite(this, kCloseSprite))
    close->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&CastleControlPanelScene::callBackClose));
  setCastleIcon();
  setCastleInfo();
  setCastleGarrisonInfo();
  setUpgradeBtnState();
}

int CastleControlPanelScene::updateCastle(int cityId) {
  if (!m_city) return 0;
  if (cityId != m_city->cityId) return m_city->cityId;
  setCastleIcon();
  setCastleInfo();
  setUpgradeBtnState();
  setCastleGarrisonInfo();
  return 0;
}

void CastleControlPanelScene::setCastleIcon() {
  if (m_picture) remove(m_picture);
  m_picture = nullptr;
  dropChild(this, m_badge);
  dropChild(this, m_levelNumber);
  if (!m_city) return;
  CProject* p = getProject();
  auto* picture = TableDataSearcher::searchComponent<CAction>(p, kControlCityTable, 0, m_city->cityId,
                                                              kControlCityPicture, ATYPE_ACTION);
  const orect place = screenkit::layoutRect(this, kControlPicturePlace);
  if (picture) {
    picture->setPosition(place.iax, place.iay);
    picture->setFocusable(false);
    append(picture);
    m_picture = picture;
  }
  const int px = picture ? picture->getX() + picture->getWidth() : place.ibx;
  const int py = (picture ? picture->getY() : place.iay) + 10;
  m_badge = copyPackageSprite(p, kControlBadgeSprite);
  if (m_badge) {
    m_badge->setPosition(px, py);
    m_badge->setFocusable(false);
    append(m_badge);
    const int bx = px + m_badge->getWidth();
    CSprite* digits = packageSprite(p, kControlDigitSprite);
    if (digits) {
      const std::string level = std::to_string(m_city->level);
      char charset[] = "0123456789";
      ImageText* number = StringItemUtils::createImageText(level.c_str(), orect(bx, py, bx + 20, py + 20),
                                                           charset, digits, ImageText::ALIGN_LEFT, 0);
      if (number) {
        append(number);
        m_levelNumber = number;
      }
    }
  }
  (void)kDigits;
  // A copy in the frame of the kind's place, under everything the panel
  // adds, as the holder sprite would show it: the package's scene and its
  // objects stay as they are.
  CAction* source = TerritoryUtil::searchCityBack(p, m_city->cityKind);
  CABase* frame = getBaseInLayout(0, kControlBackFrame);
  CABase* holder = getBaseInLayout(1, kControlBackSprite);
  if (source && frame && holder && source->getWidth() > 0 && source->getHeight() > 0) {
    auto* back = new CAction(nullptr);
    back->CopyFrom(source);
    back->setPosition(frame->getX(), frame->getY());
    back->setScaleX(static_cast<float>(frame->getWidth()) / source->getWidth());
    back->setScaleY(static_cast<float>(frame->getHeight()) / source->getHeight());
    back->setFocusable(false);
    dropChild(this, m_back);
    m_back = back;
    insert(back, 0);
  }
}

StringItem* CastleControlPanelScene::makeStringItem(std::string text, CABase* box, int fontHeight,
                                                    int colour) {
  return screenkit::makeText(text, controlRectOf(box), fontHeight, colour);
}

void CastleControlPanelScene::setCastleInfo() {
  if (!m_city) return;
  dropChild(this, m_typeText);
  dropChild(this, m_valueText);
  dropChild(this, m_descText);
  const CityInfo& c = *m_city;
  std::string label, value;
  switch (c.cityKind) {
    case E_CITY_KIND_SILVER:
      label = "银两产量：";
      value = std::to_string(c.silverNow) + "/" + std::to_string(c.silverCap);
      break;
    case E_CITY_KIND_TROOP:
      label = "出征兵力：";
      value = "+" + std::to_string(c.troopBonus);
      break;
    case E_CITY_KIND_DEFENCE:
      label = "提高防御：";
      value = std::to_string(c.defence);
      break;
    default: break;
  }
  CABase* labelBox = getBaseInLayout(0, kTypeLabel);
  CABase* valueBox = getBaseInLayout(0, kTypeValue);
  const int labelFont = controlUserInt(labelBox, 0, 20);
  const std::string gbkLabel = screenkit::gbk(label);
  m_typeText = makeStringItem(gbkLabel, labelBox, labelFont, controlUserInt(labelBox, 1, -1));
  append(m_typeText);
  const int labelWidth = StringItem::getGBKStringWidth(gbkLabel.c_str(), static_cast<unsigned>(labelFont));
  const int valueFont = controlUserInt(valueBox, 0, labelFont);
  m_valueText = screenkit::makeText(value, orect(), valueFont, controlUserInt(valueBox, 1, -1));
  m_valueText->setPosition(m_typeText->getX() + labelWidth, m_typeText->getY());
  append(m_valueText);
  CABase* descBox = getBaseInLayout(0, kControlDescription);
  m_descText = StringItemUtils::createStringItem(TerritoryUtil::searchCityDescription(getProject(), c.cityId),
                                                 controlRectOf(descBox), controlUserInt(descBox, 0, 18),
                                                 controlUserInt(descBox, 1, -1), -1, 0, false);
  if (m_descText) append(m_descText);
}

void CastleControlPanelScene::setUpgradeBtnState() {
  if (!m_city) return;
  CSprite* upgrade = screenkit::sceneSprite(this, kUpgradeSprite);
  CSprite* cancel = screenkit::sceneSprite(this, kCancelUpgradeSprite);
  if (upgrade) upgrade->SetSubIndex(0);
  if (m_city->isUpgradingCity()) {
    if (upgrade) upgrade->setVisible(false);
    if (cancel) cancel->setVisible(true);
    return;
  }
  if (upgrade) {
    upgrade->setVisible(true);
    upgrade->setClickAni(true);
  }
  if (cancel) cancel->setVisible(false);
  if (upgrade && m_city->level >= m_city->maxLevel) {
    upgrade->SetSubIndex(2);
    upgrade->setClickAni(false);
  }
}

int CastleControlPanelScene::getMaxUpgradeCityCountWithVip() {
  DBSearcher* db = DBSearcher::sharedInstance();
  const GameDBConfigProto::TVIP* row = db ? db->searchVip(kVipUpgradeRow) : nullptr;
  MainModel* main = MainModel::sharedModel();
  const int vip = main ? main->getMainParam()->vipLevel : 0;
  if (!row || vip > kTopVipLevel) return -1;
  return static_cast<int>(vipColumn(*row, std::max(vip, 0)));
}

bool CastleControlPanelScene::checkUpgradeCityCount() const {
  const int most = getMaxUpgradeCityCountWithVip();
  return most == -1 || (model() ? model()->getUpgradingCityCount() : 0) < most;
}

void CastleControlPanelScene::closeByParent() {
  if (m_parent) m_parent->disposeCityInfoPanel();
}

bool CastleControlPanelScene::itemAction(Component* source, Component* clicked) {
  auto* sprite = dynamic_cast<CSprite*>(source);
  if (!sprite) sprite = dynamic_cast<CSprite*>(clicked);
  const int id = sprite ? sprite->GetID() : -1;
  if (!m_city || (id != kUpgradeSprite && id != kCancelUpgradeSprite)) return true;
  if (sprite != screenkit::sceneSprite(this, id)) return true;
  if (id == kUpgradeSprite) {
    if (m_city->level >= m_city->maxLevel) {
      screenkit::toast("主公，该城的等级已达上限!");
    } else if (!checkUpgradeCityCount()) {
      const int most = getMaxUpgradeCityCountWithVip();
      if (most >= 0) screenkit::toast("主公，同一时间只能升级" + std::to_string(most) + "个城池");
    } else if (!DBSearcher::sharedInstance()->getTerritoryCityLvlInfo(m_city->level)) {
      screenkit::toast("找不到城市等级信息");
    } else if (m_parent) {
      auto* panel = new CastleUpgradePanel(m_city);
      panel->setPosition((m_parent->getWidth() - panel->getWidth()) / 2,
                         (m_parent->getHeight() - panel->getHeight()) / 2);
      panel->show(m_parent);
    }
  } else if (m_parent) {
    const std::string text = screenkit::gbk(
        "[meta fontColor=\"0xFFDBD4B6\" fontSize=\"22\"/]将取消升级该城池，"
        "[meta fontColor=\"0xFFDBD4B6\" fontSize=\"22\"/]升级消耗不返还，确认吗？");
    DialogUtil::showYesAndNoDialog(
        text.c_str(), m_parent, static_cast<SEL_DialogCallback>(&TerritoryScene::castleCancelUpgradeCallback),
        false, true);
  }
  closeByParent();
  return true;
}

bool CastleControlPanelScene::callBackClose(ZelNode*, ZelNode*) {
  closeByParent();
  return true;
}

void CastleControlPanelScene::getWidthStr(std::string& text, unsigned fontSize, unsigned maxWidth) {
  zelframe::getWidthStr(text, fontSize, maxWidth);
}

void CastleControlPanelScene::clearGarrison() {
  for (CSprite* b : m_garrisonButtons)
    if (b) remove(b);
  m_garrisonButton = nullptr;
  dropChild(this, m_garrisonText);
  dropChild(this, m_garrisonHead);
}

void CastleControlPanelScene::placeGarrisonButton(int spriteId, SEL_ComponentAction callback) {
  const int slot = spriteId == kAskSprite ? 0 : spriteId == kWithdrawSprite ? 1 : 2;
  if (!m_garrisonButtons[slot]) m_garrisonButtons[slot] = copyPackageSprite(getProject(), spriteId);
  CSprite* b = m_garrisonButtons[slot];
  if (!b) return;
  const orect at = screenkit::layoutRect(this, kGarrisonButtonPlace);
  b->setPosition(at.iax, at.iay);
  b->registerItemActionCallback(this, callback);
  append(b);
  m_garrisonButton = b;
}

void CastleControlPanelScene::setCastleGarrisonInfo() {
  if (!m_city || !m_city->owned) return;
  clearGarrison();
  CABase* line = getBaseInLayout(0, kGarrisonLine);
  const orect lineRect = controlRectOf(line);
  m_garrisonText = new StringItem(false);
  m_garrisonText->setFontHeight(kGarrisonFont);
  m_garrisonText->setMultiLine(false);
  m_garrisonText->setAlign(1);
  m_garrisonText->setClipRectSetting(false);
  m_garrisonText->setPosition(lineRect.iax, lineRect.iay);
  m_garrisonText->setSize(lineRect.getw(), kGarrisonFont + 4);
  append(m_garrisonText);
  m_garrisonText->setVisible(true);
  switch (m_city->garrisonState) {
    case E_GARRISON_FRIEND: {
      GameFriendSvrComm::TGarrisonCityInfo* g =
          model() ? model()->searchGarrisonCityInfoById(m_city->cityId) : nullptr;
      if (!g) return;
      m_garrisonHead = new Component();
      m_garrisonHead->setFocusable(false);
      const orect area = screenkit::layoutRect(this, kHeadArea);
      m_garrisonHead->setPosition(area.iax, area.iay);
      int badgeX = 6, badgeY = 7, textX = 9, lift = -1;
      if (g->iParam2 != 0) {
        CSprite* frame = copyPackageSprite(getProject(), kFramePicture);
        const int fw = frame ? frame->getWidth() : area.getw(), fh = frame ? frame->getHeight() : area.geth();
        auto* file = m_common ? dynamic_cast<CResFile*>(m_common->GetObject(kDefaultPictureFile, ATYPE_FILE))
                              : nullptr;
        auto* picture = new NetImageView(file);
        picture->setPosition(6, 6);
        picture->setSize(fw - 12, fh - 12);
        picture->initImage(g->sParam6, false);
        if (frame) m_garrisonHead->append(frame);
        m_garrisonHead->append(picture);
        m_garrisonHead->setSize(fw, fh);
        badgeX = 0, badgeY = 3, textX = 5, lift = 2;
      } else {
        auto* icon = new HeroIcon();
        THeroHeadParam head;
        head.iconID = g->iParam3;
        head.category = 1;
        head.evolutionLevel = 1;
        icon->set(this, m_heroWindow.get(), &head);
        m_garrisonHead->append(icon);
        m_garrisonHead->setSize(icon->getWidth(), icon->getHeight());
      }
      if (m_garrisonHead->getWidth() > 0 && m_garrisonHead->getHeight() > 0) {
        m_garrisonHead->setScaleX(static_cast<float>(area.getw()) / m_garrisonHead->getWidth());
        m_garrisonHead->setScaleY(static_cast<float>(area.geth()) / m_garrisonHead->getHeight());
      }
      const int level = g->iParam7;
      if (CSprite* badge = copyPackageSprite(getProject(), kFriendBadge)) {
        badge->setPosition(badgeX, badgeY);
        m_garrisonHead->append(badge);
        auto* lv = new StringItem(false);
        lv->setFontHeight(16);
        lv->setFrontColor(kFriendLevelColour);
        lv->setStrokeEffect(kFriendLevelStroke, 2);
        lv->setAlign(1);
        lv->setString(std::to_string(level).c_str());
        lv->setSize(badge->getWidth() - 5, 16);
        lv->setPosition(textX, (badge->getHeight() - 16) / 2 - lift);
        badge->append(lv);
        badge->addToRecycleList(lv);
      }
      append(m_garrisonHead);
      placeGarrisonButton(kDismissSprite,
                          static_cast<SEL_ComponentAction>(&CastleControlPanelScene::garrisonDelCallBack));
      const std::string lv = screenkit::gbk("(Lv." + std::to_string(level) + ")");
      const std::string tail = screenkit::gbk(" 驻守中");
      const int fixed = TextUtil::getGBKStringWidth((lv + tail).c_str(), kGarrisonFont);
      std::string nick = g->sParam5;  // GBK from the server
      getWidthStr(nick, kGarrisonFont, static_cast<unsigned>(std::max(0, lineRect.getw() - fixed)));
      const std::string rich = "[meta fontColor=\"0xFFF39939\" fontSize=\"18\" /]" + nick + lv +
                               "[meta fontColor=\"0xFF659F92\" fontSize=\"18\" /]" + tail;
      m_garrisonText->setString(rich.c_str(), lineRect.getw(), true);
      const int w = TextUtil::getGBKStringWidth((nick + lv + tail).c_str(), kGarrisonFont);
      m_garrisonText->setPosition(lineRect.iax + (lineRect.getw() - w) / 2, lineRect.iay);
      break;
    }
    case E_GARRISON_OPEN:
      placeGarrisonButton(kWithdrawSprite,
                          static_cast<SEL_ComponentAction>(&CastleControlPanelScene::garrisonCloseCallBack));
      m_garrisonText->setFrontColor(kWaitingColour);
      m_garrisonText->setString(screenkit::gbk("等待好友驻守").c_str());
      break;
    case E_GARRISON_NONE: {
      placeGarrisonButton(kAskSprite,
                          static_cast<SEL_ComponentAction>(&CastleControlPanelScene::garrisonOpenCallBack));
      checkGarrisonOpenSprite();
      if (m_tipReason == kGarrisonNoPlace) {
        m_garrisonText->setVisible(false);
      } else {
        const int used = model() ? model()->getGarrisonOpenCityCount() : 0;
        const int most = model() ? model()->getGarrisonOpenCityMaxCount() : 0;
        const std::string rich = screenkit::gbk(
            "[meta fontColor=\"0xFF659F92\" fontSize=\"18\" /]允许好友驻守的城池 : "
            "[meta fontColor=\"0xFFF39939\" fontSize=\"18\" /]" +
            std::to_string(used) + "/" + std::to_string(most));
        m_garrisonText->setString(rich.c_str(), lineRect.getw(), true);
      }
      break;
    }
    default: break;
  }
}

void CastleControlPanelScene::setGarrisonTipType(GarrisonTipReason& reason) const {
  TerritoryModel* m = model();
  if (!m || !m_city || !m->isCanGarrisonByCityId(m_city->cityId)) {
    reason = kGarrisonNotAllowed;
    return;
  }
  const int n = m->getGarrisonOpenCityCount(), most = m->getGarrisonOpenCityMaxCount();
  if ((n < most && most >= 1) || most < 0)
    reason = kGarrisonOpen;
  else if (most == 0)
    reason = kGarrisonNoPlace;
  else
    reason = kGarrisonFull;
}

void CastleControlPanelScene::checkGarrisonOpenSprite() {
  GarrisonTipReason reason = kGarrisonOpen;
  setGarrisonTipType(reason);
  m_tipReason = reason;
  if (CSprite* b = m_garrisonButtons[0]) {
    b->SetSubIndex(reason == kGarrisonOpen ? 0 : 2);
    b->setClickAni(reason == kGarrisonOpen);
  }
}

bool CastleControlPanelScene::garrisonOpenCallBack(ZelNode*, ZelNode*) {
  if (!m_city) return true;
  switch (m_tipReason) {
    case kGarrisonNoPlace: {
      const int held = model() ? model()->getMineCityCount() : 0;
      const int needed = model() ? model()->getGarrisonOpenMiniPassNum() : 0;
      if (held < needed) screenkit::toast("再攻下" + std::to_string(needed - held) + "个城池开放驻守");
      break;
    }
    case kGarrisonFull: screenkit::toast("当前驻守城池已满"); break;
    case kGarrisonNotAllowed: screenkit::toast("该城不允许好友驻守"); break;
    default:
      TerritoryController::sendAskFriendsGarrisonReq(m_city->cityId, TerritoryClient::E_CITY_OP_OPEN);
      screenkit::toast("已发送邀请，等待好友驻守");
      break;
  }
  return true;
}

bool CastleControlPanelScene::garrisonCloseCallBack(ZelNode*, ZelNode*) {
  if (m_city)
    TerritoryController::sendAskFriendsGarrisonReq(m_city->cityId, TerritoryClient::E_CITY_OP_CLOSE);
  return true;
}

bool CastleControlPanelScene::garrisonDelCallBack(ZelNode*, ZelNode*) {
  if (m_parent)
    DialogUtil::showYesAndNoDialog(screenkit::gbk("是否取消好友支援").c_str(), m_parent,
                                   static_cast<SEL_DialogCallback>(&TerritoryScene::garrisonDelReqCallBack),
                                   false, false);
  return true;
}

}  // namespace zelframe
