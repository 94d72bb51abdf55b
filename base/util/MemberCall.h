// Calls a member function through a member pointer. Call-backs go through
// this free function rather than `(target->*f)(...)` written inside a member
// function: there g++'s undefined-behaviour checks take the call for one on
// an object of the enclosing class, and stop the program on a sound call.
#pragma once
#include <utility>

namespace zelframe {

template <class T, class F, class... A>
auto callMember(T* target, F f, A&&... a) -> decltype((target->*f)(std::forward<A>(a)...)) {
  return (target->*f)(std::forward<A>(a)...);
}

}  // namespace zelframe
