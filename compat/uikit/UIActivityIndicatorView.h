// Busy indicator model: a style that sets its size, started and stopped,
// hidden while stopped when asked to be. Its twelve spokes turn once a
// second; the bright spoke at a time is what a drawing shows.
#pragma once
#include "compat/uikit/UIView.h"

enum UIActivityIndicatorViewStyle {
  UIActivityIndicatorViewStyleWhiteLarge = 0,
  UIActivityIndicatorViewStyleWhite = 1,
  UIActivityIndicatorViewStyleGray = 2,
};

class UIActivityIndicatorView : public UIView {
 public:
  static constexpr int kSpokes = 12;
  static constexpr double kTurnSeconds = 1.0;
  // Sized by the style (37 points a side large, 20 otherwise), at (0, 0),
  // stopped and hidden.
  explicit UIActivityIndicatorView(UIActivityIndicatorViewStyle style);

  UIActivityIndicatorViewStyle style() const { return style_; }
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool hides);
  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }
  // The bright spoke `elapsed` seconds after the start (0 at the top,
  // clockwise); -1 while stopped.
  int brightSpokeAt(double elapsed) const;

 private:
  UIActivityIndicatorViewStyle style_;
  bool hidesWhenStopped_ = true;
  bool animating_ = false;
};
