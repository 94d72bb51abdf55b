#include "client/Scene/TerritoryScene/TerritoryMap.h"

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/CCombiner.h"
#include "ZEL_Framework/framework/studio/ZCStudioAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "base/util/TextUtil.h"
#include "base/system/zelTime.h"
#include "ZEL_Framework/framework/item/widget/ImageView.h"
#include "ZEL_Framework/framework/studio/CResFile.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Heros/model/HeroParam.h"
#include "client/Scene/Icon/HeroIcon.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/TerritoryScene/CastleUpgradeTimeComponent.h"
#include "client/Scene/TerritoryScene/model/TerritoryModel.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Toast.h"

namespace zelframe {

namespace {

const char* const kPackage = "Territory.pakx";
const char* const kHeroIconPackage = "Character.pakx";
const char* const kCommonPackage = "CommonScene.pakx";
const int kHeroMapScene = 1;
const int kUpgradeEffectSprite = 99, kFinishEffectSprite = 100;
const int kGarrisonMarkSprite = 134, kFriendFrameSprite = 140;
const int kGarrisonMarkX = 65, kGarrisonMarkY = 11;
const int kFriendSize = 52, kFriendX = -10, kFriendY = 7;
const int kDefaultPicture = 8, kPictureInset = 6;
const int kTaxCombiner = 3;
const char* const kAttackedSuffix = "所驻守的城池被攻打!";

CSprite* copySprite(CProject* p, int id) {
  auto* source = p ? dynamic_cast<CSprite*>(p->GetObject(id, ATYPE_SPRITE)) : nullptr;
  if (!source) return nullptr;
  auto* copy = new CSprite(source->getProject());
  copy->CopyFrom(source);
  return copy;
}

TerritoryModel* ownModel() { return TerritoryModel::sharedModel(); }

}  // namespace

int TerritoryMap::levelTier(int level) { return level <= 4 ? 0 : (level <= 7 ? 1 : 2); }

TerritoryMap::TerritoryMap(AbstractTerritoryModel* model) : AbstractTerritoryMap(model) {
  setProject(m_kit.loadPackage(kPackage));
  initUI();
  float interval = 1.0f;
  if (SystemManager* sys = SystemManager::getSystemInstance()) interval = sys->getSpeed();
  m_kit.schedule(this, &TerritoryMap::timeCheckSchedule, interval);
  m_heroWindow = new StudioWindow();
  m_heroWindow->setProject(m_kit.loadPackage(kHeroIconPackage));
  m_heroWindow->loadMapScene(kHeroMapScene);
  m_commonProject = m_kit.loadPackage(kCommonPackage);
  updateSelf(nullptr);
}

TerritoryMap::~TerritoryMap() {
  delete m_heroWindow;
  destroyAnimation();
  destroyUpgradeUI();
  destroyGarrisonUI();
  destroyUI();
  setProject(nullptr);
}

void TerritoryMap::showNotify() {
  StudioWindow::showNotify();
  m_isShowing = true;
  updateUpgradeUI(nullptr);
}

void TerritoryMap::hideNotify() {
  StudioWindow::hideNotify();
  m_isShowing = false;
}

void TerritoryMap::timeCheckSchedule(float) {
  if (m_isShowing) updateUpgradeUI(nullptr);
}

void TerritoryMap::updateSelf(void* param) {
  updateUI();
  destroyUpgradeUI();
  updateUpgradeUI(param);
  destroyGarrisonUI();
  updateGarrisonUI(param);
}

int TerritoryMap::toCityState(CityInfo* city, CityUI* ui) {
  const int tier = levelTier(city->level);
  if (ui->attackMark) ui->attackMark->setVisible(false);
  if (ui->silverMark) ui->silverMark->setVisible(false);
  if (city->owned) {
    if (city->cityKind == E_CITY_KIND_SILVER && city->silverNow >= city->silverCap) createSilverAni(ui);
    return tier;
  }
  if (city->attackable) createAttackAni(ui);
  return 3 + tier;
}

void TerritoryMap::updateUpgradeUI(void* param) {
  int finished = -1;
  auto* p = static_cast<ObserverParam*>(param);
  const TerritoryComm::TCity* upgraded = noticeData<TerritoryUpgradeFinished>(p);
  if (upgraded && p->self == m_model) finished = upgraded->iCityID;
  const unsigned long long now = zelGetCurTime() / 1000;
  for (CityUI* ui : m_cityUIs) {
    CityInfo* city = m_model ? m_model->searchCityInfoById(ui->cityId) : nullptr;
    if (!city || !ui->citySprite) continue;
    if (city->isUpgradingCity()) {
      if (ui->upgradeTime) {
        ui->upgradeTime->updateTime(now);
      } else {
        ui->upgradeEffect = copySprite(getProject(), kUpgradeEffectSprite);
        if (ui->upgradeEffect) ui->citySprite->append(ui->upgradeEffect);
        ui->upgradeTime = new CastleUpgradeTimeComponent(city->upgrade.iCityID);
        ui->citySprite->append(ui->upgradeTime);
      }
    }
    if (ui->cityId == finished) playFinishEffect(ui);
  }
}

void TerritoryMap::playFinishEffect(CityUI* ui) {
  auto* sprite = getProject()
                     ? dynamic_cast<CSprite*>(getProject()->GetObject(kFinishEffectSprite, ATYPE_SPRITE))
                     : nullptr;
  CAction* effect = sprite ? copyAction(sprite->GetAction(0), getProject()) : nullptr;
  if (!effect) return;
  addToRecycleList(effect);
  opoint at(0, 0);
  ui->citySprite->runAction(TimeAction::create(effect->GetActionTotalTimeOfSecond(), ui->citySprite, effect,
                                               &at, nullptr, false, false, false));
}

void TerritoryMap::destroyUpgradeUI() {
  for (CityUI* ui : m_cityUIs) {
    if (!ui->upgradeTime) continue;
    // Only the upgrade's own decorations go: the city's marks stay on it.
    if (ui->citySprite) {
      if (ui->upgradeEffect) ui->citySprite->remove(ui->upgradeEffect);
      ui->citySprite->remove(ui->upgradeTime);
    }
    delete ui->upgradeEffect;
    delete ui->upgradeTime;
    ui->upgradeEffect = nullptr;
    ui->upgradeTime = nullptr;
  }
}

void TerritoryMap::updateGarrisonUI(void* param) {
  TerritoryModel* own = ownModel();
  for (CityUI* ui : m_cityUIs) {
    CityInfo* city = m_model ? m_model->searchCityInfoById(ui->cityId) : nullptr;
    if (!city || !ui->citySprite) continue;
    if (city->garrisonState == E_GARRISON_OPEN && !ui->garrisonMark) {
      ui->garrisonMark = copySprite(getProject(), kGarrisonMarkSprite);
      if (ui->garrisonMark) {
        ui->garrisonMark->setPosition(kGarrisonMarkX, kGarrisonMarkY);
        ui->citySprite->append(ui->garrisonMark);
      }
    }
    const GameFriendSvrComm::TGarrisonCityInfo* friendInfo =
        own ? own->searchGarrisonCityInfoById(city->cityId) : nullptr;
    if (city->garrisonState == E_GARRISON_FRIEND && !ui->garrisonFriend && friendInfo) {
      CSprite* frame = copySprite(getProject(), kFriendFrameSprite);
      if (!frame) continue;
      auto* box = new Component();
      box->setFocusable(false);
      box->setSize(frame->getWidth(), frame->getHeight());
      box->append(frame);
      if (friendInfo->iParam2 != 0) {
        // The friend's own picture, the common default until it arrives.
        auto* placeholder =
            m_commonProject ? dynamic_cast<CResFile*>(m_commonProject->GetObject(kDefaultPicture, ATYPE_FILE))
                            : nullptr;
        auto* picture = new NetImageView(placeholder);
        picture->setPosition(kPictureInset, kPictureInset);
        picture->setSize(frame->getWidth() - 2 * kPictureInset, frame->getHeight() - 2 * kPictureInset);
        picture->initImage(friendInfo->sParam6, false);
        box->append(picture);
      } else {
        THeroHeadParam head;
        head.iconID = friendInfo->iParam3;
        head.category = 1;
        head.evolutionLevel = 1;
        auto* icon = new HeroIcon();
        icon->set(this, m_heroWindow, &head);
        icon->setPosition(0, 0);
        if (icon->getWidth() > 0 && icon->getHeight() > 0) {
          icon->setScaleX(float(frame->getWidth()) / float(icon->getWidth()));
          icon->setScaleY(float(frame->getHeight()) / float(icon->getHeight()));
        }
        box->append(icon);
      }
      if (box->getWidth() > 0 && box->getHeight() > 0) {
        box->setScaleX(float(kFriendSize) / float(box->getWidth()));
        box->setScaleY(float(kFriendSize) / float(box->getHeight()));
      }
      box->setPosition(kFriendX, kFriendY);
      ui->garrisonFriend = box;
      ui->citySprite->append(box);
    }
  }
  auto* p = static_cast<ObserverParam*>(param);
  if (const auto* push = noticeData<TerritoryCancelGarrison>(p)) {
    Toast::show(push->sPushInfo + screenkit::gbk(kAttackedSuffix), 1.0f, 0.0f);
  }
}

void TerritoryMap::destroyGarrisonUI() {
  for (CityUI* ui : m_cityUIs) {
    if (ui->citySprite) {
      if (ui->garrisonMark) ui->citySprite->remove(ui->garrisonMark);
      if (ui->garrisonFriend) ui->citySprite->remove(ui->garrisonFriend);
    }
    if (ui->garrisonFriend) {
      // The box owns its frame and picture.
      for (int i = ui->garrisonFriend->getComponentsCount(); i-- > 0;) {
        Component* c = ui->garrisonFriend->getComponent(i);
        ui->garrisonFriend->remove(c);
        delete c;
      }
    }
    delete ui->garrisonMark;
    delete ui->garrisonFriend;
    ui->garrisonMark = nullptr;
    ui->garrisonFriend = nullptr;
  }
}

void TerritoryMap::createSilverAnimation() {
  auto* combiner = getProject()
                       ? dynamic_cast<CCombiner*>(getProject()->GetObject(kTaxCombiner, ATYPE_COMBINER))
                       : nullptr;
  if (!combiner || !combiner->getBaseZCActionTree()) return;
  bool first = true;
  for (CityUI* ui : m_cityUIs) {
    CityInfo* city = m_model ? m_model->searchCityInfoById(ui->cityId) : nullptr;
    if (!city || !city->owned || city->silverNow <= 0 || !ui->citySprite) continue;
    ZCAction* tree = combiner->getBaseZCActionTree()->getCopyChilds();
    if (!tree) continue;
    auto* built = zcKeepAs<ZCFiniteTimeAction>(tree->newZCActionFromChilds());
    zcDiscardUnowned(tree);
    if (!built) continue;
    // One callback however many cities play it.
    ZCFiniteTimeAction* end =
        first ? static_cast<ZCFiniteTimeAction*>(ZCCallFunc::create(
                    this, static_cast<SEL_CallFunc>(&TerritoryMap::onSilverAnimationEndCallBack)))
              : static_cast<ZCFiniteTimeAction*>(ExtraAction::create());
    first = false;
    ui->citySprite->remvoveAllActions();
    ui->citySprite->runAction(ZCSequence::create(built, end, nullptr));
  }
}

void TerritoryMap::onSilverAnimationEndCallBack() {
  if (TerritoryModel* own = ownModel()) own->clearCitySilverToZero();
  updateSelf(nullptr);
}

void getWidthStr(std::string& text, unsigned fontSize, unsigned maxWidth) {
  const int max = int(maxWidth);
  if (TextUtil::getGBKStringWidth(text.c_str(), fontSize) < max) return;
  const int dots = 4 * TextUtil::getGBKStringWidth(".", fontSize);
  int sum = 0;
  size_t taken = 0;
  bool over = false;
  for (size_t i = 0; i < text.size();) {
    const size_t n = (static_cast<unsigned char>(text[i]) & 0x80) && i + 1 < text.size() ? 2 : 1;
    sum += TextUtil::getGBKStringWidth(text.substr(i, n).c_str(), fontSize);
    if (sum + dots < max) taken = i + n;
    i += n;
    if (sum > max) {
      over = true;
      break;
    }
  }
  if (over) text = text.substr(0, taken) + "...";
}

}  // namespace zelframe
