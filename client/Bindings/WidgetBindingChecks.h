// What the game-class package calls instead of a main-screen or widget
// member where the plain call would divide by nothing, cache under no key,
// take a component it cannot show, or hand what a script made to a second
// owner; and the members scripts see with a default the native one lacks.
// Each raises a Lua error before anything changes.
#pragma once

struct lua_State;

namespace zelframe {
class Component;
class ComponentPool;
class Page;
class RootScene;
class ScrollBar;
struct opoint;
}  // namespace zelframe

// The pool takes a component under a non-empty key; what it keeps is no
// longer the script's to collect.
zelframe::Component* zelbind_chk_pushComponent(lua_State* L, zelframe::ComponentPool* self,
                                               zelframe::Component* component, const char* key);

// A page lays its items out by the items per page, which must be set
// first; an item is added once and is the page's from then on.
void zelbind_chk_addComponent(lua_State* L, zelframe::Page* self, zelframe::Component* item, int index);
// The same for a scroll bar, which needs no page size.
void zelbind_chk_addComponent(lua_State* L, zelframe::ScrollBar* self, zelframe::Component* item, int index);

// The main UI is a studio window other than the current one.
void zelbind_chk_replaceMainUI(lua_State* L, zelframe::RootScene* self, zelframe::Component* window);
void zelbind_chk_replaceMainUI(lua_State* L, zelframe::RootScene* self, zelframe::Component* window, int pos,
                               zelframe::opoint point, bool, bool);

// The entries on their first tab, and adventure on no particular one.
bool zelbind_gotoSelf(zelframe::RootScene* self);
bool zelbind_gotoBag(zelframe::RootScene* self);
bool zelbind_gotoAdventure(zelframe::RootScene* self);
bool zelbind_gotoShop(zelframe::RootScene* self);
