// The function bar at the bottom of the main screen: six buttons (main
// city, campaign, territory, PVP ladder, adventure, shop) on a scroll bar.
#pragma once
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CSprite;
class FunctionItem;
class ScrollBar;

// The function bar's indexes.
enum FuncBarIndex {
  kFuncMainCity = 0,
  kFuncBattle = 1,
  kFuncTerritory = 2,
  kFuncPvpLadder = 3,
  kFuncAdventure = 4,
  kFuncShop = 5,
  kFuncItemCount = 6,
};

class FuncSelScene : public StudioWindow {
 public:
  FuncSelScene();
  ~FuncSelScene() override;
  FuncSelScene(const FuncSelScene&) = delete;
  FuncSelScene& operator=(const FuncSelScene&) = delete;

  void init();
  void createScrollBar();
  FunctionItem* createFunctionItem(CSprite* sprite, int index);
  void ItemCallBack(Component* item, void* data);
  void updateScrollBar(int index);
  void setFunctionItemEnabled(int index, bool enabled);
  void setFunctionItemNewFlag(int index, bool on);
  void setFunctionItemSprite(int index, CSprite* sprite);
  CSprite* getFunctionItemSprite(int index);
  // The item of that index, or null (the unlock animation plays over it).
  FunctionItem* getFunctionItem(int index);
  ScrollBar* getScrollBar() const { return m_scrollBar; }

 private:
  ScreenKit m_kit;                   // first: it goes last
  ScrollBar* m_scrollBar = nullptr;  // owned
};

}  // namespace zelframe
