#include "client/Scene/MainScene/FuncSelScene.h"

#include "ZEL_Framework/framework/studio/CABase.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "client/Scene/MainScene/FunctionItem.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/ScrollBar.h"
#include "client/Scene/Util/Setting.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

namespace {

const int kFuncBarScene = 3;
const int kLayout = 0;
const int kBarItem = 1;   // the scroll bar's rectangle
const int kSizeItem = 2;  // one button's size
const int kItemsPerLine = kFuncItemCount;
const int kAdventureFromBar = -1;
const _SHOPTABINDEX kShopTabFromBar = SHOP_TAB_HIRE;

// The package sprite object of each function-bar index.
const int kItemSprite[kFuncItemCount] = {25, 26, 27, 30, 28, 32};

// What a tap on each index does in the main screen.
void gotoIndex(int index) {
  RootScene* root = RootScene::shareRootScene();
  if (!root) return;
  switch (index) {
    case kFuncMainCity: root->gotoMainScene(); break;
    case kFuncBattle: root->gotoBattle(); break;
    case kFuncTerritory: root->gotoTerritory(); break;
    case kFuncPvpLadder:
      // A fresh ladder page each visit; the shown one is never released.
      if (root->getCurrEntry() != ENTRY_ALLIENCE) root->releaseAlliance();
      root->gotoAlliance();
      break;
    case kFuncAdventure: root->gotoAdventure(kAdventureFromBar); break;
    case kFuncShop: root->gotoShop(kShopTabFromBar); break;
    default: break;
  }
}

}  // namespace

FuncSelScene::FuncSelScene() {
  setProject(m_kit.loadPackage(kMainScenePackage));
  loadMapScene(kFuncBarScene);
  init();
}

FuncSelScene::~FuncSelScene() {
  removeAndDelete(this, m_scrollBar);  // deletes its items
}

void FuncSelScene::init() {
  createScrollBar();
  CProject* project = getProject();
  for (int i = 0; i < kFuncItemCount; ++i) {
    CSprite* sprite = packageSprite(project, kItemSprite[i]);
    m_scrollBar->addComponent(createFunctionItem(sprite, i), -1);
  }
}

void FuncSelScene::createScrollBar() {
  CABase* bar = getBaseInLayout(kLayout, kBarItem);
  CABase* size = getBaseInLayout(kLayout, kSizeItem);
  orect rect =
      bar ? orect(opoint(bar->getX(), bar->getY()), osize(bar->getWidth(), bar->getHeight())) : orect();
  int itemW = size ? size->getWidth() : 0, itemH = size ? size->getHeight() : 0;
  int gap = (getWidth() - kFuncItemCount * itemW) / (kFuncItemCount + 1);
  m_scrollBar = new ScrollBar(ITEMNOSLIDE_LEFTRIGHT, rect);
  m_scrollBar->setStartPointAndItemSize(opoint(gap, 0), osize(itemW, itemH));
  m_scrollBar->setLRAndTBDis(gap, 0);
  m_scrollBar->setLineNum(kItemsPerLine);
  append(m_scrollBar);
}

FunctionItem* FuncSelScene::createFunctionItem(CSprite* sprite, int index) {
  FunctionItem* item = new FunctionItem();
  item->setSprite(sprite);
  item->setItemIndex(index);
  item->setCallBack(this, static_cast<FunctionItem::CallBack>(&FuncSelScene::ItemCallBack));
  return item;
}

void FuncSelScene::ItemCallBack(Component* item, void*) {
  FunctionItem* f = dynamic_cast<FunctionItem*>(item);
  if (!f) return;
  screenkit::playPress();
  updateScrollBar(f->getItemIndex());
  addToFreshRect(0, 0, getWidth(), getHeight());
  gotoIndex(f->getItemIndex());
}

void FuncSelScene::updateScrollBar(int index) {
  if (!m_scrollBar) return;
  for (int i = 0; i < m_scrollBar->getItemCount(); ++i)
    if (FunctionItem* f = dynamic_cast<FunctionItem*>(m_scrollBar->getItemByIndex(i)))
      f->upateItemState(i == index);
}

FunctionItem* FuncSelScene::getFunctionItem(int index) {
  if (!m_scrollBar) return nullptr;
  return dynamic_cast<FunctionItem*>(m_scrollBar->getItemByIndex(index));
}

void FuncSelScene::setFunctionItemEnabled(int index, bool enabled) {
  if (FunctionItem* f = getFunctionItem(index)) f->setEnabled(enabled);
}

void FuncSelScene::setFunctionItemNewFlag(int index, bool on) {
  if (FunctionItem* f = getFunctionItem(index)) f->setNewFlag(on);
}

void FuncSelScene::setFunctionItemSprite(int index, CSprite* sprite) {
  if (FunctionItem* f = getFunctionItem(index)) f->setSprite(sprite);
}

CSprite* FuncSelScene::getFunctionItemSprite(int index) {
  FunctionItem* f = getFunctionItem(index);
  return f ? f->getSprite() : nullptr;
}

}  // namespace zelframe
