// Hero transfer: one hero (the teacher) gives its experience to another
// (the heir) and goes. Two kinds on a slide switch: the common one costs
// nothing, the advanced one an advanced teaching pill. The transfer asks the
// server (msg::Teach); the reply replaces the heir, removes the teacher and sets
// the pill count, and the transfer animation plays.
#pragma once
#include <vector>

#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/Protocol/GameEnum.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/MainScene/SceneBase.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Protocol/Messages.h"

namespace GameEnum {
enum E_ITEM_ID {
  E_ITEM_ID_COMMON_TEACH_MARTIALARTS = 60610,
  E_ITEM_ID_ADVANCED_TEACH_MARTIALARTS = 60611,
};
}  // namespace GameEnum

namespace zelframe {

class BlockSwitcher;
class CAction;
class CProject;
class CSprite;
class HeroIcon;
class StringItem;
struct THeroParam;

class TransitionScene : public KitComponent<SceneBase>, public Observer, public ReconnectionListener {
 public:
  static constexpr int kTransitionScene = 5;
  enum Element {
    kTeacherHead = 3,
    kTeacherName = 4,
    kHeirHead = 5,
    kHeirName = 6,
    kSwitchArea = 9,
    kCostCaption = 10,
    kCostNumber = 11,
    kCostItem = 12,  // the pill's name, so that the cost row names what it costs
    kOwnedCount = 13,
    kTeachCaption = 26
  };
  // Scene sprites.
  static constexpr int kCancelSprite = 8, kOkSprite = 7, kTeacherSlot = 3, kHeirSlot = 1, kLevelNote = 6,
                       kHelpSprite = 2;
  // Sprites of "Heros.pakx".
  static constexpr int kKnobSprite = 3, kCommonLabel = 24, kAdvancedLabel = 25, kAnimationSprite = 8;

  TransitionScene();
  ~TransitionScene() override;
  TransitionScene(const TransitionScene&) = delete;
  TransitionScene& operator=(const TransitionScene&) = delete;

  void init();
  void updateSelf(void* param) override;
  void replayStart() override {}
  void replaySuccess() override;

  bool cancelSelItemAction(ZelNode* sender, ZelNode* other);
  bool okSelItemAction(ZelNode* sender, ZelNode* other);
  bool teacherSelectItemAction(ZelNode* sender, ZelNode* other);
  bool studentSelectItemAction(ZelNode* sender, ZelNode* other);
  bool comfirmTransitionCallback(ZelNode* sender, ZelNode* other);
  void tabSwitchItemAction(Component* sender, void* position);
  void okSelNotify(std::vector<int>& ids);

  void changeBlockSwitcherState(GameEnum::E_TEACH_TYPE type);
  void setLevelInfo();
  void setMedicinePanel();
  static int getItemCount(GameEnum::E_TEACH_TYPE type);
  bool lacksPills() const;
  void showTips(CABase const* sender, GameEnum::E_TEACH_TYPE type);
  void showHeroSelectionScene(std::vector<int>& leftOut, bool teacher);
  void actionWithTeacherSelection(std::vector<int> const& ids);
  void actionWithStudentSelection(std::vector<int> const& ids);
  void setStudentHeadIcon();
  void sendTeachReq(int teacher, int heir, GameEnum::E_TEACH_TYPE type);
  void showAnimation();
  void onAnimationEnd();
  void clearTeacher();
  void clearStudent();

  // The ids the next selection leaves out.
  std::vector<int> teacherLeftOut() const;
  std::vector<int> heirLeftOut() const;

  GameEnum::E_TEACH_TYPE getTeachType() const { return m_type; }
  int getTeacherId() const { return m_teacherId; }
  int getHeirId() const { return m_heirId; }
  HeroIcon* getTeacherHead() const { return m_teacherHead; }
  HeroIcon* getHeirHead() const { return m_heirHead; }
  StringItem* getTeacherName() const { return m_teacherName; }
  StringItem* getHeirName() const { return m_heirName; }
  StringItem* getCostNumber() const { return m_costNumber; }
  StringItem* getCostItem() const { return m_costItem; }
  StringItem* getOwnedCount() const { return m_ownedCount; }
  CSprite* getOkButton() const { return m_okButton; }
  CSprite* getLabel(int i) const { return m_labels[i]; }
  BlockSwitcher* getSwitcher() const { return m_switcher; }
  bool isAnimating() const { return m_animation != nullptr; }

 private:
  void setOkLook();
  void setHead(HeroIcon*& head, StringItem*& name, THeroParam* hero, int headElement, int nameElement,
               SEL_ComponentAction callback);
  void dropAnimation();

  ScreenKit m_kit;  // first: it goes last
  CProject* m_heros;
  CProject* m_characters;
  GameEnum::E_TEACH_TYPE m_type = GameEnum::E_TEACH_TYPE_ADVANCED;
  bool m_pickingTeacher = false;
  THeroParam* m_teacher = nullptr;
  THeroParam* m_heir = nullptr;
  int m_teacherId = -1;
  int m_heirId = -1;
  HeroIcon* m_teacherHead = nullptr;
  HeroIcon* m_heirHead = nullptr;
  StringItem* m_teacherName = nullptr;
  StringItem* m_heirName = nullptr;
  CABase* m_teacherSlot = nullptr;
  CABase* m_heirSlot = nullptr;
  CSprite* m_okButton = nullptr;
  CSprite* m_levelNote = nullptr;
  BlockSwitcher* m_switcher = nullptr;
  CSprite* m_labels[2] = {nullptr, nullptr};
  StringItem* m_teachCaption = nullptr;
  StringItem* m_costCaption = nullptr;
  StringItem* m_costNumber = nullptr;
  StringItem* m_costItem = nullptr;
  StringItem* m_ownedCount = nullptr;
  CAction* m_animation = nullptr;

 private:
  bool onTaught(const GameSvrClientProto::TGeneralTeachRsp* rsp);
};

}  // namespace zelframe
