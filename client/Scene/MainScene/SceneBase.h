// The base of the main screen's feature pages: puts the player-information
// bar and the function bar on top while the page is shown.
#pragma once
#include "ZEL_Framework/framework/studio/StudioWindow.h"

namespace zelframe {

class SceneBase : public StudioWindow {
 public:
  SceneBase();
  ~SceneBase() override;

  void showNotify() override;
  void hideNotify() override;

  void setHasPlayerInfo(bool on) { m_hasPlayerInfo = on; }
  void sethasFuncBar(bool on) { m_hasFuncBar = on; }
  bool hasPlayerInfo() const { return m_hasPlayerInfo; }
  bool hasFuncBar() const { return m_hasFuncBar; }

  void appendPlayerInfo();
  void appendFuncBar();
  void removePlayerInfo();
  void removeFuncBar();

 private:
  bool m_hasPlayerInfo = true;
  bool m_hasFuncBar = true;
};

}  // namespace zelframe
