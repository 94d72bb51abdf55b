// Typed tables made in the editor, and one-call look-ups over them.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "ZEL_Framework/framework/studio/CProject.h"

namespace zelframe {

enum DataType {
  DTYPE_STRING = 0,
  DTYPE_INT = 1,
  DTYPE_SHORT = 2,
  DTYPE_BYTE = 3,
  DTYPE_BOOLEAN = 4,
  DTYPE_VALUE = 5,
};

// One cell.
class CTableType : public CABase {
 public:
  CTableType() = default;
  ~CTableType() override = default;

  std::string const& GetStrData() const { return m_str; }
  void SetStrData(std::string const& s) { m_str = s; }
  int GetIntData() const { return m_int; }
  void SetIntData(int v) { m_int = v; }
  short GetShortData() const { return m_short; }
  void SetShortData(short v) { m_short = v; }
  unsigned char GetByteData() const { return m_byte; }
  void SetByteData(unsigned char v) { m_byte = v; }
  bool GetBoolData() const { return m_bool; }
  void SetBoolData(bool v) { m_bool = v; }
  int GetType() const { return m_type; }
  void SetType(int t) { m_type = t; }

 private:
  std::string m_str;
  int m_int = 0;
  short m_short = 0;
  unsigned char m_byte = 0;
  bool m_bool = false;
  int m_type = 0;
};

class CTableData : public CABase {
 public:
  explicit CTableData(CProject* project);
  ~CTableData() override;

  bool InputStream(zel_ifstream& stream, int format) override;

  CTableType* GetData(int row, int col);
  void const* GetRealData(int row, int col, CProject* project);
  static int GetIndexType(std::string const& typeName);
  void SetTableName(unsigned char const* name, int length);
  std::string const& GetTableName() const { return m_name; }
  short GetColCount() const { return m_cols; }
  short GetRowCount() const { return m_rows; }
  std::string GetColName(int col) const;
  std::string GetColType(int col) const;
  void ReleaseTableMemory();

 private:
  CProject* m_project;
  std::vector<std::vector<CTableType*>> m_data;  // [row][col]
  short m_cols = 0;
  short m_rows = 0;
  std::vector<std::pair<std::string, std::string>> m_headers;
  int m_resInt = 0;
  short m_resShort = 0;
  unsigned char m_resByte = 0;
  bool m_resBool = false;
  int m_resValue = 0;
  std::string m_name;
};

// Fills `out` from a cell by the requested type; false for a null cell.
bool studioCellValue(CTableType* cell, int type, std::string& out);
bool studioCellValue(CTableType* cell, int type, int& out);
bool studioCellValue(CTableType* cell, int type, bool& out);
int studioFindRow(CTableData* table, int keyCol, int key);

class CSprite;

struct TableDataSearcher {
  // For every row of table `index`, the object its cell in `column` names
  // as a sprite (null entries included); empty without the table.
  static std::vector<CSprite*> getAllSprite(CProject* p, int index, int column);

  static CTableData* table(CProject* p, int index) {
    if (!p) return nullptr;
    return dynamic_cast<CTableData*>(p->GetObject(index, ATYPE_TABLEDATA));
  }

  template <typename V>
  static bool searchValue(CProject* p, int index, int row, int col, DataType type, V& out) {
    CTableData* t = table(p, index);
    if (!t) return false;
    CTableType* cell = t->GetData(row, col);
    if (!cell) return false;
    return studioCellValue(cell, type, out);
  }

  template <typename V>
  static bool searchValue(CProject* p, int index, int keyCol, int key, int valueCol, DataType type, V& out) {
    CTableData* t = table(p, index);
    if (!t) return false;
    int r = studioFindRow(t, keyCol, key);
    if (r < 0) return false;
    CTableType* cell = t->GetData(r, valueCol);
    if (!cell) return false;
    return studioCellValue(cell, type, out);
  }

  template <typename T>
  static T* searchComponent(CProject* p, int index, int keyCol, int key, int valueCol, ActionType type) {
    CTableData* t = table(p, index);
    if (!t) return nullptr;
    int r = studioFindRow(t, keyCol, key);
    if (r < 0) return nullptr;
    CTableType* cell = t->GetData(r, valueCol);
    if (!cell) return nullptr;
    return dynamic_cast<T*>(p->GetObject(cell->GetIntData(), type));
  }

  // A copy owned by the caller, attached to no project.
  template <typename T>
  static T* searchAndCopyComponent(CProject* p, int index, int keyCol, int key, int valueCol,
                                   ActionType type) {
    T* found = searchComponent<T>(p, index, keyCol, key, valueCol, type);
    if (!found) return nullptr;
    T* copy = new T(nullptr);
    copy->CopyFrom(found);
    return copy;
  }
};

}  // namespace zelframe
