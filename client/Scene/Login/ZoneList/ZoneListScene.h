// The zone list: a dialog of "LoginRes.pakx" (map scene 8) that slides up
// over the zone screen with two zones a row; choosing one stores it as the
// selected zone and slides the dialog out.
#pragma once
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Framework/framework/item/widget/Table.h"
#include "client/Scene/Util/ScreenKit.h"

namespace DirSvrClientProto {
struct TGameZoneInfo;
}

namespace zelframe {

class CSprite;
class StringItem;

extern const char* const kZoneMaintenanceText;  // "该区正在维护中,请稍后再试！"

class ZoneListItem : public Component {
 public:
  static constexpr int kFontHeight = 25;
  static constexpr unsigned kFrontColour = 0xFF718B5C;
  static constexpr unsigned kShadeColour = 0xFF23302D;
  static constexpr unsigned kNormalColour = 0xFF222222;
  static constexpr unsigned kMaintenanceColour = 0xFF444444;
  static constexpr int kBadgeRight = 8;
  static constexpr int kBadgeTop = 2;

  ZoneListItem(CSprite* badgeSprite, CSprite* backgroundSprite, DirSvrClientProto::TGameZoneInfo& zone);
  ~ZoneListItem() override;

  int zoneId() const { return m_zoneId; }
  int state() const { return m_state; }
  const std::string& name() const { return m_name; }
  StringItem* label() const { return m_label; }
  CSprite* badge() const { return m_badge; }

 private:
  StringItem* m_label = nullptr;
  CSprite* m_badge = nullptr;
  int m_zoneId = 0;
  int m_state = 0;
  std::string m_name;
};

class ZoneListScene : public StudioDialog {
 public:
  static constexpr int kMapScene = 8;
  static constexpr int kTableItem = 4;
  static constexpr int kChipSet = 1;
  static constexpr int kBackgroundChip = 0;
  static constexpr int kBadgeChip = 1;
  static constexpr int kPerRow = 2;
  // Rows stand apart as the columns do: cells of one colour would run into
  // one another.
  static constexpr int kRowGap = 12;
  static constexpr float kSlideSeconds = 0.2f;
  static constexpr float kSlideRate = 2.0f;
  static constexpr int kMaintenance = 4;

  ZoneListScene();
  ~ZoneListScene() override;

  void show(Component* parent) override;
  void dispose() override;
  void callBackDispose();
  bool zoneItemAction(ZelNode* sender, ZelNode* item);
  // Closes the open list at once, sliding or not: its screen is going, and
  // a slide finishing later would reach the freed screen.
  static void closeOpenNow();

  Table& table() { return m_table; }
  const std::vector<std::vector<Component*>>& rows() const { return m_rows; }

 private:
  static ZoneListScene* s_open;  // the one shown, until it is deleted
  ScreenKit m_kit;               // first: it goes last
  Table m_table;
  std::vector<std::vector<Component*>> m_rows;
};

}  // namespace zelframe
