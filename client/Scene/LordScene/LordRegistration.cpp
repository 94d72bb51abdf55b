// Puts heaven worship among the adventure screens, the lord page on the
// main city's lord entry, the harem model into the model registry, the
// palace panel into the lord page and the harem's looks into the battle's
// beauty dialog.
#include "client/Scene/Fight/ActionFactory/BufferAnimation.h"
#include "client/Scene/LordScene/BeautyComm.h"
#include "client/Scene/LordScene/HeavenScene.h"
#include "client/Scene/LordScene/LordHaremModel.h"
#include "client/Scene/LordScene/LordPanels.h"
#include "client/Scene/LordScene/LordScene.h"
#include "client/Scene/LordScene/LordScenePalace.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/ModelManager/ModelManager.h"

namespace zelframe {

namespace {

const char* const kHeavenScreenName = "祭天";
const int kHeavenPlace = 1;  // below the dragon defence

class HaremBeautyArt : public BeautyArt {
 public:
  void setBeautySprite(CSprite* sprite, int haremId) override {
    BeautyComm::setBeautySprite(sprite, haremId);
  }
  Component* createBeautyBufferDesc(int haremId, bool useGiven, float value) override {
    return BeautyComm::createBeautyBufferDesc(haremId, useGiven, value);
  }
};

bool installLord() {
  ModelManager::setModelFactory(kModelLordHarem, ModelFactory::of<LordHaremModel>());
  static HaremBeautyArt art;
  BufferAnimation::setBeautyArt(&art);
  lordPanelMakers().palace = []() -> StudioWindow* { return new LordScenePalace(); };
  MainPages::registerAdventureScreen(
      kHeavenScreenName, []() -> Component* { return new HeavenScene(); }, kHeavenPlace);
  MainPages::registerPage(ENTRY_SELF, []() -> StudioWindow* { return new LordScene(LORD_TAB_INFO); });
  return true;
}

}  // namespace

}  // namespace zelframe

extern const int client_lord_installed;
const int client_lord_installed = (zelframe::installLord(), 1);
