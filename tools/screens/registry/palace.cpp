// The lord's palace on the lord page over the demo harem: its story and the
// pick button, the chosen beauty's detail (half hearts, her words, the term
// and her buff), the gift selector 赠送珠宝 opens over the root scene with the
// demo lord's jewellery, and the change's confirmation.
#include "client/Protocol/Harem.h"
#include "client/Scene/LordScene/GiftSelecotrScene.h"
#include "client/Scene/LordScene/LordHaremModel.h"
#include "client/Scene/LordScene/LordScenePalace.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/LordStage.h"

using namespace zelframe;

namespace {

const int kPalaceFrames = 15;

Harem::TBeautyInfo palaceBeauty(int id, int haremRow, int intimacy) {
  Harem::TBeautyInfo b;
  b.iBeautyID = id;
  b.iHaremID = haremRow;
  b.iIntimacy = intimacy;
  return b;
}

// The palace tab of the lord page, after a list naming `chosen` (0: none)
// of the demo's three beauties.
LordScenePalace* showPalace(screens::Stage& s, int chosen) {
  ModelManager::sharedInstance();
  LordScene* page = screens::showLordPage(s, LORD_TAB_PALACE);
  auto* palace = page ? dynamic_cast<LordScenePalace*>(page->palacePanel()) : nullptr;
  // No server answers the panel's request here.
  WaitingAnimation::notifyDispose();
  Harem::TGetHaremsRsp list;
  list.vecBeauty = {palaceBeauty(1, 1, 6), palaceBeauty(2, 2, 1), palaceBeauty(3, 3, 1)};
  list.iChosenBeautyID = chosen;
  list.iLeftSeconds = 3725;
  list.iChangeCost = 50;
  if (LordHaremModel* model = LordHaremModel::sharedModel()) {
    model->setWords(E_BEAUTY_WORDS_OPENING);
    model->initBeautyDetail(list);
  }
  return palace;
}

// The first time: the palace's story over the pick button.
void showStory(screens::Stage& s) { showPalace(s, 0); }

void showPick(screens::Stage& s) {
  if (GuideCenter* guide = GuideCenter::shareInstance())
    guide->setGuidedAndSave(GuideCenter::TRIGGER_GUIDE_LORD_PALACE);
  showPalace(s, 0);
}

void showBeauty(screens::Stage& s) { showPalace(s, 1); }

// 赠送珠宝 opens the selector over the root scene; its first piece chosen.
void showGifts(screens::Stage& s) {
  LordScenePalace* palace = showPalace(s, 1);
  LordSceneBeautyDetail* detail = palace ? palace->detail() : nullptr;
  if (!detail) return;
  detail->onGiveBtnClick(nullptr, nullptr);
  RootScene* root = RootScene::shareRootScene();
  for (int i = root ? root->getPopComponentsCount() - 1 : -1; i >= 0; --i)
    if (auto* gifts = dynamic_cast<GiftSelecotrScene*>(root->getPopComponent(i))) {
      if (!gifts->rows().empty()) {
        gifts->rows().front()->setSelected(true);
        gifts->onGiftItemSeleted(gifts->rows().front());
      }
      break;
    }
}

void showChange(screens::Stage& s) {
  LordScenePalace* palace = showPalace(s, 1);
  if (LordSceneBeautyDetail* detail = palace ? palace->detail() : nullptr)
    detail->onChangeBtnClick(nullptr, nullptr);
}

const bool registered[] = {
    screens::registerScreen("lord-palace-story", showStory, kPalaceFrames),
    screens::registerScreen("lord-palace-pick", showPick, kPalaceFrames),
    screens::registerScreen("lord-palace-beauty", showBeauty, kPalaceFrames),
    screens::registerScreen("lord-palace-gifts", showGifts, kPalaceFrames),
    screens::registerScreen("lord-palace-change", showChange, kPalaceFrames),
};

}  // namespace
