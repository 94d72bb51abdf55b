#include "CocoaWYZ/WyzVariant.h"

#include <cstdarg>
#include <cstdio>

#include "CocoaWYZ/WyzObjects.h"
#include "base/util/zelLog.h"

namespace wyz {

std::string pushReason(const char* operation, int line, const std::string& condition) {
  return std::string(operation) + ", " + std::to_string(line) + ": assert(" + condition + ") fail!";
}

void pushLog(const char* operation, int line, const std::string& condition) {
  if (!OneReport::take()) return;
  zelframe::log("KPWyz", "exception.name= %s", "HixSerializableException");
  zelframe::log("KPWyz", "exception.reason= %s", pushReason(operation, line, condition).c_str());
}

void wyzLog(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  zelframe::log("Wyz", "%s", text);
}

Value numberOfType(long long number, char code) {
  switch (code) {
    case 'c': return Value::numberWithChar(static_cast<signed char>(number));
    case 'C': return Value::numberWithUnsignedChar(static_cast<unsigned char>(number));
    case 's': return Value::numberWithShort(static_cast<short>(number));
    case 'S': return Value::numberWithUnsignedShort(static_cast<unsigned short>(number));
    case 'i': return Value(static_cast<int>(number));
    case 'I': return Value(static_cast<unsigned>(number));
    case 'l': return Value(static_cast<int>(static_cast<int32_t>(number)));
    case 'L': return Value(static_cast<unsigned>(static_cast<uint32_t>(number)));
    case 'Q': return Value(static_cast<unsigned long long>(number));
    case 'B': return Value(number != 0);
    case 'f': return Value(static_cast<float>(number));
    case 'd': return Value(static_cast<double>(number));
    default: return Value(number);
  }
}

Value numberOfType(const Value& number, char code) {
  switch (code) {
    case 'f': return Value(number.floatValue());
    case 'd': return Value(number.doubleValue());
    case 'c':
    case 'C':
    case 's':
    case 'S':
    case 'i':
    case 'I':
    // "l" and "L" are 32 bits wide on every platform the classes are
    // declared for.
    case 'l':
    case 'L':
    case 'q':
    case 'Q':
    case 'B': return numberOfType(number.longLongValue(), code);
    default: return number;
  }
}

}  // namespace wyz
