#include "client/Scene/MainScene/FuncSelScene.h"

namespace zelframe {

FuncSelScene::FuncSelScene() {}
FuncSelScene::~FuncSelScene() {}
void FuncSelScene::init() {}
void FuncSelScene::createScrollBar() {}
FunctionItem* FuncSelScene::createFunctionItem(CSprite*, int) { return nullptr; }
void FuncSelScene::ItemCallBack(Component*, void*) {}
void FuncSelScene::updateScrollBar(int) {}
void FuncSelScene::setFunctionItemEnabled(int, bool) {}
void FuncSelScene::setFunctionItemNewFlag(int, bool) {}
void FuncSelScene::setFunctionItemSprite(int, CSprite*) {}
CSprite* FuncSelScene::getFunctionItemSprite(int) { return nullptr; }
FunctionItem* FuncSelScene::getFunctionItem(int) { return nullptr; }

}  // namespace zelframe
