#include "client/Scene/Activity/ActivityInfo.h"

#include <cctype>
#include <climits>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "base/system/zelFileSystem.h"

namespace zelframe {

namespace {

const char* const kActivityPictureFolder = "Activity/";

bool activityStartsWithNoCase(const std::string& text, const char* prefix) {
  size_t i = 0;
  for (; prefix[i]; ++i) {
    if (i >= text.size()) return false;
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

int ActivityInfo::leadingInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

bool ActivityInfo::isWebAddress(const std::string& url) {
  return activityStartsWithNoCase(url, "http://") || activityStartsWithNoCase(url, "https://");
}

bool ActivityInfo::isPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
  return true;
}

void ActivityInfo::parseExpand(const std::string& expand, int& type, std::string& address) {
  address.clear();
  if (expand.empty()) {
    type = ACTIVITY_JUMP_NONE;
    return;
  }
  type = leadingInt(expand);
  if (type != 0) return;
  type = ACTIVITY_JUMP_WEB;
  const size_t open = expand.find('[');
  const size_t close = expand.rfind(']');
  if (open == std::string::npos || close == std::string::npos || close <= open) return;
  std::string inside = expand.substr(open + 1, close - open - 1);
  if (isWebAddress(inside)) address = inside;
}

void ActivityInfo::updateData(const GameSvrClientProto::TActivityMsg& msg) {
  parseExpand(msg.sExpand, activityType, url);
  weight = msg.iWeight;
  if (!msg.sImage.empty()) {
    if (isPlainFileName(msg.sImage)) {
      SystemManager* sys = SystemManager::getSystemInstance();
      pictureFilePath = zelGetAppDataRoot() + (sys ? sys->getResPath() : std::string()) +
                        kActivityPictureFolder + msg.sImage;
    } else {
      pictureFilePath.clear();
    }
  }
  title = msg.sTitle;
  description = msg.sDesc;
}

}  // namespace zelframe
