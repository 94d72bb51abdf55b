#include "client/Scene/Heros/HeroTreeScene.h"

#include "ZEL_Framework/framework/item/widget/Table.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/Heros/HeroDetailScene.h"
#include "client/Scene/Heros/HeroItem.h"
#include "client/Scene/Heros/HerosController.h"
#include "client/Scene/Icon/HeroIcon.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/Setting.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

namespace heroatlas {
const char* const kNoIconToast = "英雄谱找不到图标";
const char* const kNoGeneralToast = "英雄谱找不到英雄信息";
const char* const kChartFailedToast = "主公，获取英雄图鉴信息失败，请重试。";
constexpr int kGeneralSlot = 0;

orect elementRect(StudioWindow* w, int id) {
  CABase* e = heroitem::element(w, 0, id);
  if (!e) return orect(0, 0, 0, 0);
  return orect(e->getX(), e->getY(), e->getX() + e->getWidth(), e->getY() + e->getHeight());
}
}  // namespace heroatlas

using namespace heroatlas;
using heroitem::kHerosPackage;

HeroTreeScene::HeroTreeScene() : m_characters(m_kit.loadPackage(kCharacterPackage)) {
  setProject(m_kit.loadPackage(kHerosPackage));
  loadMapScene(kAtlasScene);
  m_kit.listenReconnection(this);
}

HeroTreeScene::~HeroTreeScene() { clear(); }

void HeroTreeScene::clear() {
  if (!m_grid) return;
  remove(m_grid);
  for (auto& row : m_rows)
    for (HeroIcon* head : row) delete head;
  m_rows.clear();
  delete m_grid;
  m_grid = nullptr;
}

void HeroTreeScene::updateUI(const std::vector<GameSvrClientProto::TGeneralChartState>& states) {
  clear();
  m_repeated = false;
  m_grid = new Table();
  const orect cell = elementRect(this, kCellElement);
  DBSearcher* db = DBSearcher::sharedInstance();
  bool haveQuality = false;
  int quality = 0, count = 0;
  std::vector<HeroIcon*> row;
  for (const GameSvrClientProto::TGeneralChartState& state : states) {
    GameDBConfigProto::TGeneral* general = db ? db->searchHeroGeneral(state.iGeneralID) : nullptr;
    if (!general) continue;
    if (!haveQuality) {
      quality = general->iQuality;
      haveQuality = true;
    }
    THeroHeadParam head;
    head.category = general->iQuality;
    head.iconID = general->iIcon;
    head.mask = state.iState != kStateAvailable;
    if (state.iState != kStateAvailable && state.iState != 0 && state.iState != 2) head.iconID = -1;
    auto* icon = new HeroIcon();
    icon->setIntValue(kGeneralSlot, general->iID);
    icon->set(this, cell, false, &head);
    if (state.iState == kStateAvailable)
      icon->registerItemActionCallback(this,
                                       static_cast<SEL_ComponentAction>(&HeroTreeScene::heroHeadCallback));
    else
      icon->setFocusable(false);
    if (general->iQuality == quality) {
      row.push_back(icon);
      if (++count % kHeadsPerRow == 0) {
        m_rows.push_back(row);
        row.clear();
        count = 0;
      }
    } else {
      if (!row.empty()) m_rows.push_back(row);
      row.assign(1, icon);
      count = 1;
      quality = general->iQuality;
    }
  }
  if (!row.empty()) m_rows.push_back(row);
  const orect grid = elementRect(this, kGridElement);
  m_grid->initBound(grid.iax, grid.iay, grid.getw(), grid.geth());
  std::vector<std::vector<Component*>> cells;
  for (auto& r : m_rows) cells.emplace_back(r.begin(), r.end());
  m_grid->setTable(cells);
  append(m_grid);
}

bool HeroTreeScene::heroHeadCallback(ZelNode* sender, ZelNode* head) {
  screenkit::playPress();
  // Item actions hand the tapped head over first.
  Component* icon = dynamic_cast<Component*>(head ? head : sender);
  if (!icon) {
    screenkit::toast(kNoIconToast);
    return true;
  }
  DBSearcher* db = DBSearcher::sharedInstance();
  GameDBConfigProto::TGeneral* general =
      db ? db->searchHeroGeneral(icon->getIntValue(kGeneralSlot)) : nullptr;
  if (!general) {
    screenkit::toast(kNoGeneralToast);
    return true;
  }
  m_detail = THeroParam();
  m_detail.heroID = general->iID;
  m_detail.iconID = general->iIcon;
  m_detail.category = general->iQuality;
  m_detail.profession = general->iClass;
  m_detail.attack = general->fAttack;
  m_detail.defence = general->fDefense;
  m_detail.hp = general->fHP;
  auto* dialog = new HeroDetailScene(HeroDetailScene::SCENE_STATE_ATLAS, &m_detail);
  dialog->showOverRoot();
  return true;
}

void HeroTreeScene::replaySuccess() {
  if (!m_refresh) return;
  if (m_repeated) {
    m_repeated = false;
    screenkit::toast(kChartFailedToast);
    return;
  }
  m_repeated = true;
  HerosController::sendHeroChartReq();
}

}  // namespace zelframe
