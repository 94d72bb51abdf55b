// One button of the function bar: an owned copy of a package sprite whose
// sub-image shows the state (normal, selected, disabled, new).
#pragma once
#include "ZEL_Framework/framework/item/core/Component.h"

namespace zelframe {

class CSprite;

// Sprite states of a function item.
enum FunctionItemState {
  kFunctionItemNormal = 0,
  kFunctionItemSelected = 1,
  kFunctionItemDisabled = 2,
  kFunctionItemNew = 3,
};

class FunctionItem : public Component {
 public:
  typedef void (Component::*CallBack)(Component* item, void* data);

  FunctionItem();
  ~FunctionItem() override;
  FunctionItem(const FunctionItem&) = delete;
  FunctionItem& operator=(const FunctionItem&) = delete;

  bool itemAction(Component* source, Component* sub) override;

  void setItemIndex(int index) { m_itemIndex = index; }
  int getItemIndex() const { return m_itemIndex; }
  CSprite* getSprite() const { return m_sprite; }
  void setCallBack(Component* target, CallBack callback);
  void setSprite(CSprite* source);
  void upateItemState(bool selected);
  void setEnabled(bool enabled);
  void setNewFlag(bool on);
  bool getNewFlag() const { return m_newFlag; }

 private:
  int m_itemIndex = -1;
  CSprite* m_sprite = nullptr;  // owned copy
  Component* m_target = nullptr;
  CallBack m_callback = nullptr;
  bool m_newFlag = false;
};

}  // namespace zelframe
