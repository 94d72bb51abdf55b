// A scroll panel that stacks rows it does not own, draws only the visible
// ones, tracks a focused row and a selection by choice type, and turns a tap
// on a row into an item action.
#pragma once
#include <vector>

#include "ZEL_Framework/framework/item/widget/ScrollPanel.h"

namespace zelframe {

class StringItem;

class List : public ScrollPanel {
 public:
  enum ECHOICE_TYPE { NONE = -1, IMPLICIT = 0, EXCLUSIVE = 1, MULTIPLE = 2 };

  List();
  ~List() override;

  void handle(float dt) override;
  void paint() override;
  void setFocusItem(Component* row) override;
  // The row at index (clamped to the rows), as the row overload: the rows
  // are not children, so the children's index means nothing here.
  void setFocusItem(int index) override;
  Component* getFocusItem() override;
  void cancelSelectedComponentTouch(Component* c) override;
  void showNotify() override;
  void hideNotify() override;
  bool itemAction(Component* source, Component* sub) override { return Component::itemAction(source, sub); }
  int touchEventUpScrolPanel(int x, int y) override;
  int touchEventDownScrolPanel(int x, int y) override;
  int touchEventMoveScrolPanel(int x, int y) override;
  void updateView() override;
  int scrollAction(int key) override;
  virtual void drawItem(Component* row, bool focused, int index);

  void setList(int type, const std::vector<Component*>& rows);
  void setList(int type, StringItem* items, int count);
  void setList(int type, StringItem* items, int count, bool);
  std::vector<Component*>& getList() { return m_rows; }
  bool empty() const { return m_rows.empty(); }
  void updateList(Component* row, int i);
  void insertListItem(Component* row, int i);
  void removeListItem(int i);
  int removeListItem(Component* row);
  int getListItemIndex(Component* row) const;
  void removeAllListItem();
  void destroyAllListItem();
  void clear();

  void setSelectedFlag(int i, bool on);
  bool getSelectedFlags(int i) const;
  int getFirstSelectedIndex() const;
  void setSelectedFocus(int i);
  int getSelectedFocus() const { return m_rows.empty() ? -1 : m_selectedFocus; }
  int getFirstFocusableItemIndex() const;
  int getLastFocusableItemIndex() const;
  int getNextFocusableItemIndex() const;
  int getPreFocusableItemIndex() const;
  // New vector (caller deletes).
  std::vector<Component*>* getCurrentViewItems();
  int getVisibleCountInViewPort();
  void bringItemToView(Component* row);
  void resetList() { setViewPortY(0); }

  ECHOICE_TYPE getChoiceType() const { return m_choiceType; }
  void setChoiceType(ECHOICE_TYPE t) { m_choiceType = t; }
  int getMarkIndent() const { return m_markIndent; }
  void setSelectedListener(Component* l) { m_selectedListener = l; }
  Component* getSelectedListener() const { return m_selectedListener; }
  Component* getIcon() const { return m_icon; }
  void setIcon(Component* icon) { m_icon = icon; }
  void setTextColor(int c) { m_textColor = c; }
  int getTextColor() const { return m_textColor; }

 protected:
  bool usable(int i) const;
  void dropTouchedRow();

  ECHOICE_TYPE m_choiceType = IMPLICIT;
  int m_markIndent = 0;
  std::vector<bool> m_selectedFlags;
  Component* m_selectedListener = nullptr;
  Component* m_icon = nullptr;
  std::vector<Component*> m_rows;
  int m_selectedFocus = 0;
  int m_textColor = (int)0xFF000000;
  Component* m_touchedRow = nullptr;
  int m_listScissor[4] = {};
};

}  // namespace zelframe
