// Where the event module's requests go: its module address from the
// common strategy, else the strategy's address. Both are only ever the
// configured report server (a received address is taken only over https
// on its host), so the device identifiers the events carry go nowhere
// else; nothing when no report server is configured.
#pragma once
#include <optional>
#include <string>

namespace vny {

std::optional<std::string> anaEventUploadUrl();

}  // namespace vny
