// One cell of the battle board: an invisible holder of the cards standing
// in it, in their order of arrival.
#pragma once
#include <vector>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "base/util/Geometry.h"

namespace zelframe {

class CSprite;
class HeroCard;

class GridItem : public Component {
 public:
  // The sprite, when given, is centred in the cell (the cell owns it).
  GridItem(int row, int col, CSprite* sprite);
  ~GridItem() override;

  void paint() override {}

  // Places the card's picture in the middle of the cell and adds the card.
  void attachCard(HeroCard* card, int row, int col);
  // Takes the first occurrence out, keeping the others in order.
  void detachCard(HeroCard* card);
  // Where the card's picture stands centred in the cell.
  opoint toCardPosition(HeroCard* card);
  void setGridPosAndSize(int x, int y, int w, int h);
  std::vector<HeroCard*>& getCardList() { return m_cards; }
  int getRow() const { return m_row; }
  int getCol() const { return m_col; }

 private:
  int m_row, m_col;
  CSprite* m_sprite;
  std::vector<HeroCard*> m_cards;  // not owned
};

}  // namespace zelframe
