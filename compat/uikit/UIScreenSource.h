// The main screen as the host's GL view lays it out. The platform layer owns
// that view and gives its facts here, so that the stand-ins, which lie below
// it, read the same screen; until it does, a 320 x 480 screen at scale 1.
#pragma once
#include "compat/uikit/UIGeometry.h"

struct UIScreenFacts {
  CGRect bounds = CGRectMake(0, 0, 320, 480);  // in points
  double scale = 1;                            // pixels per point
};

// The facts of the source given last, or the resting screen's.
UIScreenFacts uikitScreenFacts();
// A null source restores the resting screen.
void uikitSetScreenSource(UIScreenFacts (*source)());
