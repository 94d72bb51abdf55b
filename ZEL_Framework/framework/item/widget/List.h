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

  // Rows made on demand for a long run of records of one height: only the
  // rows in view exist (getList() holds them), and a row scrolled out of
  // view is bound to a record scrolled in, so a frame and a rebuild cost
  // what the view shows, whatever the number of records.
  class RowSource {
   public:
    virtual ~RowSource() = default;
    virtual Component* makeRow() = 0;
    virtual void bindRow(Component* row, int record) = 0;
    // A row scrolled out of view, before it waits to be bound again.
    virtual void unbindRow(Component*) {}
    // A row the list no longer needs.
    virtual void dropRow(Component* row) { delete row; }
  };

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
  // Records [0, count) from the source, rowHeight each, then the tail rows
  // (held like setList's rows, e.g. a footer). The source must outlive its
  // use: clearRows() (or setList) hands every row made back to it.
  void setRowSource(RowSource* source, int count, int rowHeight, const std::vector<Component*>& tail = {});
  // Binds the rows in view again (records changed in place).
  void rebindRows();
  // A record inserted before record i, or record i removed, in the
  // source: rows in view keep the records they show.
  void insertRecord(int i);
  void removeRecord(int i);
  void clearRows();
  bool hasRowSource() const { return m_source != nullptr; }
  int recordCount() const { return m_recordCount; }
  // The record row i of getList() shows; -1 for a tail row or a plain list.
  int recordOfRow(int i) const;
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
  // Where a row of the run goes, its top at y of the view.
  virtual void placeRow(Component* row, int x, int y) { row->setPosition(x, y); }
  // Makes, binds and recycles the rows of the records in view.
  void windowRows();
  void layoutWindow();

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

 private:
  void releaseWindow();
  void spareRow(Component* row);
  // A spare row (or a new one) bound to the record.
  Component* boundRow(int record);

  RowSource* m_source = nullptr;
  int m_recordCount = 0;
  int m_rowHeight = 0;
  int m_firstRecord = 0;
  int m_boundCount = 0;
  std::vector<Component*> m_spareRows;
  std::vector<Component*> m_tailRows;
};

// The rows of a list in view as their own class, kept in `cache`: left as it
// is while the list shows the same rows, so that iterators a caller holds
// over it stay valid.
template <typename Row>
const std::vector<Row*>& rowsInView(List* list, std::vector<Row*>& cache) {
  static const std::vector<Component*> none;
  const std::vector<Component*>& shown = list ? list->getList() : none;
  bool same = shown.size() == cache.size();
  for (size_t i = 0; same && i < shown.size(); ++i) same = shown[i] == cache[i];
  if (!same) {
    cache.clear();
    for (Component* c : shown) cache.push_back(static_cast<Row*>(c));
  }
  return cache;
}

}  // namespace zelframe
