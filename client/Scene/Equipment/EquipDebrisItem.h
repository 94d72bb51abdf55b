// One kind of equipment fragment on the equipment screen: its icon, the
// number composing needs and, when enough are held, the compose button; the
// screen asks it to play the compose effect when the server confirms.
#pragma once
#include <memory>
#include <string>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/Equipment/EquipItem.h"

namespace zelframe {

class CAction;
class CProject;
class CSprite;
class EquipControler;
class EquipDebrisIcon;
class EquipIcon;
class StringItem;

class EquipDebrisItem : public EquipItemCommon {
 public:
  static constexpr int kScene = 6;
  enum { kIconRect = 0, kNameRect = 1, kCountRect = 2, kComposeRect = 3, kTypeRect = 4 };
  static constexpr int kBackSprite = 27;
  static constexpr int kTypeSprite = 16;
  static constexpr int kComposeSprite = 59;

  static EquipDebrisItem* create(const GameSvrClientProto::TUserEquipDebris& debris);
  ~EquipDebrisItem() override;
  EquipDebrisItem(const EquipDebrisItem&) = delete;
  EquipDebrisItem& operator=(const EquipDebrisItem&) = delete;

  int initWithDebirs(const GameSvrClientProto::TUserEquipDebris& debris);
  void initUI();
  int getDebrisId() const { return m_hasRow ? m_debrisId : 0; }
  int getDebrisQuality() const { return m_hasRow ? m_debrisQuality : 0; }
  int canCompose() const { return m_hasRow && m_held >= m_needed ? 1 : 0; }
  orect getIconRect() override { return m_rects[kIconRect]; }
  bool onComposeBtnClick(ZelNode*, ZelNode*);
  void showComposeAnimation();
  // The "after" picture of the compose effect: the piece the fragments make.
  EquipIcon* makeComposedIcon() const;
  void removeAllSubComponent();

  CSprite* composeButton() const { return m_compose; }
  StringItem* countText() const { return m_countText; }
  EquipDebrisIcon* icon() const { return m_icon; }

 private:
  EquipDebrisItem();

  orect m_rects[5];
  bool m_hasRow = false;
  int m_debrisId = 0;
  int m_debrisQuality = 0;
  std::string m_debrisName;
  int m_composedId = 0;
  int m_needed = 0;
  int m_equipId = 0;
  std::string m_equipName;
  int m_equipIcon = 0;
  int m_equipQuality = 0;
  int m_equipType = 0;
  int m_held = 0;
  HeldPackage m_equipmentHeld;  // for the row's life
  CProject* m_equipment = nullptr;
  CSprite* m_back = nullptr;
  EquipDebrisIcon* m_icon = nullptr;
  CAction* m_type = nullptr;
  StringItem* m_name = nullptr;
  StringItem* m_countText = nullptr;
  CSprite* m_compose = nullptr;
  std::unique_ptr<EquipControler> m_controler;
};

}  // namespace zelframe
