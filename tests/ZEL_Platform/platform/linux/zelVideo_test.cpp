#include "ZEL_Platform/platform/zelVideoPlay.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ZEL_Platform/platform/zelNativeView.h"
#include "ZEL_Platform/platform/zelTask.h"
#include "compat/mediaplayer/MPMoviePlayerController.h"
#include "support/fs/TestDir.h"

namespace {

struct End {
  zelVideoHandle handle;
  int code;
};

void recordEnd(zelVideoHandle handle, int code, void* user) {
  static_cast<std::vector<End>*>(user)->push_back({handle, code});
}

class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    film = zeltest::testFile("opening.mp4");
    std::ofstream(film) << "film";
    zelSetGLViewFacts(320, 480, 2.0);
    MPMoviePlayerController::setHoldFilmsForTests(true);
  }
  void TearDown() override {
    zelVideoStop();
    betweenFrames();
    MPMoviePlayerController::setHoldFilmsForTests(false);
  }
  // Runs what the frame loop runs between frames: the main-thread tasks.
  static void betweenFrames() {
    while (zelframe::mainThreadTasks().execute()) {
    }
  }
  zelVideoHandle play(const std::string& path) { return zelVideoPlay(path, recordEnd, &ends, false, 1.0f); }
  MPMoviePlayerController* movie(zelVideoHandle h) { return zelVideoFindPlayer(h)->moviePlayer(); }
  bool onScreen(zelVideoHandle h) {
    for (auto& v : zelGetGLView()->subviews())
      if (zelVideoFindPlayer(h) && v == zelVideoFindPlayer(h)->view()) return true;
    return false;
  }
  std::string film;
  std::vector<End> ends;
};

TEST_F(VideoTest, FilmPlaysFullScreenStretchedWithoutControls) {
  zelVideoHandle h = play(film);
  ASSERT_NE(zelVideoFindPlayer(h), nullptr);
  EXPECT_EQ(reinterpret_cast<zelVideoHandle>(zelVideoFindPlayer(h)), h);
  MPMoviePlayerController* m = movie(h);
  EXPECT_TRUE(m->isPlaying());
  EXPECT_TRUE(m->isFullscreen());
  EXPECT_EQ(m->scalingMode(), MPMovieScalingModeFill);
  EXPECT_EQ(m->controlStyle(), MPMovieControlStyleNone);
  EXPECT_DOUBLE_EQ(m->view()->frame().size.height, 480);
  EXPECT_TRUE(onScreen(h));
  // Movie picture below, the tap-swallowing cover above it.
  ASSERT_EQ(zelVideoFindPlayer(h)->view()->subviews().size(), 2u);
  EXPECT_EQ(zelVideoFindPlayer(h)->view()->subviews()[0], m->view());
}

TEST_F(VideoTest, FinishReasonsMapToEndCodes) {
  struct Case {
    int reason;
    int code;
  };
  const Case cases[] = {
      {MPMovieFinishReasonPlaybackEnded, 3},
      {MPMovieFinishReasonUserExited, 3},
      {MPMovieFinishReasonPlaybackError, 2},
      {42, -1},
  };
  for (const Case& c : cases) {
    ends.clear();
    zelVideoHandle h = play(film);
    movie(h)->finish(c.reason);
    movie(h)->finish(c.reason);  // a second notification of the same end
    EXPECT_TRUE(ends.empty()) << "reported between frames";
    betweenFrames();
    ASSERT_EQ(ends.size(), 1u) << c.reason;
    EXPECT_EQ(ends[0].handle, h);
    EXPECT_EQ(ends[0].code, c.code);
    EXPECT_EQ(zelVideoFindPlayer(h), nullptr);
  }
  EXPECT_EQ(zelVideoLiveCount(), 0);
}

// A missing file, and any film when not held by the tests (the stand-in
// shows none): the end comes between frames, as a film that cannot play.
TEST_F(VideoTest, AFilmThatCannotPlayEndsWithTheErrorCodeAfterTheHandleIsReturned) {
  struct Case {
    const char* name;
    bool missing, held;
  };
  const Case cases[] = {
      {"a missing file", true, true},
      {"a film the stand-in cannot show", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ends.clear();
    MPMoviePlayerController::setHoldFilmsForTests(c.held);
    zelVideoHandle h = play(c.missing ? "/nonexistent/film.mp4" : film);
    // The caller has its handle before any end is reported.
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(reinterpret_cast<zelVideoHandle>(zelVideoFindPlayer(h)), h);
    betweenFrames();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].handle, h);
    EXPECT_EQ(ends[0].code, 2);
    EXPECT_EQ(zelVideoFindPlayer(h), nullptr);
    EXPECT_TRUE(zelGetGLView()->subviews().empty());
  }
}

TEST_F(VideoTest, BackgroundAtTwelvePointSevenResumesFromSecondTwelve) {
  zelVideoHandle h = play(film);
  movie(h)->advance(12.7);
  zelVideoPause();
  zelVideoPause();  // a second pause keeps the first offset
  EXPECT_TRUE(zelVideoFindPlayer(h)->onPaused());
  EXPECT_EQ(zelVideoFindPlayer(h)->pausedTimeOffset(), 12);
  EXPECT_EQ(movie(h)->playbackState(), MPMoviePlaybackStatePaused);
  zelVideoResume();
  EXPECT_FALSE(zelVideoFindPlayer(h)->onPaused());
  EXPECT_TRUE(movie(h)->isPlaying());
  EXPECT_DOUBLE_EQ(movie(h)->currentPlaybackTime(), 12);
}

TEST_F(VideoTest, FinishWhilePausedIsIgnoredUntilALaterEnd) {
  zelVideoHandle h = play(film);
  movie(h)->advance(5);
  zelVideoPause();
  movie(h)->finish(MPMovieFinishReasonPlaybackEnded);
  betweenFrames();
  EXPECT_TRUE(ends.empty());
  ASSERT_NE(zelVideoFindPlayer(h), nullptr);
  EXPECT_TRUE(onScreen(h));
  zelVideoResume();
  EXPECT_DOUBLE_EQ(movie(h)->currentPlaybackTime(), 5);
  movie(h)->finish(MPMovieFinishReasonPlaybackEnded);
  betweenFrames();
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].code, 3);
}

TEST_F(VideoTest, StopByHandleEndsThatFilmOnly) {
  zelVideoHandle a = play(film);
  zelVideoHandle b = play(film);
  zelVideoStop(a);
  EXPECT_TRUE(ends.empty()) << "reported between frames";
  betweenFrames();
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].handle, a);
  EXPECT_EQ(ends[0].code, 3);
  EXPECT_FALSE(onScreen(a));
  EXPECT_TRUE(onScreen(b));
  zelVideoStop(a);  // no longer live
  betweenFrames();
  EXPECT_EQ(ends.size(), 1u);
}

TEST_F(VideoTest, StopAllEndsPausedFilmsWithCodeThree) {
  zelVideoHandle h = play(film);
  zelVideoPause();
  zelVideoStop();
  EXPECT_TRUE(ends.empty());
  betweenFrames();
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].handle, h);
  EXPECT_EQ(ends[0].code, 3);
  EXPECT_EQ(zelVideoLiveCount(), 0);
}

void stopFromCallback(zelVideoHandle, int, void* user) {
  // A skip button's callback may stop every film, itself included.
  zelVideoStop();
  ++*static_cast<int*>(user);
}

TEST_F(VideoTest, CallbackWithoutUserDataAndReentrantStopAreSafe) {
  zelVideoHandle quiet = zelVideoPlay(film, nullptr, nullptr, false, 1.0f);
  zelVideoStop(quiet);
  betweenFrames();
  EXPECT_EQ(zelVideoLiveCount(), 0);

  int calls = 0;
  zelVideoHandle a = zelVideoPlay(film, stopFromCallback, &calls, false, 1.0f);
  zelVideoPlay(film, stopFromCallback, &calls, false, 1.0f);
  zelVideoStop(a);
  betweenFrames();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(zelVideoLiveCount(), 0);
}

}  // namespace
