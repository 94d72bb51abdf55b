// The lord's palace over the demo harem: its story and the pick button, the chosen
// beauty's detail (half hearts, her words, the term and her buff), the gift
// selector of the demo lord's jewellery and the change's confirmation.
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Protocol/Harem.h"
#include "client/Scene/LordScene/GiftSelecotrScene.h"
#include "client/Scene/LordScene/LordHaremModel.h"
#include "client/Scene/LordScene/LordScenePalace.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "tools/screens/Stage.h"

using namespace zelframe;

namespace {

const int kPalaceBack = static_cast<int>(0xff1e2a1a);
const int kPalaceFrames = 15;
const int kPalaceTop = 162;

Harem::TBeautyInfo palaceBeauty(int id, int haremRow, int intimacy) {
  Harem::TBeautyInfo b;
  b.iBeautyID = id;
  b.iHaremID = haremRow;
  b.iIntimacy = intimacy;
  return b;
}

// The palace panel where the lord page puts it, after a list naming
// `chosen` (0: none) of the demo's three beauties.
LordScenePalace* showPalace(screens::Stage& s, int chosen, StudioWindow** shownOn = nullptr) {
  ModelManager::sharedInstance();
  auto* back = new StudioWindow();
  back->setSize(screens::kScreenW, screens::kScreenH);
  back->setBackColor(kPalaceBack);
  s.adopt(back);
  if (shownOn) *shownOn = back;
  auto* palace = new LordScenePalace();
  palace->setPosition(0, kPalaceTop);
  back->append(palace);
  back->addToRecycleList(palace);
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

void showGifts(screens::Stage& s) {
  StudioWindow* back = nullptr;
  showPalace(s, 1, &back);
  auto* gifts = new GiftSelecotrScene();
  gifts->setPosition((screens::kScreenW - gifts->getWidth()) / 2,
                     (screens::kScreenH - gifts->getHeight()) / 2);
  if (!gifts->rows().empty()) {
    gifts->rows().front()->setSelected(true);
    gifts->onGiftItemSeleted(gifts->rows().front());
  }
  gifts->show(back);
}

void showChange(screens::Stage& s) {
  LordScenePalace* palace = showPalace(s, 1);
  if (LordSceneBeautyDetail* detail = palace->detail()) detail->onChangeBtnClick(nullptr, nullptr);
}

const bool registered[] = {
    screens::registerScreen("lord-palace-story", showStory, kPalaceFrames),
    screens::registerScreen("lord-palace-pick", showPick, kPalaceFrames),
    screens::registerScreen("lord-palace-beauty", showBeauty, kPalaceFrames),
    screens::registerScreen("lord-palace-gifts", showGifts, kPalaceFrames),
    screens::registerScreen("lord-palace-change", showChange, kPalaceFrames),
};

}  // namespace
