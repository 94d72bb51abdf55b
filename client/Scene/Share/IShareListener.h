// What a screen that shares its picture does for the share manager: shows
// its share button, runs the snap animation, and lays its share window over
// itself for the time of the capture.
#pragma once

namespace zelframe {

class Component;
class StringItem;
class StudioWindow;
class ZCAction;

class IShareListener {
 public:
  IShareListener() = default;
  IShareListener(const IShareListener&) = delete;
  IShareListener& operator=(const IShareListener&) = delete;
  // Deletes what is left of the share window, its text and the snap node
  // (its actions stopped first). A screen takes them off itself first
  // (removeShareWindow in its own destructor).
  virtual ~IShareListener();

  virtual void initShareSprite() = 0;
  // Runs the action (window on, flash, capture) on the screen's snap node.
  virtual void runSnapAnimation(ZCAction* action) = 0;
  virtual void appendShareWindow() = 0;
  virtual void removeShareWindow() = 0;

 protected:
  // Takes the share window with its text, and the snap node (its actions
  // stopped), off the screen and deletes them; what else the screen put in
  // the window it takes out first.
  void dropShareWindow(Component* screen);

  Component* shareButton = nullptr;  // the screen's own
  StudioWindow* shareWindow = nullptr;
  StringItem* shareText = nullptr;
  Component* snapNode = nullptr;
};

}  // namespace zelframe
