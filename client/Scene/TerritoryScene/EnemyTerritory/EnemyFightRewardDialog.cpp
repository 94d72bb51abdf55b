#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyFightRewardDialog.h"

#include <string>
#include <utility>

#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryModel.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/StringItemUtils.h"

namespace zelframe {

namespace {

const char* const kRewardPackage = "Territory.pakx";

int rewardItemInt(CABase* b, int i, int fallback) {
  return b && b->getUserDefinedIntLength() > i ? b->getUserDefinedInt(i) : fallback;
}

}  // namespace

EnemyFightRewardDialog::EnemyFightRewardDialog(std::function<void()> leave) : m_leave(std::move(leave)) {
  setProject(m_kit.loadPackage(kRewardPackage));
  loadMapScene(kScene);
  initUI();
  setModuleDialog(false);
  setCloseAuto(true);
}

EnemyFightRewardDialog::~EnemyFightRewardDialog() {
  if (m_rewardAnimationHolder) m_rewardAnimationHolder->remvoveAllActions();
}

StringItem* EnemyFightRewardDialog::line(int item, const char* label, int amount, StringItem** copies) {
  const orect r = screenkit::layoutRect(this, item);
  const int colour = rewardItemInt(getBaseInLayout(0, item), 1, -1);
  const std::string number = std::to_string(amount);
  StringItem* shown =
      StringItemUtils::appendString(this, screenkit::gbk(std::string(label)) + number, r, colour, 0, true);
  for (int i = 0; i < 2; ++i) {
    copies[i] = StringItemUtils::createStringItem(number, r, colour, 0, 1, false);
    addToRecycleList(copies[i]);
  }
  return shown;
}

void EnemyFightRewardDialog::initUI() {
  EnemyTerritoryModel* model = EnemyTerritoryModel::existingInstance();
  const orect count = screenkit::layoutRect(this, kCountItem);
  if (CSprite* glyphs = packageSprite(getProject(), kDigitSprite)) {
    static char digits[] = "0123456789";
    const std::string n = std::to_string(EnemyTerritoryModel::getOccupiedCityCount());
    m_count = StringItemUtils::createImageText(n.c_str(), count, digits, glyphs, ImageText::ALIGN_CENTER, 0);
    m_count->setPosition(count.iax + (count.getw() - m_count->getWidth()) / 2, count.iay);
    append(m_count);
    addToRecycleList(m_count);
  }
  m_silverLine = line(kSilverItem, "银两：", model ? model->capturedSilver() : 0, m_copies);
  m_honourLine = line(kHonourItem, "荣誉：", model ? model->capturedHonour() : 0, m_copies + 2);
  createRewardAnimation(m_copies[0], m_copies[1], m_copies[2], m_copies[3]);
}

void EnemyFightRewardDialog::createRewardAnimation(Component* silverA, Component* silverB, Component* honourA,
                                                   Component* honourB) {
  if (!m_rewardAnimationHolder) {
    m_rewardAnimationHolder = new Component();
    append(m_rewardAnimationHolder);
    addToRecycleList(m_rewardAnimationHolder);
  }
  m_animated = screenkit::runCombiner(
      getProject(), kRewardCombiner, m_rewardAnimationHolder, *this,
      {{kSilverNodeA, silverA}, {kSilverNodeB, silverB}, {kHonourNodeA, honourA}, {kHonourNodeB, honourB}},
      ZCCallFunc::create(this, callfunc_selector(EnemyFightRewardDialog::onPlayAnimationEnd)));
}

void EnemyFightRewardDialog::dispose() {
  StudioDialog::dispose();
  if (m_left) return;
  m_left = true;
  if (m_leave) m_leave();
}

}  // namespace zelframe
