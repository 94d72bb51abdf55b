// One line of the login screen's tips: the texts of a table of
// "LoginRes.pakx", one at a time, the next every three seconds.
#pragma once
#include <functional>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "base/util/Geometry.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CProject;
class StringItem;

extern const char* const kLoginResPackage;  // "LoginRes.pakx"

class RandomTips : public Component {
 public:
  static constexpr int kTipTable = 1;
  static constexpr int kTipIndexColumn = 0;
  static constexpr int kTipTextColumn = 1;
  static constexpr float kTipInterval = 3.0f;
  static constexpr unsigned kTipColour = 0xFFF39939;

  explicit RandomTips(orect area);
  ~RandomTips() override;

  void initUI();
  virtual void start();
  void changeTips(float dt);

  StringItem* getTextItem() const { return m_text; }
  int getTipIndex() const { return m_index; }
  int getTipCount() const { return m_count; }

 private:
  ScreenKit m_kit;  // first: it goes last
  CProject* m_project = nullptr;
  StringItem* m_text = nullptr;
  int m_index = 0;
  int m_count = 0;
  orect m_area;
};

}  // namespace zelframe
