#include "client/Scene/Fight/Grid/GridItem.h"

#include <algorithm>

#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/Scene/Fight/Card/CardItem.h"
#include "client/Scene/Fight/Card/HeroCard.h"

namespace zelframe {

GridItem::GridItem(int row, int col, CSprite* sprite) : m_row(row), m_col(col), m_sprite(sprite) {
  setFocusable(false);
  if (m_sprite) append(m_sprite);
}

GridItem::~GridItem() {
  if (m_sprite) {
    remove(m_sprite);
    delete m_sprite;
  }
}

opoint GridItem::toCardPosition(HeroCard* card) {
  CardItem* picture = card ? card->cardItem : nullptr;
  int w = picture ? picture->getWidth() : 0, h = picture ? picture->getHeight() : 0;
  return opoint(getX() + (getWidth() - w) / 2, getY() + (getHeight() - h) / 2);
}

void GridItem::attachCard(HeroCard* card, int row, int col) {
  if (!card) return;
  opoint p = toCardPosition(card);
  if (card->cardItem) card->cardItem->setPosition(p.ix, p.iy);
  card->row = row;
  card->col = col;
  m_cards.push_back(card);
}

void GridItem::detachCard(HeroCard* card) {
  auto it = std::find(m_cards.begin(), m_cards.end(), card);
  if (it != m_cards.end()) m_cards.erase(it);
}

void GridItem::setGridPosAndSize(int x, int y, int w, int h) {
  setPosition(x, y);
  setSize(w, h);
  if (m_sprite) m_sprite->setPosition((w - m_sprite->getWidth()) / 2, (h - m_sprite->getHeight()) / 2);
}

}  // namespace zelframe
