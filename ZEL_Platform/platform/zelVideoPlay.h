// Full-screen film playback over the GL view. A handle names each film from
// zelVideoPlay until its callback reports a finish (2 or 3); the callback runs
// between frames, as a main-thread task, never inside the call that ended the
// film. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "ZEL_Platform/platform/zelVideo.h"

class MPMoviePlayerController;
class UIView;

typedef intptr_t zelVideoHandle;  // the player's address, never truncated

enum eVideoPlayCode { VIDEO_PLAY_ERROR = 2, VIDEO_PLAY_FINISHED = 3, VIDEO_PLAY_OTHER = -1 };

typedef void (*zelVideoPlayCallBack)(zelVideoHandle handle, int code, void* user);

struct zelVideoPlayCallBackStruct {
  zelVideoPlayCallBack function = nullptr;
  void* user = nullptr;
};

// The flag and value are accepted and not used (callers pass false, 1.0).
zelVideoHandle zelVideoPlay(const std::string& path, zelVideoPlayCallBack callback, void* user, bool flag,
                            float value);
// Stops the film of `handle`; nothing when it is not live. (zelVideoStop()
// without a handle, zelVideoPause and zelVideoResume act on every film.)
void zelVideoStop(zelVideoHandle handle);

class MyMoviePlayerViewController {
 public:
  explicit MyMoviePlayerViewController(const std::string& path);
  ~MyMoviePlayerViewController();
  MyMoviePlayerViewController(const MyMoviePlayerViewController&) = delete;
  MyMoviePlayerViewController& operator=(const MyMoviePlayerViewController&) = delete;

  void play();
  void onPause();
  void onResume();
  void stop();

  MPMoviePlayerController* moviePlayer() const { return moviePlayer_.get(); }
  const std::shared_ptr<UIView>& view() const { return view_; }
  bool onPaused() const { return onPaused_; }
  int pausedTimeOffset() const { return pausedTimeOffset_; }

 private:
  std::shared_ptr<MPMoviePlayerController> moviePlayer_;
  std::shared_ptr<UIView> view_;
  bool onPaused_ = false;
  int pausedTimeOffset_ = 0;
};

// Tests and the host: the live film of a handle (null when it is not live).
MyMoviePlayerViewController* zelVideoFindPlayer(zelVideoHandle handle);
int zelVideoLiveCount();
