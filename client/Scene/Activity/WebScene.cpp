#include "client/Scene/Activity/WebScene.h"

#include <cctype>
#include <cstring>
#include <fstream>

#include "ZEL_Framework/framework/item/widget/TextItem.h"

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/WebViewItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/Scene/MainScene/RootScene.h"

namespace zelframe {

namespace {

const int kTextMargin = 16;
const int kTextFont = 26;
const unsigned kTextColour = 0xFFF3E5C8u;
const size_t kPageTextMax = 64 * 1024;
const char* const kFileScheme = "file://";
const char* const kPlainData = "data:text/plain";

bool startsWith(const std::string& s, const char* head) { return s.compare(0, std::strlen(head), head) == 0; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string percentDecoded(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    int hi = 0, lo = 0;
    if (s[i] == '%' && i + 2 < s.size() && (hi = hexValue(s[i + 1])) >= 0 && (lo = hexValue(s[i + 2])) >= 0) {
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Tags that end a line of the text.
bool breaksLine(const std::string& tag) {
  static const char* const kTags[] = {"br", "/p", "p", "/h1", "/h2", "/h3", "/li", "/div", "/tr", "/title"};
  for (const char* t : kTags)
    if (tag == t) return true;
  return false;
}

}  // namespace

std::string WebScene::pageTextOf(const std::string& html) {
  std::string out;
  bool skipping = false;  // inside <head>, <style> or <script>: no text of the page
  for (size_t i = 0; i < html.size() && out.size() < kPageTextMax;) {
    const char c = html[i];
    if (c == '<') {
      const size_t end = html.find('>', i);
      if (end == std::string::npos) break;
      std::string tag;
      for (size_t k = i + 1; k < end && !std::isspace(static_cast<unsigned char>(html[k])); ++k)
        tag += static_cast<char>(std::tolower(static_cast<unsigned char>(html[k])));
      if (!tag.empty() && tag.back() == '/') tag.pop_back();
      if (tag == "style" || tag == "script" || tag == "head") skipping = true;
      if (tag == "/style" || tag == "/script" || tag == "/head") skipping = false;
      if (!skipping && breaksLine(tag) && !out.empty() && out.back() != '\n') out += '\n';
      i = end + 1;
      continue;
    }
    if (skipping) {
      ++i;
      continue;
    }
    if (c == '&') {
      static const struct {
        const char* name;
        const char* text;
      } kEntities[] = {{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&nbsp;", " "}};
      bool decoded = false;
      for (const auto& e : kEntities) {
        if (html.compare(i, std::strlen(e.name), e.name) == 0) {
          out += e.text;
          i += std::strlen(e.name);
          decoded = true;
          break;
        }
      }
      if (decoded) continue;
    }
    // Line breaks of the source are spaces, as a browser lays them.
    if (c == '\n' || c == '\r' || c == '\t') {
      if (!out.empty() && out.back() != ' ' && out.back() != '\n') out += ' ';
    } else if (c != ' ' || (!out.empty() && out.back() != ' ' && out.back() != '\n')) {
      out += c;
    }
    ++i;
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '\n')) out.pop_back();
  return out;
}

bool WebScene::localText(const std::string& url, std::string& utf8) {
  if (startsWith(url, kPlainData)) {
    const size_t comma = url.find(',');
    if (comma == std::string::npos) return false;
    utf8 = percentDecoded(url.substr(comma + 1));
    if (utf8.size() > kPageTextMax) utf8.resize(kPageTextMax);
    return true;
  }
  if (!startsWith(url, kFileScheme)) return false;
  std::ifstream in(percentDecoded(url.substr(std::strlen(kFileScheme))), std::ios::binary);
  if (!in) return false;
  std::string html(kPageTextMax, '\0');
  in.read(&html[0], static_cast<std::streamsize>(html.size()));
  html.resize(static_cast<size_t>(in.gcount()));
  utf8 = pageTextOf(html);
  return true;
}

WebScene::WebScene(const std::string& url, eWebTitleActionIndex title, eWebReturnType ret, bool transparent,
                   bool fromOutside)
    : m_returnType(ret) {
  if (CProject* p = m_kit.loadPackage(kPackage)) setProject(p);
  loadMapScene(kScene);
  std::string text;
  CABase* place = getBaseInLayout(kWebLayer, kWebItem);
  if (place && localText(url, text)) {
    m_pageText = new TextItem();
    m_pageText->setCanScrollV(true);
    m_pageText->setSize(place->getWidth() - 2 * kTextMargin, place->getHeight() - 2 * kTextMargin);
    m_pageText->setPosition(place->getX() + kTextMargin, place->getY() + kTextMargin);
    m_pageText->setFontHeight(kTextFont);
    m_pageText->setTxtColor(static_cast<int>(kTextColour));
    m_pageText->setString(screenkit::gbk(text).c_str());
    append(m_pageText);
    addToRecycleList(m_pageText);
  } else if (place) {
    const int x = place->getX(), y = place->getY();
    m_webView = new WebViewItem(x, y, place->getWidth(), place->getHeight(), url,
                                transparent ? kTransparent : kOpaqueWhite, false);
    if (fromOutside) m_webView->setTrustOpened(false);
    m_webView->setPosition(x, y);
    append(m_webView);
    addToRecycleList(m_webView);
  }
  if ((m_title = dynamic_cast<CSprite*>(getBaseInLayout(kTitleLayer, kTitleItem)))) {
    m_title->SetSubIndex(title);
    m_title->setFocusable(false);
  }
  CScene* scene = getScene();
  if (CABase* back = scene ? scene->GetSprite(kReturnSprite) : nullptr)
    back->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&WebScene::returnCallback));
  registerKeyEventHandler(this, static_cast<SEL_ComponentAction>(&WebScene::returnCallback), kBackKey);
}

WebScene::~WebScene() { removeAll(); }

WebScene* WebScene::open(const std::string& url, int title, int ret, bool transparent, bool fromOutside) {
  SystemManager* sys = SystemManager::getSystemInstance();
  if (!sys) return nullptr;
  auto* page = new WebScene(url, static_cast<eWebTitleActionIndex>(title), static_cast<eWebReturnType>(ret),
                            transparent, fromOutside);
  page->setPosition(0, 0);
  page->setShowPriority(kShowPriority);
  page->show(sys);
  return page;
}

void WebScene::show(Component* parent) {
  StudioDialog::show(parent);
  zelReachMilestone(kShownMilestone);
}

bool WebScene::returnCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (m_returnType == WEB_RETURN_MAIN_SCENE)
    if (RootScene* root = RootScene::shareRootScene()) root->gotoMainScene();
  dispose();
  return true;
}

}  // namespace zelframe
