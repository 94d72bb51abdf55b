// The first scene until the logo scene of the start-up flow exists: a root
// that the host registers (its test scene), shown as an engine component.
#pragma once
#include <functional>
#include <memory>

#include "ZEL_Framework/framework/item/core/Component.h"

namespace zelframe {

// Registered by the host before the system object starts; without one the
// first scene is an empty screen.
void registerPlaceholderScene(std::function<EventFace*()> make);
Component* makePlaceholderScene();

// Shows a platform root inside the component tree: frames, painting,
// touches and keys are handed to it.
class EventFaceScene : public Component {
 public:
  explicit EventFaceScene(EventFace* face);
  ~EventFaceScene() override;

  void showNotify() override;
  void handle(float dt) override;
  void paint() override;
  bool keyPressed(int key) override;
  bool keyReleased(int key) override;
  bool touchEventDown(int x, int y) override;
  bool touchEventMoved(int x, int y) override;
  bool touchEventUp(int x, int y) override;
  void onPause() override;
  void onResume() override;
  int getFPS() override;

 private:
  std::unique_ptr<EventFace> m_face;
  bool m_initialised = false;
};

}  // namespace zelframe
