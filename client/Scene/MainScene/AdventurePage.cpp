#include "client/Scene/MainScene/AdventurePage.h"

#include <string>

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "base/util/zelLog.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/StringItemUtils.h"

namespace zelframe {

namespace {
const char* const kAdventureLogTag = "AdventurePage";
const char* const kNoAdventure = "暂无奇遇";
}  // namespace

AdventurePage::AdventurePage(int width, int height) {
  initBound(0, 0, width, height);
  setBackColor(static_cast<int>(kBackColour));
  const int count = MainPages::adventureScreenCount();
  const int x = (width - kButtonWidth) / 2;
  int y = height / 4;
  if (count == 0) {
    orect line(opoint(kButtonGap, y), osize(width - 2 * kButtonGap, kFontHeight));
    StringItemUtils::appendString(this, screenkit::gbk(kNoAdventure), line, static_cast<int>(kTextColour),
                                  Graphics_HCENTER, true);
  }
  for (int i = 0; i < count; ++i) {
    Component* button = new Component();
    button->initBound(x, y, kButtonWidth, kButtonHeight);
    button->setBackColor(static_cast<int>(kButtonColour));
    button->setFocusable(true);
    button->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&AdventurePage::onButton));
    orect line(opoint(0, (kButtonHeight - kFontHeight) / 2), osize(kButtonWidth, kFontHeight));
    StringItemUtils::appendString(button, screenkit::gbk(MainPages::adventureScreenName(i)), line,
                                  static_cast<int>(kTextColour), Graphics_HCENTER, true);
    append(button);
    m_buttons.push_back(button);
    y += kButtonHeight + kButtonGap;
  }
}

AdventurePage::~AdventurePage() {}

Component* AdventurePage::getButton(int index) const {
  return index >= 0 && index < buttonCount() ? m_buttons[index] : nullptr;
}

bool AdventurePage::onButton(ZelNode* source, ZelNode*) {
  for (int i = 0; i < buttonCount(); ++i) {
    if (m_buttons[i] != source) continue;
    screenkit::playPress();
    RootScene* root = RootScene::shareRootScene();
    Component* screen = MainPages::makeAdventureScreen(i);
    if (!root || !screen) {
      log(kAdventureLogTag, "adventure screen %d made nothing", i);
      return true;
    }
    root->replaceMainUI(screen, POS_IN_MIDDLE);
    return true;
  }
  return false;
}

}  // namespace zelframe
