#include "server/DemoTables.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace zeltest {
namespace demotables {

const Json::Value& parsed(const char* text) {
  static std::mutex lock;
  static std::map<const char*, Json::Value> read;
  std::lock_guard<std::mutex> guard(lock);
  auto found = read.find(text);
  if (found != read.end()) return found->second;
  Json::Value root;
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> r(b.newCharReader());
  std::string errors;
  if (!text || !r->parse(text, text + std::char_traits<char>::length(text), &root, &errors))
    root = Json::Value();
  // A map's entries stay where they are as others are added.
  return read.emplace(text, std::move(root)).first->second;
}

}  // namespace demotables
}  // namespace zeltest
