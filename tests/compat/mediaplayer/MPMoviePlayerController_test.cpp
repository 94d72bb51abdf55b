#include "compat/mediaplayer/MPMoviePlayerController.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "support/fs/TestDir.h"

namespace {

class MoviePlayerModel : public ::testing::Test {
 protected:
  void SetUp() override {
    path = zeltest::testFile("film.mp4");
    std::ofstream(path) << "not really a film";
    MPMoviePlayerController::setHoldFilmsForTests(true);
  }
  void TearDown() override { MPMoviePlayerController::setHoldFilmsForTests(false); }
  std::string path;
  std::vector<int> reasons;
  void observe(MPMoviePlayerController& p) {
    p.setFinishObserver([this](int r) { reasons.push_back(r); });
  }
};

TEST_F(MoviePlayerModel, PlaysPausesAndEndsAtItsDuration) {
  MPMoviePlayerController p(path);
  observe(p);
  p.setDuration(10);
  p.play();
  p.advance(4.5);
  p.pause();
  p.advance(3);  // paused: time stands
  EXPECT_DOUBLE_EQ(p.currentPlaybackTime(), 4.5);
  EXPECT_EQ(p.playbackState(), MPMoviePlaybackStatePaused);
  p.play();
  p.advance(6);
  EXPECT_EQ(reasons, (std::vector<int>{MPMovieFinishReasonPlaybackEnded}));
  EXPECT_EQ(p.playbackState(), MPMoviePlaybackStateStopped);
}

TEST_F(MoviePlayerModel, MissingFileEndsWithErrorAndStopReportsUserExit) {
  MPMoviePlayerController missing("/nonexistent/film.mp4");
  observe(missing);
  missing.play();
  MPMoviePlayerController p(path);
  observe(p);
  p.stop();  // not started: nothing to end
  p.play();
  p.stop();
  EXPECT_EQ(reasons, (std::vector<int>{MPMovieFinishReasonPlaybackError, MPMovieFinishReasonUserExited}));
}

TEST_F(MoviePlayerModel, ObserverMayReleaseThePlayer) {
  auto p = std::make_shared<MPMoviePlayerController>(path);
  std::weak_ptr<MPMoviePlayerController> weak = p;
  MPMoviePlayerController* raw = p.get();
  raw->setFinishObserver([&](int) {
    raw->setFinishObserver(nullptr);
    p.reset();
  });
  raw->play();
  raw->finish(MPMovieFinishReasonPlaybackEnded);
  EXPECT_TRUE(weak.expired());
}

// Without the tests' hold, the player that draws no picture shows no film:
// an existing file ends at once as one the platform cannot play, and its
// time stays at the start.
TEST_F(MoviePlayerModel, UnheldAFilmThatExistsEndsAtOnceWithTheErrorReason) {
  MPMoviePlayerController::setHoldFilmsForTests(false);
  MPMoviePlayerController p(path);
  observe(p);
  p.setDuration(10);
  p.play();
  EXPECT_EQ(reasons, (std::vector<int>{MPMovieFinishReasonPlaybackError}));
  EXPECT_EQ(p.playbackState(), MPMoviePlaybackStateStopped);
  EXPECT_FALSE(p.isPlaying());
  p.stop();  // ended already: no second end
  EXPECT_EQ(reasons.size(), 1u);
}

}  // namespace
