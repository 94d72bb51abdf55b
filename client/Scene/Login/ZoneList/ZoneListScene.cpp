#include "client/Scene/Login/ZoneList/ZoneListScene.h"

#include "ZEL_Framework/framework/actions/ZCActionEase.h"
#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/Protocol/DirSvrClientProto.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/RandomTips.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Tickets/TicketsProtocol.h"
#include "client/Utils/GlobalDataUtil.h"

namespace zelframe {

const char* const kZoneMaintenanceText = "该区正在维护中,请稍后再试！";

namespace {
const int kZoneLayout = 0;
const int kStateNormal = 0;
const int kStateMaintenance = 4;
const int kStateBadgeOne = 8;
const int kStateBadgeZero = 16;
}  // namespace

ZoneListItem::ZoneListItem(CSprite* badgeSprite, CSprite* backgroundSprite,
                           DirSvrClientProto::TGameZoneInfo& zone)
    : m_zoneId(zone.nZoneID), m_state(zone.nZoneStatus), m_name(zone.sZoneName) {
  if (backgroundSprite) {
    auto* bg = new CSprite(backgroundSprite->getProject());
    bg->CopyFrom(backgroundSprite);
    addToRecycleList(bg);
    append(bg);
    setSize(bg->getWidth(), bg->getHeight());
  }
  m_label = new StringItem(false);
  m_label->setFontHeight(kFontHeight);
  m_label->setFrontColor(int(kFrontColour));
  m_label->setShadeEffect(int(kShadeColour), 1);
  m_label->setString(m_name.c_str());
  m_label->setFocusable(false);
  m_label->setPosition(getX() + (getWidth() - m_label->getWidth()) / 2,
                       getY() + (getHeight() - m_label->getHeight()) / 2);
  append(m_label);
  if (!badgeSprite) return;
  int action = -1;
  switch (m_state) {
    case kStateNormal: m_label->setFrontColor(int(kNormalColour)); break;
    case kStateMaintenance: m_label->setFrontColor(int(kMaintenanceColour)); break;
    case kStateBadgeOne: action = 1; break;
    case kStateBadgeZero: action = 0; break;
    default: break;
  }
  if (action < 0) return;
  m_badge = new CSprite(badgeSprite->getProject());
  m_badge->CopyFrom(badgeSprite);
  m_badge->SetSubIndex(action);
  m_badge->setFocusable(false);
  m_badge->setPosition(getWidth() - m_badge->getWidth() - kBadgeRight, kBadgeTop);
  addToRecycleList(m_badge);
  append(m_badge);
}

ZoneListItem::~ZoneListItem() { removeAndDelete(this, m_label); }

ZoneListScene::ZoneListScene() {
  if (CProject* project = m_kit.loadPackage(kLoginResPackage)) setProject(project);
  loadMapScene(kMapScene);
  setModuleDialog(false);
  orect r = boundsOf(getBaseInLayout(kZoneLayout, kTableItem));
  m_table.setPosition(r.iax, r.iay);
  m_table.setSize(r.getw(), r.geth());
  DirSvrClientProto::TGetZoneListRsp zones = GlobalDataUtil::getZoneListData();
  CSprite* badge = dynamic_cast<CSprite*>(getBaseInChipSet(kChipSet, kBadgeChip));
  CSprite* background = dynamic_cast<CSprite*>(getBaseInChipSet(kChipSet, kBackgroundChip));
  for (DirSvrClientProto::TGameZoneInfo& z : zones.vecGameZoneInfo) {
    if (m_rows.empty() || m_rows.back().size() == size_t(kPerRow)) m_rows.emplace_back();
    auto* item = new ZoneListItem(badge, background, z);
    item->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&ZoneListScene::zoneItemAction));
    addToRecycleList(item);
    m_rows.back().push_back(item);
  }
  m_table.setRowGap(kRowGap);
  m_table.setTable(m_rows);
  append(&m_table);
}

ZoneListScene* ZoneListScene::s_open = nullptr;

ZoneListScene::~ZoneListScene() {
  if (s_open == this) s_open = nullptr;
  remove(&m_table);
}

bool ZoneListScene::zoneItemAction(ZelNode* sender, ZelNode* item) {
  auto* zone = dynamic_cast<ZoneListItem*>(item);
  if (!zone) zone = dynamic_cast<ZoneListItem*>(sender);
  if (!zone) return true;
  if (zone->state() == kMaintenance) {
    screenkit::toast(kZoneMaintenanceText);
    return true;
  }
  LoginInfo& info = TicketsProtocol::getInstance()->getLoginInfo();
  info.setSelectZoneID(zone->zoneId());
  info.saveTicketsInfo();
  dispose();
  return true;
}

void ZoneListScene::show(Component* parent) {
  StudioDialog::show(parent);
  s_open = this;
  if (!parent) return;
  setPosition((parent->getWidth() - getWidth()) / 2, parent->getHeight());
  runAction(ZCEaseOut::create(ZCMoveBy::create(kSlideSeconds, opoint(0, -getHeight())), kSlideRate));
}

void ZoneListScene::dispose() {
  // A second press during the slide finds the dialog no longer focusable.
  if (!isFocusable()) return;
  setFocusable(false);
  ZCCallFunc* done = ZCCallFunc::create(this, static_cast<SEL_CallFunc>(&ZoneListScene::callBackDispose));
  runAction(ZCSequence::create(
      ZCEaseOut::create(ZCMoveBy::create(kSlideSeconds, opoint(0, getHeight())), kSlideRate), done, nullptr));
}

void ZoneListScene::callBackDispose() {
  if (s_open == this) s_open = nullptr;
  StudioDialog::dispose();
}

void ZoneListScene::closeOpenNow() {
  ZoneListScene* open = s_open;
  if (!open) return;
  s_open = nullptr;
  open->remvoveAllActions();
  open->StudioDialog::dispose();
}

}  // namespace zelframe
