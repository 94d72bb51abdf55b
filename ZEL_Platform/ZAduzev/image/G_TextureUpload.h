// Hands a decoded image to the GL driver; returns the new texture id or 0.
#pragma once

namespace ZAduzev {
class G_ABaseTexture;
unsigned int zelUploadTexture(G_ABaseTexture* image);
}  // namespace ZAduzev
