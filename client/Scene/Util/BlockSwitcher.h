// A slide switch whose block snaps to two or three positions.
#pragma once

#include "ZEL_Framework/framework/item/core/Component.h"

namespace zelframe {

class CABase;

enum _BlockPos { BLOCK_LEFT = 0, BLOCK_MIDDLE = 1, BLOCK_RIGHT = 2 };
enum _BlockType { BLOCK_TWO = 0, BLOCK_THREE = 1 };

class BlockSwitcher : public Component {
 public:
  typedef void (ZelObject::*ChangeCallback)(Component*, void*);
  static constexpr float kMoveSeconds = 0.2f;

  BlockSwitcher(CABase* area, CABase* block, _BlockType type, _BlockPos pos);
  ~BlockSwitcher() override;

  void setOnSwitcherChangeCallBack(Component* target, ChangeCallback callback);
  _BlockPos getBlockPos() const { return m_pos; }
  int checkTouchArea(int x);
  void doMoveAction(int x);

  bool touchEventDown(int x, int y) override;
  bool touchEventMoved(int x, int y) override;
  bool touchEventUp(int x, int y) override;

  CABase* getBlock() const { return m_block; }

 private:
  int blockWidth() const;
  int blockHeight() const;
  void switchTo(_BlockPos pos, int x);

  float m_largest = 1.0f;
  float m_smallest = 0.0f;
  float m_value = 0.0f;
  Component* m_changeTarget = nullptr;
  ChangeCallback m_change = nullptr;
  CABase* m_block = nullptr;
  _BlockPos m_pos;
  int m_downX = 0, m_downY = 0;
  _BlockType m_type;
};

}  // namespace zelframe
