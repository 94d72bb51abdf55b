// The screens harness: the client's game system headless at 640 x 1024 on
// the demo resource set, started as the client starts it (the script engine
// and the set's formula scripts), with a data centre filled from the demo
// login and a set clock; a screen registered by name is shown on it, a few frames
// run and the last frame is read back.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zelframe {
class Component;
class LumoGameSystem;
}  // namespace zelframe

namespace screens {

const int kScreenW = 640, kScreenH = 1024;
// Monday 5 January 2026, 10:00:00 UTC: a set time, so that timers and
// day-bound screens draw alike on every run.
const uint64_t kStartMs = 1767607200000ull;
const int kFrameMs = 33;
const int kDefaultFrames = 5;

struct Pixel {
  uint8_t r, g, b, a;
};

class Stage {
 public:
  Stage();
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  // False when no GL ES 1.1 context or no demo set could be had (error()).
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  zelframe::LumoGameSystem& system();
  // A component the screen built: appended to the system object, deleted
  // with the stage.
  void adopt(zelframe::Component* c);
  // Runs n frames: the clock moves kFrameMs, the system object handles the
  // frame and draws it; the last frame is kept.
  void frames(int n);
  // With false, frames(n) draws only its last frame (the others are
  // handled alike): for a caller that reads only the last one, as the
  // drawing is most of a frame's time.
  void setDrawEveryFrame(bool every) { drawEvery_ = every; }
  // The set clock moves on without frames.
  void advance(int ms);
  // Runs when the stage is taken down, before the system object goes: a
  // screen undoes here what it set for itself (a hook, a seam).
  void onTeardown(std::function<void()> undo);
  // A component the game put under `parent` (a screen it showed): removed
  // and deleted with the stage, unless the game took it off by then (a tap
  // went back from it: the game deletes it).
  void ownShown(zelframe::Component* parent, zelframe::Component* c);

  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // (0, 0) is the top left of the last frame.
  Pixel at(int x, int y) const;
  bool writePNG(const std::string& path) const;
  // What is wrong with the texts the last frame shows, one line each
  // ("<why>: <text>"); empty when every text reads well.
  std::vector<std::string> textFaults();
  // Every text the last frame shows, one line each ("(x, y) w x h: text").
  std::vector<std::string> texts();

 private:
  struct Impl;
  std::unique_ptr<Impl> m;
  std::string error_;
  std::vector<uint8_t> pixels_;
  bool drawEvery_ = true;
};

// Shows the screen on the stage (built and put on the system object).
using ShowScreen = std::function<void(Stage&)>;

struct Screen {
  std::string name;
  ShowScreen show;
  int frames = kDefaultFrames;
};

// Called by the static registrars of tools/screens/registry/<owner>.cpp.
bool registerScreen(const std::string& name, ShowScreen show, int frames = kDefaultFrames);
// Every registered screen, by name.
std::vector<Screen> registeredScreens();

// Shows the registered screen on the stage and runs its frames; false (and
// why) when it is unknown or the stage is not ok.
bool renderScreen(const std::string& name, Stage& stage, std::string* error = nullptr);

}  // namespace screens
