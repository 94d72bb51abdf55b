#include "ZEL_Platform/platform/zelHostFacts.h"

#include <algorithm>

#include "ZEL_Platform/platform/zelNativeView.h"
#include "ZEL_Platform/platform/zelRender.h"

namespace zelframe {

int zelDeviceTypeForScreen(int width, int height) {
  const int s = std::min(width, height), l = std::max(width, height);
  struct Entry {
    int s, l, type;
  } const table[] = {{320, 480, 1}, {640, 960, 2}, {768, 1024, 3}, {1536, 2048, 7}, {640, 1136, 11}};
  for (const Entry& e : table)
    if (e.s == s && e.l == l) return e.type;
  return 8;
}

void zelRecordScreenFacts(int width, int height, double scale) {
  const int type = zelDeviceTypeForScreen(width, height);
  if (type != 8) globalDeviceType = type;
  if (scale <= 0) scale = 1.0;
  // The frame's height is the view height along the orientation either way.
  zelSetGLViewFacts(width / scale, height / scale, scale);
}

int zelSupportedOrientationMask() { return getScreenWidth() > getScreenHeight() ? 24 : 2; }

std::vector<TouchTracks::Began> TouchTracks::began(const std::vector<const void*>& ids) {
  const int existing = int(m_tracks.size());
  std::vector<Began> out;
  for (size_t i = 0; i < ids.size(); ++i) {
    const int index = existing + int(i);
    m_tracks.push_back(Track{ids[i], index});
    out.push_back(Began{ids[i], index});
  }
  return out;
}

int TouchTracks::moved(const void* id) const {
  for (const Track& t : m_tracks)
    if (t.id == id) return t.index;
  return -1;
}

int TouchTracks::ended(const void* id) {
  for (auto it = m_tracks.begin(); it != m_tracks.end(); ++it)
    if (it->id == id) {
      const int index = it->index;
      m_tracks.erase(it);
      return index;
    }
  return -1;
}

void TouchTracks::cancelled(const void* id) { ended(id); }

}  // namespace zelframe
