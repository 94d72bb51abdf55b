#include "client/Scene/TerritoryScene/CastleUpgradePanel.h"

#include <algorithm>
#include <cstdio>

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/PromiseLog.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/TerritoryScene/TerritoryController.h"
#include "client/Scene/TerritoryScene/model/CityInfo.h"
#include "client/Scene/Util/StringItemUtils.h"

namespace zelframe {

namespace {

const char* const kUpgradePackage = "Territory.pakx";
const int kOkSprite = 0, kCancelSprite = 1;
const int kTitle = 19, kDurationLabel = 20, kDuration = 21, kPeriod = 28, kQuantityLabel = 22,
          kQuantityNow = 23, kQuantityNext = 24, kStorageLabel = 25, kStorageNow = 26, kStorageNext = 27;
const int kColourInt = 1;
const int kMinute = 60, kHour = 3600, kDay = 86400;

GameDBConfigProto::TCityLvl* levelRow(const CityInfo* city) {
  DBSearcher* db = city ? DBSearcher::sharedInstance() : nullptr;
  return db ? db->getTerritoryCityLvlInfo(city->level) : nullptr;
}

}  // namespace

CastleUpgradePanel::CastleUpgradePanel(CityInfo* city) : m_city(city) {
  setProject(m_kit.loadPackage(kUpgradePackage));
  initUI();
  setModuleDialog(false);
  setCloseAuto(true);
}

CastleUpgradePanel::~CastleUpgradePanel() { removeAll(); }

int CastleUpgradePanel::currentLevelValue(const std::vector<int>& values, int level) {
  if (values.empty()) return 0;
  if (level < 1) return values[0];
  return values[std::min<size_t>(static_cast<size_t>(level - 1), values.size() - 1)];
}

int CastleUpgradePanel::nextLevelValue(const std::vector<int>& values, int level) {
  if (values.empty()) return 0;
  if (level < 0) return values[0];
  return values[std::min<size_t>(static_cast<size_t>(level), values.size() - 1)];
}

std::string CastleUpgradePanel::periodText(int p) {
  if (p < kMinute) return std::string();
  if (p < kHour) return "[每" + std::to_string(p / kMinute) + "分钟]";
  if (p < kDay) return "[每" + std::to_string(p / kHour) + "小时]";
  return "[每天]";
}

std::string CastleUpgradePanel::durationText(int seconds) {
  const int hours = seconds / kHour;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hours, seconds / kMinute - hours * 60, seconds % kMinute);
  return buf;
}

int CastleUpgradePanel::upgradeCost() const {
  GameDBConfigProto::TCityLvl* row = levelRow(m_city);
  return row ? row->iSilver : -1;
}

bool CastleUpgradePanel::checkSilverBalance() const {
  const int cost = upgradeCost();
  if (cost < 0) return true;
  MainModel* main = MainModel::sharedModel();
  const int silver = main ? main->getMainParam()->silverBalance : 0;
  return cost <= silver;
}

std::string CastleUpgradePanel::getUpgradeCostTimeStr() const {
  GameDBConfigProto::TCityLvl* row = levelRow(m_city);
  return row ? durationText(row->iUpgradeTime) : std::string();
}

std::string CastleUpgradePanel::getCastleCDTime() const {
  return m_city ? periodText(m_city->productionPeriod) : std::string();
}

void CastleUpgradePanel::addText(int id, const std::string& utf8, int align) {
  const orect r = screenkit::layoutRect(this, id);
  CABase* item = getBaseInLayout(0, id);
  const int colour = item ? item->getUserDefinedInt(kColourInt) : -1;
  StringItem* t = StringItemUtils::createStringItem(screenkit::gbk(utf8), r, -1, colour, -1, align, false);
  if (!t) return;
  append(t);
  addToRecycleList(t);
  m_texts.emplace_back(id, t);
}

StringItem* CastleUpgradePanel::textAt(int id) const {
  for (const auto& t : m_texts)
    if (t.first == id) return t.second;
  return nullptr;
}

void CastleUpgradePanel::initUI() {
  if (!m_city) return;
  const int kind = m_city->cityKind;
  if (kind != E_CITY_KIND_DEFENCE && kind != E_CITY_KIND_TROOP && kind != E_CITY_KIND_SILVER) return;
  loadMapScene(kind == E_CITY_KIND_SILVER ? kSilverScene : kOtherScene);
  const int level = m_city->level;
  const std::vector<int>& values = kind == E_CITY_KIND_SILVER  ? m_city->silverOutputs
                                   : kind == E_CITY_KIND_TROOP ? m_city->troopValues
                                                               : m_city->defenceValues;
  const char* label = kind == E_CITY_KIND_SILVER  ? "银两产出："
                      : kind == E_CITY_KIND_TROOP ? "出征兵力："
                                                  : "防御强度：";
  addText(kTitle, "是否升级当前城池", 1);
  addText(kDurationLabel, "升级耗时：", 0);
  addText(kDuration, getUpgradeCostTimeStr(), 0);
  // A troops city gives its troops for every fight of the day.
  addText(kPeriod, kind == E_CITY_KIND_TROOP ? "[每天]" : getCastleCDTime(), 0);
  if (StringItem* p = textAt(kPeriod)) p->setClipRectSetting(false);
  addText(kQuantityLabel, label, 0);
  addText(kQuantityNow, std::to_string(currentLevelValue(values, level)), 0);
  addText(kQuantityNext, std::to_string(nextLevelValue(values, level)), 0);
  if (kind == E_CITY_KIND_SILVER) {
    addText(kStorageLabel, "存储上限：", 0);
    addText(kStorageNow, std::to_string(currentLevelValue(m_city->storageCaps, level)), 0);
    addText(kStorageNext, std::to_string(nextLevelValue(m_city->storageCaps, level)), 0);
  }
  // The price the confirm is charged, from the row the silver check reads.
  if (const int cost = upgradeCost(); cost >= 0) {
    addText(kCostLabel, "升级消耗：", 0);
    addText(kCost, std::to_string(cost) + "银两", 0);
  }
  if (CSprite* ok = screenkit::sceneSprite(this, kOkSprite))
    ok->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&CastleUpgradePanel::onOkBtnClickCallBack));
  if (CSprite* cancel = screenkit::sceneSprite(this, kCancelSprite))
    cancel->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&CastleUpgradePanel::onCancelBtnClickCallBack));
}

bool CastleUpgradePanel::onOkBtnClickCallBack(ZelNode*, ZelNode*) {
  if (!checkSilverBalance()) {
    screenkit::toast("主公，没有足够的银两");
    return true;
  }
  if (m_city) {
    // The price the dialog names, charged as the upgrade starts.
    if (const int cost = upgradeCost(); cost >= 0)
      Promise(TerritoryController::kUpgradeStartedMilestone).movesBy("silver", -cost).log();
    TerritoryController::sendTUpgradeCityReq(TerritoryController::kUpgradeStart, {m_city->cityId});
  }
  dispose();
  return true;
}

bool CastleUpgradePanel::onCancelBtnClickCallBack(ZelNode*, ZelNode*) {
  dispose();
  return true;
}

}  // namespace zelframe
