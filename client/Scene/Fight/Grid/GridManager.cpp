#include "client/Scene/Fight/Grid/GridManager.h"

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "base/util/zelLog.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "client/Scene/Fight/Card/CardItem.h"
#include "client/Scene/Fight/Card/HeroCard.h"
#include "client/Scene/Fight/FightTypes.h"
#include "client/Scene/Fight/Grid/GridItem.h"

namespace zelframe {

namespace {
GridManager* g_gridManager = nullptr;
// Rows from the gap's row down are pushed below it.
const int kGapFromRow = 3;
}  // namespace

GridManager* GridManager::shareInstance() {
  if (!g_gridManager) g_gridManager = new GridManager();
  return g_gridManager;
}

void GridManager::destroyInstance() {
  delete g_gridManager;
  g_gridManager = nullptr;
}

GridManager::~GridManager() { clearGrids(); }

void GridManager::clearGrids() {
  for (GridItem* g : m_grids) {
    if (m_window) m_window->remove(g);
    delete g;
  }
  m_grids.clear();
  m_rows = m_cols = 0;
}

void GridManager::initCreateGrids(int rows, int cols, int gap, int top, int bottom) {
  clearGrids();
  if (rows < 1 || cols < 1) return;
  m_rows = rows;
  m_cols = cols;
  int w = getViewWidth() / cols;
  int h = (getViewHeight() - gap - top - bottom) / rows;
  m_grids.reserve(static_cast<size_t>(rows * cols));
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) {
      GridItem* g = new GridItem(i, j, nullptr);
      g->setGridPosAndSize(j * w, top + i * h + (i >= kGapFromRow ? gap : 0), w, h);
      g->setVisible(true);
      if (m_window) m_window->append(g);
      m_grids.push_back(g);
    }
  }
}

GridItem* GridManager::gridAt(int row, int col) {
  if (!isOnBoard(row, col)) return nullptr;
  return m_grids[static_cast<size_t>(row * m_cols + col)];
}

bool GridManager::bindCardToGrid(HeroCard* card, int row, int col) {
  GridItem* g = gridAt(row, col);
  if (!g) {
    log(kFightLogTag, "a card at row %d, column %d lies off the %d x %d board: left out", row, col, m_rows,
        m_cols);
    return false;
  }
  g->attachCard(card, row, col);
  return true;
}

HeroCard* GridManager::getLiveCardAtRowCol(int row, int col) {
  GridItem* g = gridAt(row, col);
  if (!g) return nullptr;
  std::vector<HeroCard*>& cards = g->getCardList();
  for (auto it = cards.rbegin(); it != cards.rend(); ++it)
    if ((*it)->alive) return *it;
  return nullptr;
}

void GridManager::getCardsAtRowCol(std::vector<HeroCard*>& out, int row, int col) {
  GridItem* g = gridAt(row, col);
  if (!g) return;
  out.insert(out.end(), g->getCardList().begin(), g->getCardList().end());
}

void GridManager::getAllCards(std::vector<HeroCard*>& out) {
  for (GridItem* g : m_grids) out.insert(out.end(), g->getCardList().begin(), g->getCardList().end());
}

orect GridManager::getRectAtRowCol(int row, int col) {
  GridItem* g = gridAt(row, col);
  if (!g) return orect();
  return orect(g->getX(), g->getY(), g->getX() + g->getWidth(), g->getY() + g->getHeight());
}

opoint GridManager::getAttackPos(HeroCard* attacker, HeroCard* target) {
  if (!attacker || !target || !attacker->cardItem || !target->cardItem) return opoint();
  int d = attacker->cardItem->getY() - target->cardItem->getY();
  int s = d > 0 ? 1 : (d < 0 ? -1 : 0);
  int row = target->row + s;
  if (row < 0) row = 0;
  if (row >= m_rows) row = m_rows - 1;
  GridItem* g = gridAt(row, target->col);
  if (!g) return opoint(attacker->cardItem->getX(), attacker->cardItem->getY());
  HeroCard* standing = getLiveCardAtRowCol(attacker->row, attacker->col);
  return g->toCardPosition(standing ? standing : attacker);
}

void GridManager::pathGridShineRemove() {
  if (m_window)
    for (Component* c : m_shine) c->setVisible(false);
  m_shine.clear();
}

}  // namespace zelframe
