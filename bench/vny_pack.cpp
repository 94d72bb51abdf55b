// Packing one mixed upload of 30 KiB as the reporting client sends it
// (serialise, gzip, DES, envelope) against zlib's compress2 of the same
// serialised bytes.
#include <zlib.h>

#include <string>
#include <vector>

#include "bench_report.h"
#include "sources/common/model/NSRequestPackage.h"
#include "sources/common/network/AnaHixWrapHelper.h"

namespace {

const int kRounds = 300;
const size_t kUploadBytes = 30 * 1024;

// One module's part of the upload: records of event-like text.
class RecordsBody : public vny::AnaNSObjTransToWyzBufferProtocol {
 public:
  explicit RecordsBody(std::vector<std::string> records) : records_(std::move(records)) {}
  void setDataToBuffer(vny::AnaWyzOutputStream* jout) override { jout->write(records_, 0); }

 private:
  std::vector<std::string> records_;
};

std::shared_ptr<vny::NSMixPackage> mixedUpload() {
  auto mix = std::make_shared<vny::NSMixPackage>();
  size_t total = 0;
  for (int key : {1, 2}) {
    std::vector<std::string> records;
    for (int i = 0; total < kUploadBytes / 2 * size_t(key); ++i) {
      std::string r = "{\"event\":\"openShop\",\"item\":" + std::to_string(i * 7919 % 1000) +
                      ",\"time\":" + std::to_string(1700000000000LL + i * 1373) +
                      ",\"net\":\"WiFi\",\"ok\":1}";
      total += r.size();
      records.push_back(r);
    }
    mix->setRequestBody(key, std::make_shared<RecordsBody>(records));
  }
  return mix;
}

}  // namespace

int main() {
  if (!zelbench::wanted("vny-pack")) return 0;
  auto package = vny::NSRequestPackage::initWithData("app", "1.0", "vny", "1.7.2", 207, mixedUpload());
  vny::AnaWyzOutputStream os;
  package->sBuffer->setDataToBuffer(&os);
  std::string body(os.getBuffer(), os.getBuffer() + os.getLength());
  size_t sink = 0;
  double ours = zelbench::bestSeconds([&] {
    for (int r = 0; r < kRounds; ++r) {
      fnd::NSError error;
      auto bytes = vny::AnaHixWrapHelper::createReqData(package, "detail", "upload", "access", 2, 1,
                                                        std::string("%~=Q&Z+?"), &error);
      sink += bytes ? bytes->size() : 0;
    }
  });
  double zlib = zelbench::bestSeconds([&] {
    for (int r = 0; r < kRounds; ++r) {
      uLongf n = compressBound(uLong(body.size()));
      std::vector<Bytef> out(n);
      compress2(out.data(), &n, reinterpret_cast<const Bytef*>(body.data()), uLong(body.size()),
                Z_DEFAULT_COMPRESSION);
      sink += n;
    }
  });
  if (sink == 0) return 1;
  double mib = double(body.size()) * kRounds / (1024.0 * 1024.0);
  zelbench::report("vny-pack", mib / ours, "MiB/s", ours / zlib, "zlib-compress2");
  return 0;
}
