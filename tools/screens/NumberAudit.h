// What a screen shows in number fonts (image texts and image numbers, their
// glyphs pictures of a package), and what is wrong with it: glyphs standing
// unevenly apart (a 1 in a cell as wide as an 8 leaves a gap: "6 500"), a
// number out of the box it stands in, a count over the border of a frame
// it stands on.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace zelframe {
class CABase;
class Component;
}  // namespace zelframe

namespace screens {

// What a picture drawn alone shows: its columns and rows that differ from
// its ground (its most common colour: the clear screen or a plate), from
// `left` to `right` (inclusive) of its `width`, none when `right` < `left`;
// and the opening round its middle (a frame's), none when the middle shows.
struct Ink {
  int left = 0, right = -1, width = 0;
  int top = 0, bottom = -1, height = 0;
  int holeLeft = 0, holeRight = -1, holeTop = 0, holeBottom = -1;
};

// Measures a picture drawn alone.
using InkOf = std::function<Ink(zelframe::CABase*)>;

struct NumberGlyph {
  zelframe::CABase* picture = nullptr;
  int x = 0;  // in the number
};

struct ShownNumber {
  std::string text;
  int x = 0, y = 0, w = 0, h = 0;  // on the screen
  std::vector<NumberGlyph> glyphs;
  int boxW = 0, boxH = 0;  // the box it stands in (its parent), 0: none
  int inX = 0, inY = 0;    // its place in that box
  bool scrolls = false;    // passes through a scrolling or clipped box by design
  // The pictures drawn under it that it overlaps (an icon's frame, the
  // quality frame beside a count), placed in the box it stands in: where
  // one has an opening, a count ("x3") stands inside it.
  std::vector<NumberGlyph> under;
  std::vector<int> underY;
};

// Every visible number under `root` and its top pop-up, in drawing order.
std::vector<ShownNumber> shownNumbers(zelframe::Component* root);

// Why the number reads wrong; empty when it reads well.
std::string numberFault(const ShownNumber& n, const InkOf& ink);

}  // namespace screens
