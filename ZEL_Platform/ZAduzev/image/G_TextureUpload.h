// Hands a decoded image to GL: the texture id, or 0 when its filter is not a
// GL filter (nothing is uploaded then).
#pragma once

namespace ZAduzev {
class G_ABaseTexture;

class G_OGLDriver {
 public:
  // The whole image; a texture begun in strips gets the rest of its rows.
  static unsigned int generateTexture(G_ABaseTexture* image);
  // The next rows of level 0, at most maxRows (at least one), into the
  // image's strip texture, made at the level's size by the first strip;
  // the texture becomes the image's once its last row is in. [first, first
  // + count) are the rows sent. False (nothing sent) when the image does not
  // go in strips: a mipmapped or not GL filter, no whole rows of pixels.
  static bool uploadRows(G_ABaseTexture* image, unsigned int maxRows, unsigned int& first,
                         unsigned int& count);
};
}  // namespace ZAduzev
