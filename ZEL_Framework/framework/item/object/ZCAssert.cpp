#include "ZEL_Framework/framework/item/object/ZCAssert.h"

#include <cstdio>
#include <utility>

namespace zelframe {

namespace {
ZCAssertHandler& handlerSlot() {
  static ZCAssertHandler handler;
  return handler;
}
}  // namespace

void zcAssertFailed(const char* source, const char* text) {
  ZCAssertHandler& h = handlerSlot();
  if (h) {
    h(source ? source : "", text ? text : "");
    return;
  }
  std::fprintf(stderr, "[ZEL_%s] Assert failed: %s\n", source ? source : "", text ? text : "");
}

void zcSetAssertHandler(ZCAssertHandler handler) { handlerSlot() = std::move(handler); }

}  // namespace zelframe
