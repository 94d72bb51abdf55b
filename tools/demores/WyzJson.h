// Wyz structure bytes written from JSON values, field by field as the
// structure descriptions (the generator's .wyz files) lay them out, so that
// the demo's rows and replies are described by field name only.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace Json {
class Value;
}

namespace demores {

struct WyzField {
  int tag = 0;
  std::string name;
  std::string type;
  bool required = true;
};

class WyzCatalogue {
 public:
  // Reads one description file; throws demores::Error.
  void load(const std::string& path);
  // "Ns::Name"; null when unknown.
  const std::vector<WyzField>* find(const std::string& qualified) const;
  // The structure's body (its fields, no head around them) from a JSON
  // object keyed by field name. Texts are UTF-8 and written as GBK.
  // Required fields left out are written with the type's own zero value,
  // optional ones left out are not written. Throws
  // demores::Error naming the path of the bad value.
  std::vector<unsigned char> encode(const std::string& qualified, const Json::Value& value) const;

 private:
  std::map<std::string, std::vector<WyzField>> structs_;
};

}  // namespace demores
