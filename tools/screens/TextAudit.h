// What a screen shows as text, read off its widgets, and what is wrong with
// it: a format the code never filled, an internal name where a word was
// meant, a text that runs out of its box, or one a guide's pointer covers.
#pragma once
#include <string>
#include <vector>

namespace zelframe {
class Component;
}

namespace screens {

struct ShownText {
  std::string text;      // UTF-8
  int x = 0, y = 0;      // on the screen
  int w = 0, h = 0;      // the text's own box
  int widest = 0;        // its widest line, in pixels
  int height = 0;        // its lines, top to bottom
  bool scrolls = false;  // a scrolling line, wider by design
  int lines = 1;
  int align = 0;           // as the text item's: 0 left, 1 centred, 2 right
  int boxW = 0, boxH = 0;  // the box it stands in (its parent), 0: none
  int inX = 0, inY = 0;    // its place in that box
  bool guideTip = false;   // a guide page's own word
};

// A rectangle on the screen.
struct ScreenBox {
  int x = 0, y = 0, w = 0, h = 0;
};

// Where the text's lines are drawn on the screen: the widest line by the
// alignment, one line centred on the text's height, more from its top.
ScreenBox drawnBox(const ShownText& t);

// Why the text is wrong on the screen; empty when it reads well.
std::string textFault(const ShownText& t);

// Every visible text under `root` and its top pop-up, in drawing order.
std::vector<ShownText> shownTexts(zelframe::Component* root);

// The pictures of the guide pages shown under `root` (their pointers: the
// items that are neither a hole nor a tip), on the screen.
std::vector<ScreenBox> guidePictures(zelframe::Component* root);

// Why the text is covered by one of the pictures (a guide's pointer over
// the figure the page is about); empty when none covers it. A guide's own
// tips are the page's and are not covered.
std::string coverFault(const ShownText& t, const std::vector<ScreenBox>& pictures);

}  // namespace screens
