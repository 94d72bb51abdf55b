// Whether a component is still whole. Something that keeps a component it
// does not own (an action's container) asks before reaching it: the
// component may be gone, or in the middle of its own destruction, where its
// children and lists are going anyway.
#pragma once

namespace zelframe {

class Component;

// True from the component's construction until its own teardown begins
// (~Component, when its children and lists go wholesale); the object id
// tells a reused address apart.
bool zcComponentIsLive(const Component* c, unsigned int id);

}  // namespace zelframe
