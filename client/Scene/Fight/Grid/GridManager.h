// The battle board: rows x columns of cells over the fight window, row
// major. Positions from the fight record are checked against it: a place
// outside the board is never read or written.
#pragma once
#include <vector>

#include "base/util/Geometry.h"

namespace zelframe {

class Component;
class GridItem;
class HeroCard;
class StudioWindow;

class GridManager {
 public:
  // A board of its own (each fight's replay owns one); the shared one stays
  // for the factories used without a replay.
  GridManager() = default;
  ~GridManager();
  GridManager(const GridManager&) = delete;
  GridManager& operator=(const GridManager&) = delete;
  static GridManager* shareInstance();
  static void destroyInstance();

  void setAppendWin(StudioWindow* window) { m_window = window; }
  StudioWindow* getAppendWin() const { return m_window; }
  // Builds the cells (replacing any), appended to the window when one is set.
  void initCreateGrids(int rows, int cols, int gap, int top, int bottom);
  // False, with a log line, for a place outside the board: the card stays
  // unbound.
  bool bindCardToGrid(HeroCard* card, int row, int col);
  // The last live card of the cell; null when none or outside the board.
  HeroCard* getLiveCardAtRowCol(int row, int col);
  void getCardsAtRowCol(std::vector<HeroCard*>& out, int row, int col);
  void getAllCards(std::vector<HeroCard*>& out);
  // The cell's edges; an empty rectangle outside the board.
  orect getRectAtRowCol(int row, int col);
  // Where the attacker stands to strike: centred in the cell next to the
  // target on the attacker's side (the target's own cell on the same
  // screen row; the board's edge row when that cell lies off the board).
  opoint getAttackPos(HeroCard* attacker, HeroCard* target);
  std::vector<GridItem*>& getGrids() { return m_grids; }
  // Hides the highlighted cells and forgets them.
  void pathGridShineRemove();
  void addShineGrid(Component* c) { m_shine.push_back(c); }

  int getRows() const { return m_rows; }
  int getCols() const { return m_cols; }
  bool isOnBoard(int row, int col) const { return row >= 0 && row < m_rows && col >= 0 && col < m_cols; }
  GridItem* gridAt(int row, int col);

 private:
  void clearGrids();

  std::vector<GridItem*> m_grids;  // owned
  int m_rows = 0, m_cols = 0;
  StudioWindow* m_window = nullptr;
  std::vector<Component*> m_shine;
};

}  // namespace zelframe
