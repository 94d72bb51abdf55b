// Films through the stand-in movie player, kept in a registry of live
// players and their finish callbacks.
#include "ZEL_Platform/platform/zelVideoPlay.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "base/util/zelLog.h"
#include "ZEL_Platform/platform/zelNativeView.h"
#include "ZEL_Platform/platform/zelTask.h"
#include "compat/mediaplayer/MPMoviePlayerController.h"
#include "compat/uikit/UIButton.h"

namespace {

struct StaticVideo {
  // Keyed by the decimal text of the player's full address.
  std::map<std::string, std::shared_ptr<MyMoviePlayerViewController>> live;
  std::map<zelVideoHandle, zelVideoPlayCallBackStruct> callbacks;
};

StaticVideo& video() {
  static StaticVideo v;
  return v;
}

std::string keyOf(const void* player) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%" PRIuPTR, reinterpret_cast<uintptr_t>(player));
  return buf;
}

zelVideoHandle handleOf(const MyMoviePlayerViewController* player) {
  return reinterpret_cast<zelVideoHandle>(player);
}

std::vector<std::shared_ptr<MyMoviePlayerViewController>> livePlayers() {
  std::vector<std::shared_ptr<MyMoviePlayerViewController>> all;
  for (auto& e : video().live) all.push_back(e.second);
  return all;
}

void playbackFinished(MyMoviePlayerViewController* player, int reason) {
  if (player->onPaused()) return;
  StaticVideo& v = video();
  auto it = v.live.find(keyOf(player));
  if (it == v.live.end() || it->second.get() != player) return;  // ended already
  int code;
  switch (reason) {
    case MPMovieFinishReasonUserExited:
      zelframe::log("Video", "playbackFinished. Reason: User Exited");
      code = VIDEO_PLAY_FINISHED;
      break;
    case MPMovieFinishReasonPlaybackError:
      zelframe::log("Video", "playbackFinished. Reason: Playback Error");
      code = VIDEO_PLAY_ERROR;
      break;
    case MPMovieFinishReasonPlaybackEnded:
      zelframe::log("Video", "playbackFinished. Reason: Playback Ended");
      code = VIDEO_PLAY_FINISHED;
      break;
    default: code = VIDEO_PLAY_OTHER; break;
  }
  zelVideoHandle handle = handleOf(player);
  std::shared_ptr<MyMoviePlayerViewController> keep = it->second;  // lives until we are done with it
  v.live.erase(it);
  player->view()->removeFromSuperview();
  player->moviePlayer()->setFinishObserver(nullptr);

  auto cb = v.callbacks.find(handle);
  if (cb == v.callbacks.end()) return;
  zelVideoPlayCallBackStruct call = cb->second;
  if (code == VIDEO_PLAY_ERROR || code == VIDEO_PLAY_FINISHED) v.callbacks.erase(cb);
  if (call.function) call.function(handle, code, call.user);
}

// The finish notification is handled between frames, as the platform
// delivers it: never inside the call that ended the film.
class FinishTask : public zelframe::zel_task {
 public:
  FinishTask(const std::weak_ptr<MyMoviePlayerViewController>& player, int reason)
      : player_(player), reason_(reason) {}
  void run() override {
    if (std::shared_ptr<MyMoviePlayerViewController> p = player_.lock()) playbackFinished(p.get(), reason_);
  }

 private:
  std::weak_ptr<MyMoviePlayerViewController> player_;
  int reason_;
};

}  // namespace

MyMoviePlayerViewController::MyMoviePlayerViewController(const std::string& path)
    : moviePlayer_(std::make_shared<MPMoviePlayerController>(path)), view_(std::make_shared<UIView>()) {}

MyMoviePlayerViewController::~MyMoviePlayerViewController() { moviePlayer_->setFinishObserver(nullptr); }

void MyMoviePlayerViewController::play() {
  if (moviePlayer_->isPlaying()) return;
  if (pausedTimeOffset_ != 0) moviePlayer_->setCurrentPlaybackTime(pausedTimeOffset_);
  moviePlayer_->play();
}

void MyMoviePlayerViewController::onPause() {
  if (onPaused_) return;
  pausedTimeOffset_ = static_cast<int>(std::trunc(moviePlayer_->currentPlaybackTime()));
  moviePlayer_->pause();
  onPaused_ = true;
}

void MyMoviePlayerViewController::onResume() {
  if (!onPaused_) return;
  // Cleared first: a film that cannot go on must report its end.
  onPaused_ = false;
  play();
}

void MyMoviePlayerViewController::stop() {
  onPaused_ = false;
  pausedTimeOffset_ = 0;
  moviePlayer_->stop();
}

zelVideoHandle zelVideoPlay(const std::string& path, zelVideoPlayCallBack callback, void* user, bool /*flag*/,
                            float /*value*/) {
  auto player = std::make_shared<MyMoviePlayerViewController>(path);
  MyMoviePlayerViewController* raw = player.get();
  zelVideoHandle handle = handleOf(raw);
  UIView* gl = zelGetGLView();
  CGRect screen = gl->bounds();
  player->view()->setFrame(screen);
  MPMoviePlayerController* movie = player->moviePlayer();
  movie->view()->setFrame(screen);
  player->view()->addSubview(movie->view());

  StaticVideo& v = video();
  v.live[keyOf(raw)] = player;
  movie->setFullscreen(true);
  movie->setScalingMode(MPMovieScalingModeFill);
  movie->setControlStyle(MPMovieControlStyleNone);
  // Observed before playing: an unplayable file ends at once.
  std::weak_ptr<MyMoviePlayerViewController> weak = player;
  movie->setFinishObserver([weak](int reason) { zelAddTaskToMainThread(new FinishTask(weak, reason)); });
  if (callback) {
    zelVideoPlayCallBackStruct s;
    s.function = callback;
    s.user = user;
    v.callbacks[handle] = s;
  }
  player->view()->setUserInteractionEnabled(true);
  player->play();

  auto cover = std::make_shared<UIButton>(screen);  // swallows taps on the film
  cover->setOpaque(false);
  cover->setUserInteractionEnabled(true);
  player->view()->addSubview(cover);
  gl->addSubview(player->view());
  return handle;
}

void zelVideoPause() {
  for (auto& p : livePlayers()) p->onPause();
}

void zelVideoResume() {
  for (auto& p : livePlayers()) p->onResume();
}

void zelVideoStop() {
  for (auto& p : livePlayers()) p->stop();
}

void zelVideoStop(zelVideoHandle handle) {
  auto it = video().live.find(keyOf(reinterpret_cast<const void*>(handle)));
  if (it == video().live.end()) return;
  std::shared_ptr<MyMoviePlayerViewController> keep = it->second;
  keep->stop();
}

MyMoviePlayerViewController* zelVideoFindPlayer(zelVideoHandle handle) {
  auto it = video().live.find(keyOf(reinterpret_cast<const void*>(handle)));
  return it == video().live.end() ? nullptr : it->second.get();
}

int zelVideoLiveCount() { return static_cast<int>(video().live.size()); }
