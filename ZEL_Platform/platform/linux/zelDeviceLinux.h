// What the Linux kernel tells about the machine and its interfaces.
#pragma once
#include <string>
#include <vector>

#include "ZEL_Platform/platform/zelDevice.h"

namespace zellinux {

std::string machineIdentifier();  // uname machine
std::string systemRelease();      // uname release
std::vector<zelframe::Device::NetInterface> systemInterfaces();

}  // namespace zellinux
