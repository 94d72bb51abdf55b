// The dark overlay of a guide page: shades cover the page outside its
// holes; a hole may pass a tap through to the screen underneath.
#pragma once
#include <vector>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "base/util/Geometry.h"

namespace zelframe {

// Called on the target with the hole and the point relative to it.
typedef bool (ZelObject::*SEL_MaskAction)(Component* hole, int x, int y);

struct MaskRect {
  orect rect;
  int color = 0;  // ARGB
  ZelObject* target = nullptr;
  SEL_MaskAction callback = nullptr;
};

class MaskComponent : public Component {
 public:
  explicit MaskComponent(const MaskRect& rect);
  bool touchEventUp(int x, int y) override;

  ZelObject* getTarget() const { return m_target; }
  SEL_MaskAction getCallback() const { return m_callback; }

 private:
  ZelObject* m_target = nullptr;
  SEL_MaskAction m_callback = nullptr;
};

class MaskPanel : public Component {
 public:
  static constexpr int kDefaultShadowColor = static_cast<int>(0xBF000000u);

  MaskPanel();
  ~MaskPanel() override;

  void setMaskRects(const std::vector<MaskRect>& rects);
  // Stores only; initDisplay applies it.
  void setShadowColor(int color) { m_shadowColor = color; }
  int getShadowColor() const { return m_shadowColor; }
  void initDisplay();
  void showNotify() override;

  const std::vector<MaskRect>& getMaskRects() const { return m_rects; }
  const std::vector<MaskComponent*>& getHoles() const { return m_holes; }
  const std::vector<Component*>& getShades() const { return m_shades; }

 private:
  void clearParts();

  int m_shadowColor = kDefaultShadowColor;
  std::vector<MaskRect> m_rects;
  std::vector<MaskComponent*> m_holes;
  std::vector<Component*> m_shades;
};

}  // namespace zelframe
