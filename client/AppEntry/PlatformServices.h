// The SDKs' registration points filled by the running client: the QIV
// analytics client behind the Lumo SDK's and the platform SDK's calls
// (lumo::setQivServices), its session ids drawn from the game's random
// source; the VNY reporting client behind the platform SDK's reports
// (belvo::setVnyReporting); and the platform SDK's first call at start-up.
#pragma once
#include <memory>

namespace lumo {
class QivServices;
}
namespace belvo {
class VnyReporting;
}

namespace zelframe {

class LumoGameSystem;

// The QIV client as the SDKs see it.
std::shared_ptr<lumo::QivServices> makeQivServices();
// The VNY client as the platform SDK sees it.
std::shared_ptr<belvo::VnyReporting> makeVnyReporting();
// Fills the registration points; the platform SDK starts when the system
// object starts.
void installPlatformServices(LumoGameSystem* game);

}  // namespace zelframe
