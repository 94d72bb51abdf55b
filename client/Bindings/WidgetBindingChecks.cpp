#include "client/Bindings/WidgetBindingChecks.h"

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Util/ComponentPool.h"
#include "client/Scene/Util/Page.h"
#include "client/Scene/Util/ScrollBar.h"
#include "client/Script/ToluaGameHooks.h"

namespace {

// What a container of the game now owns is no longer the script's to
// collect: the container deletes it.
void handOver(lua_State* L, zelframe::Component* item) { zelgamebind::forgetOwned(L, item); }

bool heldBy(zelframe::Page* page, zelframe::Component* item) {
  for (int i = 0; i < page->getItemCount(); i++)
    if (page->getItemByIndex(i) == item) return true;
  return false;
}

bool heldBy(zelframe::ScrollBar* bar, zelframe::Component* item) {
  for (int i = 0; i < bar->getItemCount(); i++)
    if (bar->getItemByIndex(i) == item) return true;
  return false;
}

}  // namespace

zelframe::Component* zelbind_chk_pushComponent(lua_State* L, zelframe::ComponentPool* self,
                                               zelframe::Component* component, const char* key) {
  if (!component) luaL_error(L, "pushComponent: the component is nil");
  if (!key || !*key) luaL_error(L, "pushComponent: the key is nil or empty");
  zelframe::Component* kept = self->pushComponent(component, key);
  if (kept == component) handOver(L, component);
  return kept;
}

void zelbind_chk_addComponent(lua_State* L, zelframe::Page* self, zelframe::Component* item, int index) {
  if (!item) luaL_error(L, "addComponent: the item is nil");
  if (self->getPageMaxShowNum() <= 0)
    luaL_error(L, "addComponent: the items per page are not set (setLineNumAndPageMaxSHowNum first)");
  if (item == self || heldBy(self, item)) luaL_error(L, "addComponent: the item is already on the page");
  self->addComponent(item, index);
  handOver(L, item);
}

void zelbind_chk_addComponent(lua_State* L, zelframe::ScrollBar* self, zelframe::Component* item, int index) {
  if (!item) luaL_error(L, "addComponent: the item is nil");
  if (item == self || heldBy(self, item)) luaL_error(L, "addComponent: the item is already in the bar");
  self->addComponent(item, index);
  handOver(L, item);
}

namespace {
zelframe::StudioWindow* mainUIWindow(lua_State* L, zelframe::RootScene* self, zelframe::Component* window) {
  auto* studio = dynamic_cast<zelframe::StudioWindow*>(window);
  if (!studio) luaL_error(L, "replaceMainUI: the window must be a StudioWindow");
  if (studio == self || studio == self->getMainUI())
    luaL_error(L, "replaceMainUI: the window is the main screen or its main UI already");
  return studio;
}
}  // namespace

void zelbind_chk_replaceMainUI(lua_State* L, zelframe::RootScene* self, zelframe::Component* window) {
  zelbind_chk_replaceMainUI(L, self, window, zelframe::POS_IN_MIDDLE, zelframe::opoint(), false, false);
}

void zelbind_chk_replaceMainUI(lua_State* L, zelframe::RootScene* self, zelframe::Component* window, int pos,
                               zelframe::opoint point, bool first, bool second) {
  zelframe::StudioWindow* studio = mainUIWindow(L, self, window);
  self->replaceMainUI(studio, static_cast<zelframe::PosMainUI>(pos), point, first, second);
}

bool zelbind_gotoSelf(zelframe::RootScene* self) { return self->gotoSelf(zelframe::LORD_TAB_INFO); }
bool zelbind_gotoBag(zelframe::RootScene* self) {
  return self->gotoBag(static_cast<zelframe::eStoreTabIndex>(0));
}
bool zelbind_gotoAdventure(zelframe::RootScene* self) { return self->gotoAdventure(-1); }
bool zelbind_gotoShop(zelframe::RootScene* self) { return self->gotoShop(zelframe::SHOP_TAB_HIRE); }
