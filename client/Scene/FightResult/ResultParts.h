// Small pieces the result dialogs and the level-up panel share: combiner
// actions with game components bound to their nodes, texts in layout
// rectangles, table colours and the once-played music.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "base/util/Geometry.h"

namespace zelframe {

class CProject;
class Component;
class StringItem;
class StudioWindow;
class ZCAction;
class ZCFiniteTimeAction;

namespace fightresult {

// The runnable action of a copy of combiner `id`'s tree after `fill`, if
// given, has bound its nodes; the copied tree is gone. Null without the
// combiner.
ZCFiniteTimeAction* combinerAction(CProject* project, int id,
                                   const std::function<void(ZCAction* tree)>& fill = nullptr);
// Binds `c` to node `node` of a copied tree (nothing without the node).
void bindNode(ZCAction* tree, int node, Component* c, bool copy);
// The rectangle of a layout item of the window's map scene (empty without it).
orect itemRect(StudioWindow* window, int layer, int id);
// The colour of `row`, column 1, of a table of the package (-1 without it).
int tableColour(CProject* project, int table, int row);
// A one-line text at the rectangle's corner, sized to it.
StringItem* textItem(orect rect, int colour, int fontHeight, const std::string& gbk);
// Centres the component on the screen.
void centreOnScreen(Component* c);
// Background music played once, when background sound is on.
void playMusicOnce(const char* path);

// What an animation shows stays placed while its action lives: the owner
// keeps the actions it ran and the components it made for their nodes, and
// lets both go in that order (the actions take the components off their
// holders; the rest are taken off the parent given).
class AnimationParts {
 public:
  AnimationParts() = default;
  AnimationParts(const AnimationParts&) = delete;
  AnimationParts& operator=(const AnimationParts&) = delete;
  ~AnimationParts() { clear(); }
  ZCFiniteTimeAction* keep(ZCFiniteTimeAction* action);
  template <typename T>
  T* own(T* c, Component* parent = nullptr) {
    m_owned.push_back({parent, c});
    return c;
  }
  void clear();

 private:
  struct Owned {
    Component* parent;
    Component* child;
  };
  std::vector<ZCFiniteTimeAction*> m_actions;  // one reference each
  std::vector<Owned> m_owned;
};

}  // namespace fightresult
}  // namespace zelframe
