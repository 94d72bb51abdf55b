// Waiters that sleep until a time of the clock register a wake-up here, so
// that moving a fake clock forward (Clock::advance) wakes them at once.
#pragma once
#include <functional>

namespace fnd {
namespace detail {

void addWaker(const void* owner, std::function<void()> wake);
void removeWaker(const void* owner);
void wakeAllWaiters();

}  // namespace detail
}  // namespace fnd
