// Stand-in movie player: the states, settings and finish notification of the
// platform's player, with no picture. Having no decoder it can show no film:
// playing ends at once with the error reason, as a film the platform cannot
// play, so that whoever waits for the film's end goes on. Tests that drive a
// film with the hooks hold films instead: a file that exists then plays until
// a hook moves it on or ends it, and a missing file still ends at once. The
// finish notification is delivered synchronously.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "compat/uikit/UIView.h"

enum MPMoviePlaybackState {
  MPMoviePlaybackStateStopped = 0,
  MPMoviePlaybackStatePlaying = 1,
  MPMoviePlaybackStatePaused = 2,
};

enum MPMovieFinishReason {
  MPMovieFinishReasonPlaybackEnded = 0,
  MPMovieFinishReasonPlaybackError = 1,
  MPMovieFinishReasonUserExited = 2,
};

enum MPMovieScalingMode {
  MPMovieScalingModeNone = 0,
  MPMovieScalingModeAspectFit = 1,
  MPMovieScalingModeAspectFill = 2,
  MPMovieScalingModeFill = 3,
};

enum MPMovieControlStyle {
  MPMovieControlStyleNone = 0,
  MPMovieControlStyleEmbedded = 1,
  MPMovieControlStyleFullscreen = 2,
};

class MPMoviePlayerController {
 public:
  // The reason code is an int so that tests can send reasons we do not name.
  using FinishObserver = std::function<void(int reason)>;

  explicit MPMoviePlayerController(const std::string& path);
  const std::string& contentPath() const { return path_; }
  const std::shared_ptr<UIView>& view() const { return view_; }

  void play();
  void pause();
  // Ends playback; observers hear the user-exited reason.
  void stop();
  double currentPlaybackTime() const { return time_; }
  void setCurrentPlaybackTime(double t);
  MPMoviePlaybackState playbackState() const { return state_; }
  bool isPlaying() const { return state_ == MPMoviePlaybackStatePlaying; }

  bool isFullscreen() const { return fullscreen_; }
  void setFullscreen(bool f) { fullscreen_ = f; }
  MPMovieScalingMode scalingMode() const { return scaling_; }
  void setScalingMode(MPMovieScalingMode m) { scaling_ = m; }
  MPMovieControlStyle controlStyle() const { return controls_; }
  void setControlStyle(MPMovieControlStyle c) { controls_ = c; }

  // The playback-did-finish notification; an empty function stops observing.
  void setFinishObserver(const FinishObserver& observer) { observer_ = observer; }
  bool isObserved() const { return static_cast<bool>(observer_); }

  // Test hooks. While held (process-wide, off by default), films that exist
  // play until the hooks below end them.
  static void setHoldFilmsForTests(bool hold);
  static bool holdsFilms();
  void setDuration(double seconds) { duration_ = seconds; }
  // Moves a playing film on; reaching the duration ends it (PlaybackEnded).
  void advance(double seconds);
  // Ends the film with `reason` as the platform would report it.
  void finish(int reason);

 private:
  std::string path_;
  std::shared_ptr<UIView> view_;
  MPMoviePlaybackState state_ = MPMoviePlaybackStateStopped;
  double time_ = 0;
  double duration_ = 0;  // 0: unknown, never ends by itself
  bool fullscreen_ = false;
  MPMovieScalingMode scaling_ = MPMovieScalingModeAspectFit;
  MPMovieControlStyle controls_ = MPMovieControlStyleEmbedded;
  FinishObserver observer_;
};
