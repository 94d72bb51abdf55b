// Stands in for the scripts' adventure page ("奇遇") while the script table
// that builds it is absent: one labelled button a registered adventure
// screen (MainPages::registerAdventureScreen), which opens that screen in
// the main area; the back key there comes back here.
#pragma once
#include <vector>

#include "client/Scene/MainScene/SceneBase.h"

namespace zelframe {

class AdventurePage : public SceneBase {
 public:
  static constexpr unsigned kBackColour = 0xFF20303C;
  static constexpr unsigned kButtonColour = 0xFF6D4C21;
  static constexpr unsigned kTextColour = 0xFFF5E6C8;
  static constexpr int kButtonWidth = 360, kButtonHeight = 72, kButtonGap = 28, kFontHeight = 30;

  AdventurePage(int width, int height);
  ~AdventurePage() override;

  // The button of screen `index`, or null.
  Component* getButton(int index) const;
  int buttonCount() const { return static_cast<int>(m_buttons.size()); }
  bool onButton(ZelNode* source, ZelNode*);

 private:
  std::vector<Component*> m_buttons;  // owned through the recycle list
};

}  // namespace zelframe
