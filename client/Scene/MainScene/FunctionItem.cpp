#include "client/Scene/MainScene/FunctionItem.h"

namespace zelframe {

FunctionItem::FunctionItem() {}
FunctionItem::~FunctionItem() {}
bool FunctionItem::itemAction(Component*, Component*) { return false; }
void FunctionItem::setCallBack(Component* target, CallBack callback) {
  m_target = target;
  m_callback = callback;
}
void FunctionItem::setSprite(CSprite*) {}
void FunctionItem::upateItemState(bool) {}
void FunctionItem::setEnabled(bool) {}
void FunctionItem::setNewFlag(bool on) { m_newFlag = on; }

}  // namespace zelframe
