// One row of the ladder: background by standing, the framed head with its
// level, the name and the rank. The row keeps its own copy of the ladder
// record, so that a new rank list freeing the model's rows leaves it whole.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/PVP/model/PVPModel.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CAction;
class CSprite;
class ImageText;
class PvpHeroIcon;
class StringItem;

class PVPItem : public StudioWindow {
 public:
  static constexpr int kRowScene = 1;
  static constexpr int kRankItem = 2, kNameItem = 3, kIconItem = 5, kBadgeItem = 6, kIconStateItem = 7,
                       kBackgroundItem = 8, kNewMarkItem = 9;
  static constexpr int kChipLayer = 1, kBackgroundChip = 1, kFocusChip = 9, kBadgeChip = 10;
  static constexpr int kOwnRowSprite = 35, kRankDigitsSprite = 16, kNewMarkSprite = 49;
  static constexpr int kTopNameColour = 2, kNameColour = 3, kRankColour = 4;
  static constexpr int kFrameOther = 0, kFrameOwn = 1, kFrameTopTen = 2;
  static constexpr int kTopTen = 10, kRankDigitSpacing = -10;

  // Null makes an empty row.
  explicit PVPItem(const _TPVPPara* record);
  ~PVPItem() override;

  void init();
  // Shows another record (null: an empty row): the parts are made again.
  void setRecord(const _TPVPPara* record);
  // The row's own copy, or null.
  const _TPVPPara* getPlayerPara() const { return m_record.get(); }
  uint32_t getUin() const { return m_uin; }
  void showFoucsBackImage(bool show);
  void initNewFlag();
  void clearFeedNewFlag();

  bool touchEventDown(int x, int y) override;
  bool touchEventMoved(int x, int y) override;
  bool touchEventUp(int x, int y) override;

  Component* getBackground() const { return m_background; }
  StringItem* getNameText() const { return m_name; }
  StringItem* getRankText() const { return m_rankText; }
  ImageText* getRankDigits() const { return m_rankDigits; }
  CAction* getNewMark() const { return m_newMark; }
  Component* getFocusImage() const { return m_focus; }
  PvpHeroIcon* getIcon() const { return m_icon; }

 private:
  void own(Component* c);
  void clearParts();

  ScreenKit m_kit;  // first: it goes last
  std::unique_ptr<_TPVPPara> m_record;
  uint32_t m_uin = 0;
  Component* m_focus = nullptr;
  Component* m_background = nullptr;
  Component* m_badge = nullptr;
  PvpHeroIcon* m_icon = nullptr;
  StringItem* m_name = nullptr;
  StringItem* m_rankText = nullptr;
  ImageText* m_rankDigits = nullptr;
  CAction* m_newMark = nullptr;
  // The parts init made, deleted by the row (a rebind makes new ones).
  std::vector<Component*> m_parts;
};

}  // namespace zelframe
