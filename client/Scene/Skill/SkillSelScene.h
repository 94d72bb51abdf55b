// The page on which the skills to consume in an upgrade are picked: every
// other owned skill, weakest first, as check-box rows, with the number
// checked and a limit; the confirmation hands the checked skills back.
#pragma once
#include <vector>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Scene/Formular/SkillFormular.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class ImageNumber;
class List;
class SkillSelItem;

class SkillSelScene : public StudioWindow, public ReconnectionListener {
 public:
  typedef void (ZelObject::*OkCallback)(Component* sender, void* selection);
  static constexpr int kScene = 0;
  static constexpr int kListRect = 8, kItemRect = 9, kCountRect = 10;
  static constexpr int kConfirmSprite = 1, kCancelSprite = 2;
  static constexpr int kCountDigits = 19;
  static constexpr float kEntrySeconds = 1.0f;

  SkillSelScene(std::vector<int> checkedIds, std::vector<int> excludedIds, int maxCount);
  ~SkillSelScene() override;
  SkillSelScene(const SkillSelScene&) = delete;
  SkillSelScene& operator=(const SkillSelScene&) = delete;

  void initSelectList();
  void setOkNotify(Component* target, OkCallback callback);
  bool skillItemSelCallBack(void* state);
  bool okSelItemAction(ZelNode* sender, ZelNode* other);
  bool cancelSelItemAction(ZelNode* sender, ZelNode* other);
  void checkItemSelectState();
  void setCheckedSkillList();
  void setSelectionNum();
  void updateSkillList();
  void initSkillItem();
  void lazyInit();
  void clearList();
  void excuteListAction();
  void getRectByResId(orect& out, int id);
  void showNotify() override;
  void replayStart() override {}
  void replaySuccess() override;

  const std::vector<SkillSelItem*>& rows() const { return m_rows; }
  int checkedCount() const { return m_checkedCount; }
  const _TSelectSkillInfo& result() const { return m_result; }
  ImageNumber* countWidget() const { return m_count; }

 private:
  // Undoes what the screen registered; declared first, so it goes last.
  ScreenKit m_kit;
  List* m_list = nullptr;
  orect m_listRect, m_itemRect;
  std::vector<SkillSelItem*> m_rows;
  int m_maxCount;
  std::vector<int> m_checkedIds;
  std::vector<int> m_excludedIds;
  _TSelectSkillInfo m_result;
  Component* m_okTarget = nullptr;
  OkCallback m_ok = nullptr;
  int m_checkedCount = 0;
  int m_limit = 0;
  ImageNumber* m_count = nullptr;
};

}  // namespace zelframe
