// The walk both audits make over what a frame draws: every visible
// component under the root, its list rows in view and the top pop-up, with
// its place on the screen and the box it stands in.
#pragma once
#include <functional>
#include <vector>

namespace zelframe {
class Component;
}

namespace screens {

struct ShownPlace {
  int x = 0, y = 0;        // on the screen
  int boxW = 0, boxH = 0;  // the box it stands in (its nearest sized parent), 0: none
  int inX = 0, inY = 0;    // its place in that box
  bool scrolls = false;    // in a scrolling panel, a running band or a clipped box
  bool inGuide = false;    // part of a guide page
  zelframe::Component* parent = nullptr;
  int parentX = 0, parentY = 0;  // the parent on the screen
};

void walkShown(zelframe::Component* root,
               const std::function<void(zelframe::Component*, const ShownPlace&)>& visit);

// What `read` finds in the components shown, in drawing order: it fills
// a T from a component at its place and answers whether it found one.
template <typename T, typename Read>
std::vector<T> collectShown(zelframe::Component* root, Read read) {
  std::vector<T> out;
  walkShown(root, [&out, &read](zelframe::Component* c, const ShownPlace& at) {
    T found;
    if (read(c, at, found)) out.push_back(found);
  });
  return out;
}

}  // namespace screens
