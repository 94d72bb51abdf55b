#include "client/Scene/MainScene/PlaceholderPage.h"

namespace zelframe {

PlaceholderPage::PlaceholderPage(const std::string& name, int width, int height) : m_name(name) {
  initBound(0, 0, width, height);
}

PlaceholderPage::~PlaceholderPage() {}

}  // namespace zelframe
