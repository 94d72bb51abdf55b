#include "client/Utils/GameRandom.h"

#include <random>

#include "base/system/zelSettings.h"

namespace zelframe {
namespace GameRandom {

namespace {

const char* const kSeedSetting = "random.seed";

struct Source {
  std::mt19937 generator;
  bool seeded = false;
  std::function<unsigned()> draws;
};

Source& source() {
  static Source s;
  return s;
}

}  // namespace

unsigned next() {
  Source& s = source();
  if (s.draws) return s.draws();
  if (!s.seeded) {
    unsigned value = Settings::has(kSeedSetting) ? static_cast<unsigned>(Settings::getInt(kSeedSetting, 0))
                                                 : std::random_device{}();
    s.generator.seed(value);
    s.seeded = true;
  }
  return static_cast<unsigned>(s.generator());
}

int below(int n) {
  if (n < 1) return 0;
  return static_cast<int>(next() % static_cast<unsigned>(n));
}

void seed(unsigned value) {
  Source& s = source();
  s.generator.seed(value);
  s.seeded = true;
}

void setDraws(std::function<unsigned()> draws) { source().draws = std::move(draws); }

void reset() {
  Source& s = source();
  s.seeded = false;
  s.draws = nullptr;
}

}  // namespace GameRandom
}  // namespace zelframe
