#include "client/Scene/MainScene/PlaceholderPage.h"

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "base/util/Geometry.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/StringItemUtils.h"

namespace zelframe {

namespace {
const char* const kUnderConstruction = "功能建设中";
const char* const kTapToReturn = "轻触任意处返回";
}  // namespace

PlaceholderPage::PlaceholderPage(const std::string& name, int width, int height) : m_name(name) {
  initBound(0, 0, width, height);
  setBackColor(static_cast<int>(kBackColour));
  orect line(opoint(kTextMargin, height / 3), osize(width - 2 * kTextMargin, kFontHeight));
  std::string text = screenkit::gbk(m_name + " " + kUnderConstruction);
  m_text =
      StringItemUtils::appendString(this, text, line, static_cast<int>(kTextColour), Graphics_HCENTER, true);
}

PlaceholderPage::~PlaceholderPage() {}

void PlaceholderPage::setReturnsToBackUI(bool on) {
  m_returns = on;
  if (!on || m_hint) return;
  orect line(opoint(kTextMargin, getHeight() / 3 + 2 * kFontHeight),
             osize(getWidth() - 2 * kTextMargin, kFontHeight));
  m_hint = StringItemUtils::appendString(this, screenkit::gbk(kTapToReturn), line,
                                         static_cast<int>(kTextColour), Graphics_HCENTER, true);
}

bool PlaceholderPage::returnToBackUI() {
  if (!m_returns || !getBackUI()) return false;
  SystemManager::show(getBackUI());
  SystemManager::deleteGC(this);
  m_returns = false;
  return true;
}

bool PlaceholderPage::keyPressed(int key) {
  if (key == kBackKey && returnToBackUI()) return true;
  return SceneBase::keyPressed(key);
}

bool PlaceholderPage::touchEventUp(int x, int y) {
  if (returnToBackUI()) return true;
  return SceneBase::touchEventUp(x, y);
}

}  // namespace zelframe
