// Programming errors (a broken precondition in engine code or a script) are
// reported here and the caller then takes its safe way out instead of
// running on with bad state.
#pragma once
#include <functional>

namespace zelframe {

// Reports `text` (the failed condition) on behalf of `source` (a class name).
void zcAssertFailed(const char* source, const char* text);

// Replaces the reporter (tests record reports); null restores the default,
// which writes one error line to stderr.
typedef std::function<void(const char* source, const char* text)> ZCAssertHandler;
void zcSetAssertHandler(ZCAssertHandler handler);

}  // namespace zelframe

// Evaluates to the condition; reports when it is false.
#define ZC_ASSERT(source, cond, text) ((cond) ? true : (::zelframe::zcAssertFailed((source), (text)), false))
