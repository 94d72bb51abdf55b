// The node of the UI tree and the base of every widget, screen and dialog.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "ZEL_Platform/platform/EventFace.h"

namespace zelframe {

struct orect;
class Component;

// Handler of item actions and key events: called on its target with the
// component that raised the event and a second node.
typedef bool (ZelObject::*SEL_ComponentAction)(ZelNode*, ZelNode*);

class Component : public ZelNode, public EventFace {
 public:
  Component();
  ~Component() override;

  void CopyFrom(ZelObject* src) override;
  // An uncounted component counts a retain as a hold (a container or an
  // action manager keeping it), and a release as letting go.
  int retain() override;
  int release() override;

  virtual void setVisible(bool visible);
  bool isVisible() override;
  virtual void setFocusable(bool focusable);
  virtual bool isFocusable();
  void setX(int x) override;
  void setY(int y) override;
  void setPosition(int x, int y) override;
  int getX() override;
  int getY() override;
  virtual void moveTo(int x, int y);
  void setWidth(int w) override;
  void setHeight(int h) override;
  void setSize(int w, int h) override;
  int getWidth() override;
  int getHeight() override;
  virtual void setFocusBackColor(int c);
  virtual int getFocusBackColor();
  virtual void setFocusBoundColor(int c);
  virtual int getFocusBoundColor();
  virtual void setBackColor(int c);
  virtual int getBackColor();
  virtual void setFrameColor(int c);
  virtual int getFrameColor();
  virtual void setFrontColor(int c);
  virtual int getFrontColor();
  virtual void setHandleSeq(bool seq);
  void handle(float dt) override;
  void draw() override;
  virtual void paint();
  virtual void paintForeground();
  virtual void paintBackground();
  virtual void paintComponents();
  virtual void paintPopComponents();
  virtual void append(Component* c);
  virtual void insert(Component* c, int index);
  virtual void setComponent(Component* c, int index);
  virtual int getComponentsCount();
  virtual Component* getComponent(int index);
  virtual Component* getComponentInRect(int x, int y);
  virtual Component* getComponentAtPosition(int x, int y);
  virtual Component* getLastComponent();
  virtual int getComponentIndexOf(Component* c);
  virtual void remove(Component* c);
  virtual void remove(int index);
  virtual void removeAll();
  virtual void addPopComponent(Component* p);
  virtual void insertPopComponent(Component* p, int index);
  virtual void removePopComponent(Component* p);
  virtual void notifyPopComponentRemoved(Component* p);
  virtual void removeAllPopComponent();
  virtual int getPopComponentIndexOf(Component* p);
  virtual int getPopComponentsCount();
  virtual Component* getPopComponent();
  virtual Component* getPopComponent(int index);
  virtual bool hasPopComponent(Component* p);
  bool keyPressed(int key) override;
  bool keyReleased(int key) override;
  bool touchEventDown(int x, int y) override;
  bool touchEventMoved(int x, int y) override;
  bool touchEventUp(int x, int y) override;
  virtual bool touchEventDownComponents(int x, int y);
  virtual bool touchEventMoveComponents(int x, int y);
  virtual bool touchEventUpComponents(int x, int y);
  virtual bool isContinueClickable();
  virtual void setContinueClickable(bool on);
  virtual void postContinueClick();
  virtual void removeContinueClick();
  virtual bool haveFocus();
  virtual void setFocus(bool focus);
  virtual int getFocusIndex();
  virtual void setFocusItem(int index);
  virtual void setFocusItem(Component* c);
  virtual void setFocusChgAction(int previousKey, int nextKey);
  virtual void itemFocusChangedListener(Component* oldItem, Component* newItem);
  virtual void resetFocus();
  virtual bool preFocus();
  virtual bool nextFocus();
  virtual int getPreFocusIndex();
  virtual int getNextFocusIndex();
  virtual Component* getFocusItem();
  virtual void cancelSelectedComponentTouch(Component* c);
  virtual Component* getTouchSelectedComponent();
  virtual void setClipRectSetting(bool on);
  virtual bool haveAbsoluteFocus();
  virtual void setHavaTouchFocus(bool pressed);
  virtual bool haveTouchFocus();
  virtual bool needUpdateWhenTouch();
  virtual void setActionListener(Component* l);
  virtual Component* getActionListener();
  virtual void setFocusChangedListener(Component* l);
  virtual void setCanHandleMessageAsPop(bool on);
  virtual void showNotify();
  virtual void hideNotify();
  virtual bool itemAction(Component* source, Component* sub);
  virtual bool execute(int msgId, void* msg);
  virtual bool executeMSF(int msgId, void* msg);
  void clearFreshRect() override;
  virtual void mergerSubComponentFreshRect(Component* child);
  virtual void mergerSubFreshRect(Component* child);
  virtual void addToFreshRect(orect const& r);
  void addToFreshRect(int x, int y, int w, int h) override;
  void setFPS(int fps) override;
  int getFPS() override;
  virtual void setTouchIntercept(bool on);
  virtual bool getTouchIntercept();
  virtual signed char getSlop();
  virtual void setSlop(signed char slop);
  int getFreshSX() override;
  int getFreshSY() override;
  int getFreshEX() override;
  int getFreshEY() override;
  virtual bool onLongPressed(Component* a, Component* b);
  virtual void setShowDelay(int frames);
  virtual void setShowPriority(int p);
  virtual int getShowPriority();
  // A child so marked is drawn after its parent's pop components, above
  // every dialog (the toast). Touches still reach it as a child: one that
  // must never take them is also not focusable.
  void setDrawnAbovePops(bool above) { m_drawnAbovePops = above; }
  bool isDrawnAbovePops() const { return m_drawnAbovePops; }
  virtual void sortSubComponent();
  virtual void setAlpha(float a);
  virtual float getAlpha();
  virtual void setRotate(int angle, int cx, int cy);
  virtual void setRotateAngle(int angle);
  virtual void setRotateCenter(int cx, int cy);
  virtual int getRotateAngle();
  virtual int getRotateX();
  virtual int getRotateY();
  virtual void setScale(float s);
  virtual void setScaleCenter(int cx, int cy);
  virtual void setScaleX(float s);
  virtual void setScaleY(float s);
  virtual void setScaleZ(float s);
  virtual float getScaleX();
  virtual float getScaleY();
  virtual float getScaleZ();

  // Bounds and hit tests.
  void initBound(int x, int y, int w, int h);
  void initBound(Component* other);
  void setBound(Component& other);
  bool collidesWithRect(int x, int y, int w, int h);
  static bool collidesWithRect(int ax, int ay, int aw, int ah, int bx, int by, int bw, int bh);
  void setPadding(int h, int v);
  void setPadding(int left, int right, int top, int bottom);
  void setPaddingH(int h);
  void setPaddingV(int v);
  int getPaddingLeft() const { return m_paddingLeft; }
  int getPaddingRight() const { return m_paddingRight; }
  int getPaddingTop() const { return m_paddingTop; }
  int getPaddingBottom() const { return m_paddingBottom; }
  int getShowDelay();
  bool getClipRectSetting() const { return m_clipRect; }
  bool getHandleSeq() const { return m_handleSeq; }
  float getScaleCenterX() const { return (float)m_scaleCX; }
  float getScaleCenterY() const { return (float)m_scaleCY; }
  int getScaleCX() const { return m_scaleCX; }
  int getScaleCY() const { return m_scaleCY; }

  // Texture tint used when drawing textures.
  void setTexColor(int colour);
  int getTexColor();
  bool isTexColorEnabled() const { return m_texColorEnabled; }
  void setTexColorEnabled(bool on) { m_texColorEnabled = on; }

  // Said by whoever knows the art: the component paints every pixel of its
  // rectangle, so that a window's own scene under it is left out
  // (StudioWindow::paint).
  void setOpaque(bool on) { m_opaque = on; }
  bool isOpaque() const { return m_opaque; }

  // Decorations (not children): drawn behind or above the content.
  void setFocusBackground(Component* c) { m_focusBackground = c; }
  Component* getFocusBackground() const { return m_focusBackground; }
  void setWhenTouchComponent(Component* c) { m_whenTouch = c; }
  Component* getWhenTouchComponent() const { return m_whenTouch; }
  void setBackground(Component* c) { m_background = c; }
  Component* getBackground() const { return m_background; }

  // Value slots.
  void setIntValue(int index, int value);
  int getIntValue(int index);
  void setLongValue(int index, long long value);
  long long getLongValue(int index);
  void setObjectValue(int index, std::string value);
  std::string getObjectValue(int index);
  void setObjectValue(void* key, void* value);
  void* getObjectValue(void* key);
  void setPropArray(std::vector<int>* values);
  const std::vector<int>& getPropArray() const { return m_intValues; }
  void cleanAllValue();

  // Long press.
  void setLongPressed(bool on);
  bool isLongPressed();
  void setLongPressThreshold(unsigned short ms) { m_longPressThreshold = ms; }
  unsigned short getLongPressThreshold() const { return m_longPressThreshold; }
  void setLongPressListener(Component* l) { m_longPressListener = l; }
  Component* getLongPressListener() const { return m_longPressListener; }
  uint64_t getPressStartTime() const { return m_pressStartTime; }
  void postLongPressed();
  void removeLongPressed();

  // Keys and item actions.
  void setPreFocusKey(int key) { m_prevFocusKey = key; }
  void setNextFocusKey(int key) { m_nextFocusKey = key; }
  void setFireKey(int key) { m_fireKey = key; }
  int getFireKey() const { return m_fireKey; }
  void setMapFireToAction(bool on);
  bool getMapFireToAction();
  void registerItemActionCallback(ZelNode* target, SEL_ComponentAction callback);
  SEL_ComponentAction getItemActionCallback() const { return m_itemActionCallback; }
  ZelNode* getItemActionTarget() const { return m_itemActionTarget; }
  void registerKeyEventHandler(ZelNode* target, SEL_ComponentAction handler, int keyCode);
  ZelNode* getKeyEventTarget(int index);
  SEL_ComponentAction getKeyEventHandler(int index);
  Component* getFocusChangedListener() const { return m_focusChangedListener; }
  bool getCanHandleMessageAsPop() const { return m_canHandleMessageAsPop; }

  // Script handlers (references kept by the script host; 0 = none).
  void setScriptHandlerComponentEvent(int handler);
  void setScriptHandlerItemAction(int handler);
  void setScriptHandlerHandle(int handler);
  void setScriptHandlerExecute(int handler);
  void setScriptHandlerItemActionCallback(int handler);
  void setScriptHandlerPaint(int handler);
  void removeScriptHandlerComponentEvent();
  void removeScriptHandlerItemAction();
  void removeScriptHandlerHandle();
  void removeScriptHandlerExecute();
  void removeScriptHandlerItemActionCallback();
  void removeScriptHandlerPaint();
  int getScriptHandlerComponentEvent() const { return m_scriptComponentEvent; }
  int getScriptHandlerItemAction() const { return m_scriptItemAction; }
  int getScriptHandlerHandle() const { return m_scriptHandle; }
  int getScriptHandlerExecute() const { return m_scriptExecute; }
  int getScriptHandlerItemActionCallback() const { return m_scriptItemActionCallback; }
  int getScriptHandlerPaint() const { return m_scriptPaint; }

  // Children and pop components as stored.
  const std::vector<Component*>& getChildren() const { return m_children; }
  const std::vector<Component*>& getPopComponents() const { return m_pops; }

  // Places that hold a component: a parent's children or pops, a list's
  // rows. A component whose script owner lets go of it while it is held
  // (releaseToHolders) lives on and is freed by the next freeReleased once
  // nothing holds it any more (and no call is under way).
  static int holdCount(const Component* c);
  void releaseToHolders();
  static void freeReleased();

 protected:
  // Script result of a component event, 0 without a handler or engine.
  int scriptEvent(int event, int a, int b);
  void removeHandler(int& slot);
  bool isChildOrPop(Component* c);
  void runLongPressCheck();
  static void hold(Component* c);
  static void unhold(Component* c);

  int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
  int m_focusBackColor = 0;
  int m_focusBoundColor = 0;
  int m_backColor = 0;
  int m_frameColor = 0;
  int m_frontColor = 0;
  bool m_visible = true;
  bool m_focusable = true;
  bool m_haveFocus = false;
  bool m_touchFocus = false;
  bool m_clipRect = false;
  bool m_canHandleMessageAsPop = false;
  int m_showPriority = 0;
  bool m_drawnAbovePops = false;
  int m_showDelay = 0;
  bool m_handleSeq = false;
  int m_fps = 10;
  std::vector<Component*> m_children;
  int m_focusIndex = 0;
  std::vector<Component*> m_pops;
  int m_prevFocusKey = 0, m_nextFocusKey = 0, m_fireKey = 0;
  bool m_mapFireToAction = false;
  Component* m_focusChangedListener = nullptr;
  Component* m_actionListener = nullptr;
  Component* m_touchSelected = nullptr;
  signed char m_slop = 20;
  int16_t m_paddingLeft = 0, m_paddingRight = 0, m_paddingTop = 0, m_paddingBottom = 0;
  bool m_continueClickable = false;
  bool m_longPressEnabled = false;
  uint64_t m_pressStartTime = 0;
  unsigned short m_longPressThreshold = 0;
  Component* m_longPressListener = nullptr;
  bool m_touchIntercept = true;
  int m_freshSX = 0, m_freshSY = 0, m_freshEX = 0, m_freshEY = 0;
  std::vector<int> m_intValues;
  std::vector<std::string> m_stringValues;
  std::vector<void*> m_pointerValues;
  Component* m_focusBackground = nullptr;
  Component* m_whenTouch = nullptr;
  Component* m_background = nullptr;
  int m_scriptComponentEvent = 0;
  int m_scriptItemAction = 0;
  int m_scriptHandle = 0;
  int m_scriptExecute = 0;
  int m_scriptItemActionCallback = 0;
  int m_scriptPaint = 0;
  float m_alpha = 1.0f;
  int m_rotateAngle = 0, m_rotateCX = 0, m_rotateCY = 0;
  int m_scaleCX = 0, m_scaleCY = 0;
  float m_scaleX = 1.0f, m_scaleY = 1.0f, m_scaleZ = 1.0f;
  int m_texColor = (int)0xFFFFFFFF;
  bool m_texColorEnabled = false;
  bool m_opaque = false;
  int m_clipSave[4] = {0, 0, 0, 0};  // scissor box to restore after a clipped draw
  SEL_ComponentAction m_itemActionCallback = nullptr;
  ZelNode* m_itemActionTarget = nullptr;
  struct KeyHandler {
    ZelNode* target;
    SEL_ComponentAction handler;
    int keyCode;
  };
  std::vector<KeyHandler> m_keyHandlers;
};

}  // namespace zelframe
