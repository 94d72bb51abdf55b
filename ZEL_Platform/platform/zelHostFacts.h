// Screen facts the host view records, and the host's bookkeeping of touches.
#pragma once
#include <cstddef>
#include <vector>

// Device-type code (1 iPhone 3, 2 iPhone 4, 3 iPad, 7 iPad 3, 11 iPhone 5,
// 8 unknown), defined with the device facts and read through zelGetDeviceType.
extern int globalDeviceType;

namespace zelframe {

// The device type for a screen of width x height pixels (either orientation).
int zelDeviceTypeForScreen(int width, int height);
// Records the screen facts for a backing of width x height pixels drawn at
// `scale` pixels per point: device type, view height and keyboard height.
void zelRecordScreenFacts(int width, int height, double scale);
// Orientations the host accepts: landscape left and right (24) when the
// engine's screen is wider than high, otherwise portrait (2).
int zelSupportedOrientationMask();

// Touch tracks of the host view: a new touch gets the number of tracks that
// existed when its event arrived plus its place in that event; ends and
// cancels drop the track.
class TouchTracks {
 public:
  struct Began {
    const void* id;
    int index;
  };
  // The touches of one "began" event, in the event's order.
  std::vector<Began> began(const std::vector<const void*>& ids);
  // Index of the touch's track, or -1 when the touch has none.
  int moved(const void* id) const;
  // Index of the ended touch (-1 without a track); the track is removed.
  int ended(const void* id);
  // Drops the track; no event reaches the engine.
  void cancelled(const void* id);
  size_t size() const { return m_tracks.size(); }

 private:
  struct Track {
    const void* id;
    int index;
  };
  std::vector<Track> m_tracks;
};

}  // namespace zelframe
