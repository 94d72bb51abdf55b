// The tap audit: every control of a screen that takes a tap is tapped once,
// each on a fresh stage, by a touch down and up at its centre through the
// system object as the host delivers touches; what the game did in answer
// is read off the stage. A tap that did nothing a player could see or a
// server could hear is silent.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace screens {

class Stage;

// A control that takes a tap: a focusable component with an item action,
// a script handler or an action its listener maps the fire key to, a list's
// row, or a sprite of a studio scene that clicks. Hidden or faded-out ones,
// and those under a pop-up, are not listed.
struct TapControl {
  std::string id;    // its kind and where it lies: "ShopScene sprite 12", "SettingScene/List row 3"
  std::string text;  // the texts shown over it, " / " between them
  int x = 0, y = 0, w = 0, h = 0;  // on the screen
  int cx() const { return x + w / 2; }
  int cy() const { return y + h / 2; }
};

struct TapResult {
  TapControl control;
  // False when the touch at its centre went to another control (it is
  // covered there): not counted.
  bool reached = false;
  // What the tap did, one word each: "request 18055", "toast: ...",
  // "pop-up added", "pop-up removed", "scene changed", "input changed" (a
  // field's text), "milestone NAME", "pixels N".
  std::vector<std::string> responses;
  bool silent() const { return reached && responses.empty(); }
};

// Frames run after the touch is lifted before the answer is read: past a
// toast's fade-in and a dialog's zoom.
const int kTapFrames = 20;

// The controls of the screen shown on the stage (after renderScreen).
std::vector<TapControl> tapControls(Stage& stage);

// Renders the registered screen on a fresh stage for each of its controls,
// taps it and reads the answer; false (and why) when the screen cannot be
// shown. `each` hears of every tap as it is read.
bool auditTaps(const std::string& screen, std::vector<TapResult>& results, std::string* error = nullptr,
               const std::function<void(const TapResult&)>& each = nullptr);

// "screen: id "text" at (x, y)".
std::string describeTap(const std::string& screen, const TapResult& result);

}  // namespace screens
