// GBK to UTF-8 for text that goes to the font rasteriser.
#pragma once
#include <string>

namespace zelframe {
namespace linuxhost {
std::string gbkToUtf8(const char* gbk);
}
}  // namespace zelframe
