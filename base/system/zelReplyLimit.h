// The cap on a reply's body that every HTTP client of the engine applies,
// and the counting against it, in 64 bits whatever the platform's size_t.
#pragma once
#include <cstdint>

namespace zelframe {

// The most reply body bytes a request keeps when its owner states no other
// limit; default 4 MiB.
extern const char* const kHttpMaxReplySetting;  // "http.max_reply_bytes"
const uint64_t kDefaultMaxReplyBytes = 4u << 20;
// Limits beyond this are taken as this: the body's offsets stay in int.
const uint64_t kLargestMaxReplyBytes = 1u << 30;

// The limit named by the setting `key`, `def` when unset or not positive.
uint64_t replyLimitSetting(char const* key, uint64_t def);
// The limit kept for `bytes`: 0 is the default, past the largest the largest.
uint64_t boundedReplyLimit(uint64_t bytes);
// The bounded limit of kHttpMaxReplySetting.
uint64_t httpReplyLimit();

// An announced "Content-Length" as 64 bits; 0 when absent or not digits,
// the largest value past it.
uint64_t announcedLength(char const* text);
// True when a body holding `held` bytes with `more` coming, or announced as
// `announced` bytes, goes past `limit`.
bool replyGoesPast(uint64_t limit, uint64_t held, uint64_t more, uint64_t announced);

}  // namespace zelframe
