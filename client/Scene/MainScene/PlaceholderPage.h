// Stands in for a feature whose page is not built yet: a plain panel that
// names the feature, so that the navigation around it still works.
#pragma once
#include <string>

#include "ZEL_Framework/framework/studio/StudioWindow.h"

namespace zelframe {

class StringItem;

class PlaceholderPage : public StudioWindow {
 public:
  static constexpr unsigned kBackColour = 0xFF20303C;
  static constexpr unsigned kFrameColour = 0xFF8FA3B0;
  static constexpr unsigned kTextColour = 0xFFE0E7CF;
  static constexpr int kFontHeight = 24;

  // `name` is the feature's name as the log and the panel show it.
  PlaceholderPage(const std::string& name, int width, int height);
  ~PlaceholderPage() override;

  const std::string& getName() const { return m_name; }

 private:
  std::string m_name;
  StringItem* m_text = nullptr;
};

}  // namespace zelframe
