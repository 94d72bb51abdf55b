// A window whose content is one scene of a studio package: loads and frees
// the scene's resources as it is shown and hidden, turns first-finger
// touches on the scene's sprites into clicks, and runs its class's script.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/Window.h"
#include "base/util/Geometry.h"

namespace zelframe {

class CABase;
class CProject;
class CScene;
class CSprite;
class TriggerActionListener;

class StudioWindow : public Window {
 public:
  StudioWindow();
  ~StudioWindow() override;

  void handle(float dt) override;
  void paint() override;
  void paintPopComponents() override;
  void addPopComponent(Component* pop) override;
  void removePopComponent(Component* pop) override;
  bool touchEventDown(int x, int y) override;
  bool touchEventMoved(int x, int y) override;
  bool touchEventUp(int x, int y) override;
  void cancelSelectedComponentTouch(Component* component) override;
  void showNotify() override;
  void hideNotify() override;

  virtual void loadProject(std::string name);
  virtual void setProject(CProject* project);
  virtual CProject* getProject();
  virtual void loadMapScene(int id);
  virtual void loadMapScene(int id, bool copy);
  virtual CScene* getScene();
  virtual std::string getPath();
  virtual void setViewWindow(int x, int y, int w, int h);
  virtual void setViewWindow(orect r);
  virtual orect getViewWindow();
  virtual CSprite* getSelectSprite();
  virtual void playTouchSound();
  virtual CABase* getBaseInChipSet(int layer, int index);
  virtual CABase* getBaseInLayout(int layer, int id);
  virtual std::vector<CABase*> getBaseListInLayout(int layer, int id);
  virtual void replaceBaseInLayout(int layer, int from, int to);
  virtual CABase* getBaseInRect(int layer, int x, int y);
  virtual CABase* getBaseInRect(int layer, int x, int y, int w, int h);
  virtual CSprite* getSpriteInRect(int layer, int x, int y, int w, int h);
  virtual void disableSpriteClickInLayout(int id);
  virtual void disableAllSpriteClickInLayout();
  virtual TriggerActionListener* getTriggerActionListener();
  virtual void setTriggerActionListener(TriggerActionListener* listener);

  CABase* GetBaseActionChipSetCopyed(int layer, int index);
  opoint ToLogicPosition(int x, int y);
  opoint ToGraphicsPosition(int x, int y);
  void setNeedShadow(bool on) { m_needShadow = on; }
  bool isNeedShadow() const { return m_needShadow; }
  bool isResLoaded() const { return m_resLoaded; }
  // Held, the scene's images are left alone: loading the scene and showing
  // the window decode nothing and painting leaves the scene out, so that a
  // worker may decode them meanwhile. Let go, they are taken as a load takes
  // them.
  void holdSceneImages(bool hold);
  bool holdsSceneImages() const { return m_holdImages; }
  // What the last paint left out of the scene: the rectangle of the
  // largest opaque child shown over it whole (empty: the scene was painted
  // whole).
  orect getSceneCover() const { return m_cover; }
  int getTouchLayer() const { return m_touchLayer; }
  void setTouchLayer(int l) { m_touchLayer = l; }
  int getEventLayer() const { return m_eventLayer; }

  // Names the script table of a window's class, empty for none. The Lua
  // host above installs its own (ZCLuaEngine.cpp); tests may replace it.
  typedef std::function<std::string(StudioWindow*)> ScriptResolver;
  static void setScriptResolver(ScriptResolver resolver);

 protected:
  // The rectangle of the largest child that hides the scene under it.
  orect opaqueCover();

  int m_touchLayer = 1;
  int m_eventLayer = 2;
  CProject* m_project = nullptr;
  bool m_ownsScene = false;
  CScene* m_scene = nullptr;
  CSprite* m_selectSprite = nullptr;
  bool m_resLoaded = false;
  bool m_holdImages = false;
  orect m_cover;
  bool m_needShadow = false;
  TriggerActionListener* m_triggerListener = nullptr;
};

}  // namespace zelframe
