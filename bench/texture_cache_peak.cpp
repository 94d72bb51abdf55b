// 200 MiB of images cycled through the texture cache, as screens use their
// resource files: decode through the cache, upload, free the pixels, keep
// the proxy. Reports the highest GL image memory held between uploads.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/Texture/ProxyTexture.h"
#include "ZEL_Platform/ZAduzev/image/G_ABaseTexture.h"
#include "ZEL_Platform/platform/linux/zelHeadlessGL.h"
#include "bench_report.h"

int main() {
  if (!zelbench::wanted("texture-cache-peak")) return 0;
  zelframe::HeadlessGL gl;
  if (!gl.create(64, 64)) {
    std::fprintf(stderr, "texture_cache_peak: %s\n", gl.error().c_str());
    return 1;
  }
  char dirTmpl[] = "/tmp/zelcache.XXXXXX";
  if (!mkdtemp(dirTmpl)) return 1;
  const std::string dir = dirTmpl;
  const int side = 1024;  // 4 MiB of texture each
  const int count = 50;   // 200 MiB in all
  std::vector<std::string> paths;
  for (int i = 0; i < count; ++i) {
    std::vector<uint8_t> rgba(size_t(side) * side * 4, uint8_t(i * 5));
    std::string p = dir + "/img" + std::to_string(i) + ".png";
    if (!zelframe::zelWritePNG(p, side, side, rgba)) return 1;
    paths.push_back(p);
  }
  auto live = [] {
    return static_cast<int64_t>(ZAduzev::getImageCreateMemoryCount()) -
           static_cast<int64_t>(ZAduzev::getImageDeleteMemoryCount());
  };
  std::vector<zelframe::ProxyTexture*> held;
  int64_t peak = 0;
  for (int round = 0; round < 2; ++round)
    for (const std::string& p : paths) {
      zelframe::ProxyTexture* t = zelframe::ProxyTexture::decodeProxyTexture(p.c_str());
      t->generateTexture();  // uploads, then applies the foreground budget
      t->releaseImage();
      peak = std::max(peak, live());
      if (round == 0)
        held.push_back(t);
      else
        t->release();
    }
  for (zelframe::ProxyTexture* t : held) t->release();
  for (const std::string& p : paths) unlink(p.c_str());
  rmdir(dir.c_str());
  zelbench::report("texture-cache-peak", double(peak) / (1024.0 * 1024.0), "MiB");
  return peak <= zelframe::resfileTextureManager.frontRunLimit ? 0 : 1;
}
