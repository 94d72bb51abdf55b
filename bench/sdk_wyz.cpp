// A 200-field structure packed and unpacked through the SDK's
// property-name layer (a V2 structure whose field table comes from its
// property names), against protobuf-c packing and unpacking a message of
// the same shape holding the same values, each round into an output of its
// own.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BVPlatform/Hix/Serializable/WyzSdk.h"
#include "bench_report.h"
#include "sdk_wyz.pb-c.h"

namespace {

const int kFields = 200;
const int kRounds = 2000;

bool isString(int i) { return i % 4 == 3; }

class Wide : public hix::WyzObjectV2 {
 public:
  Wide() : hix::WyzObjectV2(info()) {}
  static const hix::WyzClassInfo& info() {
    static const hix::WyzClassInfo* made = [] {
      std::vector<wyz::PropertyDecl<hix::WyzSdkPolicy>> decls;
      for (int i = 0; i < kFields; ++i) {
        std::string name = "wyzv2_p_" + std::to_string(i) + "_r_f" + std::to_string(i);
        if (isString(i))
          decls.push_back({name, "@\"NSString\"", [] { return fnd::Value(""); }, nullptr});
        else
          decls.push_back({name, "i", [] { return fnd::Value(0); }, nullptr});
      }
      return hix::WyzClassInfo::define(
          "Wide", "Bench.Wide", [] { return std::make_shared<Wide>(); }, decls);
    }();
    return *made;
  }
};

std::string text(int i) { return "value-" + std::to_string(i); }

}  // namespace

int main() {
  if (!zelbench::wanted("sdk-wyz")) return 0;
  Wide wide;
  for (int i = 0; i < kFields; ++i)
    wide.setValueForKey(isString(i) ? fnd::Value(text(i)) : fnd::Value(i * 1000),
                        "wyz_f" + std::to_string(i));

  std::vector<std::string> texts;
  for (int i = 0; i < kFields; ++i) texts.push_back(text(i));
  SdkWide pb = SDK_WIDE__INIT;
  const ProtobufCFieldDescriptor* fields = sdk_wide__descriptor.fields;
  for (unsigned i = 0; i < sdk_wide__descriptor.n_fields; ++i) {
    char* at = reinterpret_cast<char*>(&pb) + fields[i].offset;
    int n = int(fields[i].id) - 1;
    if (isString(n))
      *reinterpret_cast<char**>(at) = const_cast<char*>(texts[size_t(n)].c_str());
    else
      *reinterpret_cast<int32_t*>(at) = n * 1000;
  }

  size_t wyzBytes = 0, pbBytes = 0;
  double wyz = zelbench::bestSeconds([&] {
    for (int r = 0; r < kRounds; ++r) {
      wyz::Bytes out;
      wide.toData(out);
      Wide back;
      back.fromData(out);
      wyzBytes = out.size();
    }
  });
  // Each round sizes and allocates its own output, as the Wyz side does.
  double proto = zelbench::bestSeconds([&] {
    for (int r = 0; r < kRounds; ++r) {
      std::unique_ptr<uint8_t[]> buffer(new uint8_t[sdk_wide__get_packed_size(&pb)]);
      pbBytes = sdk_wide__pack(&pb, buffer.get());
      SdkWide* back = sdk_wide__unpack(nullptr, pbBytes, buffer.get());
      sdk_wide__free_unpacked(back, nullptr);
    }
  });
  double us = wyz * 1e6 / kRounds;
  std::fprintf(stderr, "sdk-wyz: %zu bytes, protobuf-c %zu bytes\n", wyzBytes, pbBytes);
  zelbench::report("sdk-wyz", us, "us", wyz / proto, "protobuf-c");
  return 0;
}
