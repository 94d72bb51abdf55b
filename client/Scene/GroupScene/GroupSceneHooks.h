// What the formation screens reach in features that come later: the detail
// dialog of a hero, skill or piece, the screenshot share, the strengthening
// animation. Each is empty until its feature fills it; an empty hook is
// logged once and the screen goes on without it.
#pragma once
#include <functional>

namespace zelframe {

class Component;
class GroupScene;
class ZCAction;

struct GroupSceneHooks {
  // Opens the detail dialog for an icon's id and kind (0 hero, 1 weapon,
  // 2 armour, 3 special piece, 4 skill, 6 lord, -1 other) over `parent`.
  std::function<void(Component* parent, int id, int kind)> showDetailScene;
  // Whether sharing to Sarn is possible (the Lumo app is new enough).
  std::function<bool()> canShareToSarn;
  // Makes `button` the share button of the screen: on a press the share
  // function calls the screen's runSnapAnimation with an action that calls
  // appendShareWindow, plays the flash and takes the screenshot, then
  // calls removeShareWindow and shares the picture.
  std::function<void(GroupScene* screen, Component* button)> registerShareButton;
  // The strengthening animation, shown over the screen; null for none.
  std::function<Component*()> makeUpgradeAnimation;
};

GroupSceneHooks& groupSceneHooks();

}  // namespace zelframe
