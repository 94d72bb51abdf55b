#include "compat/uikit/UIScreenSource.h"

#include <atomic>

namespace {

std::atomic<UIScreenFacts (*)()> g_screenSource{nullptr};

}  // namespace

UIScreenFacts uikitScreenFacts() {
  UIScreenFacts (*source)() = g_screenSource.load(std::memory_order_acquire);
  return source ? source() : UIScreenFacts{};
}

void uikitSetScreenSource(UIScreenFacts (*source)()) {
  g_screenSource.store(source, std::memory_order_release);
}
