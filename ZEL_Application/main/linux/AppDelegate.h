// What the application delegate does on this host beyond the frame loop:
// every URL that opens the application goes to the platform SDK, which
// hands it to the Lumo or the Tavvi side; its answer is the delegate's.
#pragma once
#include <string>

namespace zelframe {

// application:openURL:sourceApplication:annotation: (and handleOpenURL:).
bool appDelegateOpenURL(const std::string& url, const std::string& sourceApplication);
// Makes it the application's handler of opened URLs; before the launch.
void installAppDelegate();

}  // namespace zelframe
