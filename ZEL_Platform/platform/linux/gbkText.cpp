#include "ZEL_Platform/platform/linux/gbkText.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace zelframe {
namespace linuxhost {

std::string gbkToUtf8(const char* gbk) {
  if (!gbk) return std::string();
  iconv_t cd = iconv_open("UTF-8", "CP936");
  if (cd == iconv_t(-1)) return std::string(gbk);
  size_t inLeft = strlen(gbk);
  std::vector<char> out(inLeft * 3 + 4);
  char* in = const_cast<char*>(gbk);
  char* o = out.data();
  size_t outLeft = out.size();
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &o, &outLeft) == size_t(-1)) {
      if (errno == E2BIG) break;
      // A byte that is no GBK is skipped rather than ending the line.
      ++in;
      --inLeft;
    }
  }
  iconv_close(cd);
  return std::string(out.data(), size_t(o - out.data()));
}

}  // namespace linuxhost
}  // namespace zelframe
