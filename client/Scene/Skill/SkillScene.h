// The skills page of the main screen: every owned skill, best first, one
// row each with its wearer and an upgrade button.
#pragma once
#include <vector>

#include "client/Scene/DBSearcher/GameDBConfigProto.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/MainScene/SceneBase.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class List;
class SkillSelItem;

class SkillScene : public SceneBase, public Observer {
 public:
  static constexpr int kScene = 4;
  static constexpr int kListRect = 10, kItemRect = 11;
  static constexpr float kEntrySeconds = 1.0f;

  explicit SkillScene(std::vector<GameDBConfigProto::TSkill>* unused = nullptr);
  ~SkillScene() override;
  SkillScene(const SkillScene&) = delete;
  SkillScene& operator=(const SkillScene&) = delete;

  void uiListInit();
  void generateSkillItemByData(void* unused = nullptr);
  void updateAllSkillList();
  void clearList();
  void excuteListAction();
  void getRectByResId(orect& out, int id);
  void showNotify() override;
  void updateSelf(void* param) override;

  List* getListWidget() const { return m_list; }
  const std::vector<SkillSelItem*>& rows() const { return m_rows; }

 private:
  void placeRows();

  ScreenKit m_kit;  // first: it goes last
  orect m_listRect, m_itemRect;
  List* m_list = nullptr;
  std::vector<SkillSelItem*> m_rows;
};

}  // namespace zelframe
