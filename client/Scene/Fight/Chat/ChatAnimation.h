// The opening chat of a fight: a hero of each side may say a line in a
// panel at the bottom of the screen, the opponent first. Which hero speaks,
// and whether a side speaks at all, is drawn at random; a replay repeats the
// last choice.
#pragma once
#include <string>

#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Fight/FightTypes.h"

namespace zelframe {

class CAction;
class ChatAnimation;

class ChatItem : public StudioWindow {
 public:
  static constexpr int kScene = 17;
  static constexpr int kMyBases[3] = {1, 2, 3}, kEnemyBases[3] = {4, 5, 6};
  static constexpr int kColourTable = 6, kNameColourRow = 6, kLineColourRow = 8;

  ChatItem(ChatAnimation* animation, int id, bool isMe);
  ~ChatItem() override;
  void initUI();
  const std::string& getLine() const { return m_line; }
  bool isMe() const { return m_isMe; }

 private:
  HeldPackage m_held;  // for the line's life
  ChatAnimation* m_animation;
  int m_id;
  std::string m_line;
  bool m_isMe;
};

class ChatAnimation : public StudioDialog {
 public:
  static constexpr int kChatTable = 1, kNameColumn = 0, kKeyColumn = 1, kLineColumn = 2;
  static constexpr int kSpeakPercent = 30;
  static constexpr float kStartDelay = 0.5f, kFade = 0.2f, kHold = 1.5f, kPanelTime = 1.9f;

  ChatAnimation(_E_Fight_Type type, bool isReplay);
  ~ChatAnimation() override;

  void initUI();
  int searchChatId(bool isMe);
  std::string searchChat(int id);
  CAction* searchCharacter(int id, bool isMe);
  void initChatAnimation(int myId, int enemyId, bool myShow, bool enemyShow);
  using StudioDialog::start;
  void start(float& delay);
  void dispose() override;
  void setChatAnimationEndNotify(ZelObject* target, void (ZelObject::*notify)());

  _E_Fight_Type getFightType() const { return m_type; }
  CProject* getCharacter() { return m_character; }
  ChatItem* getMyItem() { return m_my; }
  ChatItem* getEnemyItem() { return m_enemy; }
  // The kept choice (a replay shows it again).
  static int storedId(bool isMe);
  static bool storedShow(bool isMe);

 private:
  _E_Fight_Type m_type;
  bool m_isReplay;
  CProject* m_character;
  CProject* m_actions;
  ChatItem* m_my = nullptr;
  ChatItem* m_enemy = nullptr;
  ZelObject* m_endTarget = nullptr;
  void (ZelObject::*m_endNotify)() = nullptr;
  bool m_disposed = false;
};

}  // namespace zelframe
