// Stands in for a feature whose page or screen is not built yet: a plain
// panel that names the feature, so that the navigation around it works.
#pragma once
#include <string>

#include "client/Scene/MainScene/SceneBase.h"

namespace zelframe {

class StringItem;

class PlaceholderPage : public SceneBase {
 public:
  static constexpr unsigned kBackColour = 0xFF20303C;
  static constexpr unsigned kTextColour = 0xFFE0E7CF;
  static constexpr int kFontHeight = 24;
  static constexpr int kTextMargin = 20;

  // `name` is the feature's own name (UTF-8) as the panel shows it.
  PlaceholderPage(const std::string& name, int width, int height);
  ~PlaceholderPage() override;

  bool keyPressed(int key) override;
  bool touchEventUp(int x, int y) override;

  const std::string& getName() const { return m_name; }
  // A separate screen: the back key or a tap shows its back UI again and
  // ends it; a second line says so.
  void setReturnsToBackUI(bool on);
  StringItem* getHint() const { return m_hint; }

 private:
  bool returnToBackUI();

  std::string m_name;
  StringItem* m_text = nullptr;  // owned through the recycle list
  StringItem* m_hint = nullptr;  // likewise
  bool m_returns = false;
};

}  // namespace zelframe
