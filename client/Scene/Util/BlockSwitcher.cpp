#include "client/Scene/Util/BlockSwitcher.h"

#include <algorithm>

#include "ZEL_Framework/framework/actions/ZCActionManager.h"
#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/studio/CABase.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "base/util/MemberCall.h"

namespace zelframe {

namespace {
constexpr int kRestImage = 0, kPressedImage = 1;
constexpr float kFirstThird = 0.33333334f, kSecondThird = 0.6666667f;

// The block's own copy, of the block's own kind; it shares the images.
CABase* copyBlock(CABase* block) {
  CABase* copy;
  if (auto* sprite = dynamic_cast<CSprite*>(block))
    copy = new CSprite(sprite->getProject());
  else
    copy = new CABase();
  copy->CopyFrom(block);
  return copy;
}
}  // namespace

BlockSwitcher::BlockSwitcher(CABase* area, CABase* block, _BlockType type, _BlockPos pos)
    : m_pos(pos), m_type(type) {
  if (!area || !block) return;
  initBound(area->getX(), area->getY(), area->getWidth(), area->getHeight());
  m_block = copyBlock(block);
  m_block->SetSubIndex(kRestImage);
  const int bw = blockWidth(), bh = blockHeight();
  int x = m_block->getX();
  if (pos == BLOCK_MIDDLE)
    x = (m_width - bw) / 2;
  else if (pos == BLOCK_RIGHT)
    x = m_width - bw;
  m_block->setPosition(x, m_block->getY() + (m_height - bh) / 2);
  append(m_block);
}

BlockSwitcher::~BlockSwitcher() {
  if (!m_block) return;
  if (ZCActionManager* m = m_block->getActionManager()) m->removeAllActionsFromTarget(m_block);
  remove(m_block);
  delete m_block;
}

int BlockSwitcher::blockWidth() const {
  CABase* first = m_block ? m_block->GetAction(0) : nullptr;
  return first ? first->getWidth() : 0;
}

int BlockSwitcher::blockHeight() const {
  CABase* first = m_block ? m_block->GetAction(0) : nullptr;
  return first ? first->getHeight() : 0;
}

void BlockSwitcher::setOnSwitcherChangeCallBack(Component* target, ChangeCallback callback) {
  m_changeTarget = target;
  m_change = callback;
}

int BlockSwitcher::checkTouchArea(int x) {
  if ((float)x < (float)m_width * kFirstThird) return BLOCK_LEFT;
  if ((float)x <= (float)m_width * kSecondThird) return BLOCK_MIDDLE;
  return BLOCK_RIGHT;
}

void BlockSwitcher::doMoveAction(int x) {
  if (!m_block) return;
  const int travel = m_width - blockWidth();
  float value = m_smallest;
  if (travel > 0) value = m_smallest + (float)x / (float)travel * (m_largest - m_smallest);
  m_value = std::max(m_smallest, std::min(value, m_largest));
  if (ZCActionManager* m = m_block->getActionManager()) m->removeAllActionsFromTarget(m_block);
  const int to = (int)((m_value - m_smallest) / (m_largest - m_smallest) * (float)travel);
  m_block->runAction(ZCMoveTo::create(kMoveSeconds, opoint(to, m_block->getY())));
  addToFreshRect(0, 0, m_width, m_height);
}

void BlockSwitcher::switchTo(_BlockPos pos, int x) {
  m_pos = pos;
  doMoveAction(x);
  if (m_changeTarget && m_change) callMember(m_changeTarget, m_change, this, &m_pos);
}

bool BlockSwitcher::touchEventDown(int x, int y) {
  if (Component::touchEventDown(x, y)) return true;
  m_downX = x, m_downY = y;
  if (m_block) m_block->SetSubIndex(kPressedImage);
  return true;
}

bool BlockSwitcher::touchEventMoved(int x, int y) {
  if (Component::touchEventMoved(x, y)) return true;
  if (m_block) m_block->SetSubIndex(kPressedImage);
  return true;
}

bool BlockSwitcher::touchEventUp(int x, int y) {
  if (Component::touchEventUp(x, y)) return true;
  if (!m_block) return true;
  m_block->SetSubIndex(kRestImage);
  const int travel = m_width - blockWidth();
  if (m_type == BLOCK_TWO) {
    if (m_block->getX() != 0)
      switchTo(BLOCK_LEFT, 0);
    else
      switchTo(BLOCK_RIGHT, travel);
    return true;
  }
  const int p = checkTouchArea(x);
  if (p == m_pos) {
    if (x > m_downX)
      m_pos == BLOCK_MIDDLE ? switchTo(BLOCK_RIGHT, travel) : switchTo(BLOCK_MIDDLE, travel / 2);
    else if (x < m_downX)
      m_pos == BLOCK_MIDDLE ? switchTo(BLOCK_LEFT, 0) : switchTo(BLOCK_MIDDLE, travel / 2);
    return true;
  }
  if (p == BLOCK_LEFT)
    switchTo(BLOCK_LEFT, 0);
  else if (p == BLOCK_MIDDLE)
    switchTo(BLOCK_MIDDLE, travel / 2);
  else
    switchTo(BLOCK_RIGHT, travel);
  return true;
}

}  // namespace zelframe
