// Action records as an editor package stores them, written to a temporary
// file and read back through the engine's stream.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "base/util/zel_ifstream.h"
#include "support/fs/TestDir.h"

namespace actiontest {

// Big-endian record bytes.
struct Bytes {
  std::vector<uint8_t> b;
  Bytes& i8(int v) {
    b.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  Bytes& i32(int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(u >> s));
    return *this;
  }
};

// A stream over `bytes`, from a file removed when the stream goes.
class RecordStream {
 public:
  explicit RecordStream(const Bytes& bytes) {
    static int made = 0;
    path_ = zeltest::testFile("record" + std::to_string(++made) + ".bin");
    int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
      if (!bytes.b.empty()) {
        ssize_t n = write(fd, bytes.b.data(), bytes.b.size());
        (void)n;
      }
      close(fd);
    }
    stream_.reset(new zelframe::zel_ifstream(path_.c_str()));
  }
  ~RecordStream() {
    stream_.reset();
    unlink(path_.c_str());
  }
  zelframe::zel_ifstream& stream() { return *stream_; }
  long position() { return stream_->tell(); }

 private:
  std::string path_;
  std::unique_ptr<zelframe::zel_ifstream> stream_;
};

// The few type codes these tests need: 1 sequence, 3 repeat, 21 delay.
inline zelframe::ZCAction* testActionMaker(signed char code) {
  using namespace zelframe;
  switch (code & 0xFF) {
    case 1:
      return ZCSequence::createWithTwoActions(ZCFiniteTimeAction::create(), ZCFiniteTimeAction::create());
    case 3: return ZCRepeat::create(ZCFiniteTimeAction::create(), 1);
    case 21: return ZCDelayTime::create(1.0f);
    default: return nullptr;
  }
}

// Installs a maker for the length of a test.
struct MakerScope {
  explicit MakerScope(zelframe::ZCAction::DefaultActionMaker maker = testActionMaker)
      : previous(zelframe::ZCAction::getDefaultActionMaker()) {
    zelframe::ZCAction::setDefaultActionMaker(maker);
  }
  ~MakerScope() { zelframe::ZCAction::setDefaultActionMaker(previous); }
  zelframe::ZCAction::DefaultActionMaker previous;
};

}  // namespace actiontest
