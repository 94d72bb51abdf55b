#include "compat/foundation/NSError.h"

#include "compat/foundation/Description.h"

namespace fnd {

const char* const NSURLErrorDomain = "NSURLErrorDomain";
const char* const NSLocalizedDescriptionKey = "NSLocalizedDescription";
const char* const NSURLErrorFailingURLStringKey = "NSErrorFailingURLStringKey";

NSError::NSError(std::string domain, long code, Dictionary userInfo)
    : domain_(std::move(domain)), code_(code), userInfo_(std::move(userInfo)) {}

std::string NSError::localizedDescription() const {
  const Value* d = userInfo_.find(Value(NSLocalizedDescriptionKey));
  if (d && d->kind() == Value::Kind::String) return d->str();
  return domain_ + " error " + std::to_string(code_);
}

std::string NSError::description() const {
  std::string out =
      "Error Domain=" + domain_ + " Code=" + std::to_string(code_) + " \"" + localizedDescription() + "\"";
  if (!userInfo_.empty()) out += " UserInfo=" + descriptionOf(Value(userInfo_));
  return out;
}

}  // namespace fnd
