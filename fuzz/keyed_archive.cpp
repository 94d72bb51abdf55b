// Keyed archives from other programs' pasteboards: decoding gives a value,
// an object of a registered class or nil with a reason, and what decodes
// as a plain value archives again and decodes to the same value.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "compat/foundation/NSKeyedArchiver.h"

namespace {

class Probe : public fnd::NSCoding {
 public:
  std::string className() const override { return "Probe"; }
  void encodeWithCoder(fnd::NSKeyedArchiver& c) const override { c.encodeInt(n, "n"); }
  int n = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool registered = [] {
    fnd::NSKeyedUnarchiver::registerClass("Probe", [](fnd::NSKeyedUnarchiver& c) {
      auto p = std::make_shared<Probe>();
      p->n = c.decodeIntForKey("n");
      c.decodeObjectForKey("child");
      c.decodeBytesForKey("raw");
      return p;
    });
    return true;
  }();
  (void)registered;
  std::string error;
  fnd::Decoded d = fnd::NSKeyedUnarchiver::unarchiveObjectWithData(fnd::Bytes(data, data + size), &error);
  if (!d.isNil() && !error.empty()) std::abort();
  if (d.object || d.value.isNull()) return 0;
  auto again = fnd::NSKeyedArchiver::archivedDataWithRootObject(d.value);
  if (!again) return 0;  // keys that are not texts
  fnd::Decoded back = fnd::NSKeyedUnarchiver::unarchiveObjectWithData(*again);
  if (!(back.value == d.value)) std::abort();
  return 0;
}
