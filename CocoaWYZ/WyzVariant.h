// The SDKs' object layer over the game's Wyz byte rules: a writer and a
// reader of dynamic values (fnd::Value) and the structure bases driven by
// property names. One code for both variants; a variant's policy type P
// holds where they differ:
//   P::kPush             false for the platform SDK's variant, true for the
//                        push client's
//   P::name(shortName)   the class name a text shows ("WyzObject" or
//                        "KPWyzObject")
//   P::failed(op, line, condition)
//                        a failed check: the SDK variant throws
//                        AssertionFailure, the push variant logs two lines
//                        and the caller goes on as its table says
// Condition texts differ per variant too (the helpers below give them).
#pragma once
#include <stdexcept>
#include <string>

#include "base/util/WyzStream.h"
#include "compat/foundation/Value.h"

namespace wyz {

using fnd::Bytes;
using fnd::Value;

// The platform's assertion kind: its reason is the failed condition.
class AssertionFailure : public std::runtime_error {
 public:
  explicit AssertionFailure(const std::string& reason) : std::runtime_error(reason) {}
  static const char* name() { return "NSInternalInconsistencyException"; }
};

// A failure raised by name ("HixSerializableException") with its own reason.
class NamedException : public std::runtime_error {
 public:
  NamedException(std::string exceptionName, const std::string& reason)
      : std::runtime_error(reason), name_(std::move(exceptionName)) {}
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

// The push variant's bounds failure, after its log lines: the value being
// read or written is dropped where the variant's entry points catch it.
struct PushAbandon {};

// While one lives on this thread (a message being encoded or decoded), the
// push variant logs only the first failed check: hostile bytes cost one
// report per message, not two lines per byte.
class OneReport {
 public:
  OneReport() { ++depth(); }
  ~OneReport() {
    if (--depth() == 0) logged() = false;
  }
  OneReport(const OneReport&) = delete;
  OneReport& operator=(const OneReport&) = delete;
  // Whether a failed check is to be logged now.
  static bool take() {
    if (depth() == 0) return true;
    if (logged()) return false;
    logged() = true;
    return true;
  }

 private:
  static int& depth() {
    thread_local int d = 0;
    return d;
  }
  static bool& logged() {
    thread_local bool l = false;
    return l;
  }
};

// The push variant's report of a failed check, and its reason text
// ("%s, %d: assert(%@) fail!").
std::string pushReason(const char* operation, int line, const std::string& condition);
void pushLog(const char* operation, int line, const std::string& condition);
void wyzLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Condition texts per variant.
template <class P>
struct Text {
  static const char* requiredNo() { return P::kPush ? "required == __objc_no" : "required == NO"; }
  static const char* notNil() { return P::kPush ? " != ((void*)0)" : " != nil"; }
  // "_headType == WYZ_TYPE_LIST" or "_headType == (9)".
  static std::string headType(int type) {
    static const char* const names[] = {
        "WYZ_TYPE_INT1",     "WYZ_TYPE_INT2",     "WYZ_TYPE_INT4",    "WYZ_TYPE_INT8",       "WYZ_TYPE_FLOAT",
        "WYZ_TYPE_DOUBLE",   "WYZ_TYPE_STRING1",  "WYZ_TYPE_STRING4", "WYZ_TYPE_MAP",        "WYZ_TYPE_LIST",
        "WYZ_TYPE_STRUCT_S", "WYZ_TYPE_STRUCT_E", "WYZ_TYPE_ZERO",    "WYZ_TYPE_SIMPLE_LIST"};
    if (P::kPush) return "_headType == (" + std::to_string(type) + ")";
    return std::string("_headType == ") + names[type];
  }
  static std::string innerHead() {
    return P::kPush ? "_headType == (0) && _headTag == 0" : "_headType == WYZ_TYPE_INT1 && _headTag == 0";
  }
};

// The core's error hook for a variant: running past the bytes.
template <class P>
struct CorePolicy {
  [[noreturn]] static void fail(oyb::WyzError, const std::string&) {
    P::failed("-[WyzInputStream read]", __LINE__, "_cursor + length <= _streamSize");
    throw PushAbandon();
  }
  static const bool kStructEndMatchesTag = false;
};

}  // namespace wyz
