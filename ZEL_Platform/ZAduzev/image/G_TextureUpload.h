// Hands a decoded image to GL: the texture id, or 0 when its filter is not a
// GL filter (nothing is uploaded then).
#pragma once

namespace ZAduzev {
class G_ABaseTexture;

class G_OGLDriver {
 public:
  static unsigned int generateTexture(G_ABaseTexture* image);
};
}  // namespace ZAduzev
