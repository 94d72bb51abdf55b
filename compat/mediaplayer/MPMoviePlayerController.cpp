#include "compat/mediaplayer/MPMoviePlayerController.h"

#include <sys/stat.h>

namespace {
bool g_holdFilms = false;
}  // namespace

void MPMoviePlayerController::setHoldFilmsForTests(bool hold) { g_holdFilms = hold; }
bool MPMoviePlayerController::holdsFilms() { return g_holdFilms; }

MPMoviePlayerController::MPMoviePlayerController(const std::string& path)
    : path_(path), view_(std::make_shared<UIView>()) {}

void MPMoviePlayerController::play() {
  if (state_ == MPMoviePlaybackStatePlaying) return;
  struct stat st;
  if (!g_holdFilms || ::stat(path_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    finish(MPMovieFinishReasonPlaybackError);
    return;
  }
  state_ = MPMoviePlaybackStatePlaying;
}

void MPMoviePlayerController::pause() {
  if (state_ == MPMoviePlaybackStatePlaying) state_ = MPMoviePlaybackStatePaused;
}

void MPMoviePlayerController::stop() {
  if (state_ == MPMoviePlaybackStateStopped) return;
  finish(MPMovieFinishReasonUserExited);
}

void MPMoviePlayerController::setCurrentPlaybackTime(double t) {
  if (t < 0) t = 0;
  if (duration_ > 0 && t > duration_) t = duration_;
  time_ = t;
}

void MPMoviePlayerController::advance(double seconds) {
  if (state_ != MPMoviePlaybackStatePlaying || seconds <= 0) return;
  time_ += seconds;
  if (duration_ > 0 && time_ >= duration_) {
    time_ = duration_;
    finish(MPMovieFinishReasonPlaybackEnded);
  }
}

void MPMoviePlayerController::finish(int reason) {
  state_ = MPMoviePlaybackStateStopped;
  time_ = 0;
  // The observer may drop itself, or this player, while it runs.
  FinishObserver observer = observer_;
  if (observer) observer(reason);
}
