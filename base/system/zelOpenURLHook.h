// URLs that open the application go to the platform SDK's handler; until one
// is set nothing handles them.
#pragma once
#include <functional>
#include <string>

// Whether the URL was handled (false while no handler is set).
bool zelHandleOpenURL(const std::string& url);

namespace zelframe {
// An empty handler restores "not handled".
void zelSetOpenURLHandler(std::function<bool(const std::string&)> handler);
}  // namespace zelframe
