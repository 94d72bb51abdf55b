#include "client/Scene/Util/GaugeScene.h"

#include <cstdio>
#include <string>

#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/RandomTips.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Tickets/TicketsProtocol.h"

namespace zelframe {

namespace {

const int kLayoutMap = 0;
const char* const kZoneLabel = "[meta fontColor=\"0xff7d6c35\" /]当前服务器:[meta fontColor=\"0xff9e8537\"/]";

std::function<void()>& zoneSceneOpener() {
  static std::function<void()> f;
  return f;
}

}  // namespace

void GaugeScene::setZoneSceneOpener(std::function<void()> opener) { zoneSceneOpener() = std::move(opener); }

GaugeScene::GaugeScene() {
  setProject(m_kit.loadPackage(kLoginResPackage));
  loadMapScene(kGaugeScene);
  init();
}

GaugeScene::~GaugeScene() {
  removeAndDelete(this, m_tips);
  removeAndDelete(this, m_zoneName);
}

void GaugeScene::init() {
  CABase* area = getBaseInLayout(kLayoutMap, kTipsItem);
  if (!area) std::fprintf(stderr, "GaugeScene: layout item %d missing, tips take no room\n", kTipsItem);
  orect r = area ? orect(area->getX(), area->getY(), area->getX() + area->getWidth(),
                         area->getY() + area->getHeight())
                 : orect();
  m_tips = new RandomTips(r);
  append(m_tips);
  if (CSprite* b = returnButton())
    b->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&GaugeScene::returnAction));
  else
    std::fprintf(stderr, "GaugeScene: no return button (sprite %d), the back key still returns\n",
                 kReturnButton);
  // The back key gives up the login the same way as the button.
  registerKeyEventHandler(this, static_cast<SEL_ComponentAction>(&GaugeScene::returnAction), kBackKey);
  m_zoneName = new StringItem(false);
  CABase* line = getBaseInLayout(kLayoutMap, kZoneNameItem);
  if (!line)
    std::fprintf(stderr, "GaugeScene: layout item %d missing, server line at the top\n", kZoneNameItem);
  m_zoneName->setPosition(getWidth() / 2 - kZoneNameOffset, line ? line->getY() : 0);
  append(m_zoneName);
  updateZoneName();
}

CSprite* GaugeScene::returnButton() {
  return dynamic_cast<CSprite*>(getBaseInLayout(m_touchLayer, kReturnButton));
}

void GaugeScene::handle(float dt) { StudioWindow::handle(dt); }

// Dispatched, so that the back key reaches returnAction instead of the
// quit dialog: giving up a login belongs to the zone list.
bool GaugeScene::keyPressed(int key) { return StudioWindow::keyPressed(key); }

bool GaugeScene::itemAction(Component*, Component*) { return false; }

void GaugeScene::showNotify() {
  StudioWindow::showNotify();
  diableGaugeSceneBtn();
  bool hall = TicketsProtocol::getInstance()->getLoginInfo().isStartFromHall();
  // Afresh on every showing: a second schedule would keep the old delay.
  m_kit.unschedule(this, &GaugeScene::showCancelBtnCallback);
  m_kit.schedule(this, &GaugeScene::showCancelBtnCallback, hall ? kCancelDelayFromHall : kCancelDelay, 0);
  updateZoneName();
}

void GaugeScene::diableGaugeSceneBtn() {
  if (CSprite* b = returnButton()) b->setVisible(false);
}

void GaugeScene::enableGaugeSceneBtn() {
  if (CSprite* b = returnButton()) b->setVisible(true);
}

void GaugeScene::showCancelBtnCallback(float) { enableGaugeSceneBtn(); }

void GaugeScene::updateZoneName() {
  if (!m_zoneName) return;
  m_zoneName->setSize(0, 0);
  // Engine text is GBK; the zone name of the login record already is.
  static const std::string label = screenkit::gbk(kZoneLabel);
  std::string text = label + TicketsProtocol::getInstance()->getLoginInfo().getSelectZoneName();
  m_zoneName->setString(text.c_str(), 0, true);
}

bool GaugeScene::returnAction(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (LumoGameSystem* game = LumoGameSystem::getSystemInstance()) game->closeSocketCommunicatorCenter(false);
  if (zoneSceneOpener()) zoneSceneOpener()();
  return true;
}

}  // namespace zelframe
