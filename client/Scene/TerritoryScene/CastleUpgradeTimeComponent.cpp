#include "client/Scene/TerritoryScene/CastleUpgradeTimeComponent.h"

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "base/system/zelTime.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/TerritoryScene/TerritoryController.h"
#include "client/Scene/TerritoryScene/model/TerritoryModel.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Toast.h"

namespace zelframe {

namespace {

const char* const kCountdownPackage = "Territory.pakx";
const int kBackgroundSprite = 6;
const int kLayoutTable = 4;
const int kDefaultFontHeight = 20, kDefaultColour = -1, kDefaultX = 0;
const char* const kNoCityText = "升级时间找不到城池信息";
const char* const kZeroText = "00:00:00";

unsigned long long nowSeconds() { return zelGetCurTime() / 1000; }

}  // namespace

CastleUpgradeTimeComponent::CastleUpgradeTimeComponent(int cityId)
    : m_held(kCountdownPackage), m_project(m_held.project()), m_cityId(cityId) {
  init();
  updateTime(nowSeconds());
}

CastleUpgradeTimeComponent::~CastleUpgradeTimeComponent() {
  removeAll();
  delete m_background;
  delete m_timeText;
}

void CastleUpgradeTimeComponent::init() {
  m_startTime = nowSeconds();
  if (TerritoryModel* model = TerritoryModel::sharedModel()) m_city = model->searchCityInfoById(m_cityId);
  for (auto& u : DataCenter::sharedDataCenter()->territoryDataSource.getData().vecUpgradeCity) {
    if (u.iCityID == m_cityId) {
      m_upgradeEntry = &u;
      break;
    }
  }
  m_remainingAtStart = m_upgradeEntry ? m_upgradeEntry->iParam4 : 0;
  if (auto* source = m_project ? dynamic_cast<CSprite*>(m_project->GetObject(kBackgroundSprite, ATYPE_SPRITE))
                               : nullptr) {
    m_background = new CSprite(source->getProject());
    m_background->CopyFrom(source);
    setSize(m_background->getWidth(), m_background->getHeight());
    append(m_background);
  }
  int fontHeight = kDefaultFontHeight, colour = kDefaultColour, x = kDefaultX;
  if (TableDataSearcher::table(m_project, kLayoutTable)) {
    TableDataSearcher::searchValue(m_project, kLayoutTable, 0, 0, DTYPE_INT, fontHeight);
    TableDataSearcher::searchValue(m_project, kLayoutTable, 0, 1, DTYPE_INT, colour);
    TableDataSearcher::searchValue(m_project, kLayoutTable, 0, 2, DTYPE_INT, m_textX);
    TableDataSearcher::searchValue(m_project, kLayoutTable, 0, 3, DTYPE_INT, x);
  }
  m_timeText = new StringItem(false);
  m_timeText->setFrontColor(colour);
  m_timeText->setFontHeight(fontHeight);
  append(m_timeText);
  // Above the city sprite's top edge.
  setPosition(x, -getHeight());
}

std::string CastleUpgradeTimeComponent::timeText(int seconds) {
  if (seconds < 1) return kZeroText;
  const int hours = seconds / 3600;
  const int minutes = seconds / 60 - hours * 60;
  return screenkit::formatText("%02d:%02d:%02d", {hours, minutes, seconds % 60}, 15);
}

void CastleUpgradeTimeComponent::updateTime(unsigned long long now) {
  if (!m_city || !m_upgradeEntry) {
    Toast::show(screenkit::gbk(kNoCityText), 1.0f, 0.0f);
    return;
  }
  const int remaining =
      int((long long)(m_startTime + (unsigned long long)m_remainingAtStart) - (long long)now);
  // The model and the record count down with the countdown.
  m_city->upgrade.iParam4 = remaining;
  m_upgradeEntry->iParam4 = remaining;
  if (remaining < 1) {
    if (m_confirmSent) return;
    m_confirmSent = true;
    TerritoryController::sendTUpgradeCityConfirmReq(m_cityId);
  }
  const std::string text = timeText(remaining);
  // Laid out again only when a second has gone.
  if (text != m_text) {
    m_text = text;
    m_timeText->setString(m_text.c_str());
  }
  m_timeText->setPosition(m_textX, (getHeight() - m_timeText->getHeight()) / 2);
}

}  // namespace zelframe
