#include "ZEL_Framework/framework/studio/CTableData.h"

#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/PackIn.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"

namespace zelframe {

namespace {

struct TypeName {
  const char* name;
  int code;
};
const TypeName kTypes[] = {{"String", 0},    {"byte", 1},   {"short", 2},    {"int", 3},     {"boolean", 4},
                           {"Value", 5},     {"Enum", 6},   {"Sprite", 7},   {"Path", 8},    {"File", 9},
                           {"Particle", 10}, {"Clip", 11},  {"Frame", 12},   {"Action", 13}, {"Scene", 14},
                           {"IDAlias", 15},  {"Table", 16}, {"Combiner", 17}};

int typeCode(std::string const& name) {
  for (const TypeName& t : kTypes)
    if (name == t.name) return t.code;
  return -1;
}

// Smallest number of bytes a cell of the type can take.
long cellSize(int code) {
  switch (code) {
    case 0:
    case 15: return 2;
    case 1:
    case 4:
    case 5: return 1;
    case 2: return 2;
    case 6: return 4;
    default: return 4;
  }
}

int objectTypeOf(std::string const& name) {
  if (name == "Table") return ATYPE_TABLEDATA;
  if (name == "Sprite") return ATYPE_SPRITE;
  if (name == "Combiner") return ATYPE_COMBINER;
  if (name == "Path") return ATYPE_PATH;
  if (name == "File") return ATYPE_FILE;
  if (name == "Particle") return ATYPE_PARTICLE;
  if (name == "Clip") return ATYPE_CLIP;
  if (name == "Frame") return ATYPE_FRAME;
  if (name == "Action") return ATYPE_ACTION;
  if (name == "Scene") return ATYPE_SCENE;
  return -1;
}

}  // namespace

CTableData::CTableData(CProject* project) : m_project(project) {}

CTableData::~CTableData() { ReleaseTableMemory(); }

void CTableData::ReleaseTableMemory() {
  for (auto& row : m_data)
    for (CTableType* c : row) delete c;
  m_data.clear();
  m_headers.clear();
  m_cols = m_rows = 0;
}

bool CTableData::InputStream(zel_ifstream& stream, int format) {
  (void)format;
  PackIn in(stream);
  if (m_project && m_project->checkVersion(3, 1) && !readCommon(in)) return false;
  ReleaseTableMemory();
  if (m_project && m_project->checkVersion(3, 5)) {
    if (!in.array3Text(m_name, "table name")) return false;
  }
  short cols = 0, rows = 0;
  if (!in.i16(cols, "table column count") || !in.i16(rows, "table row count")) return false;
  if (cols < 0 || rows < 0) return in.fail("negative table size");
  // Each column holds at least its two header arrays and a byte per cell.
  if (!in.need(static_cast<long>(cols) * (4L + rows), "table size past the end")) return false;
  m_data.assign(static_cast<size_t>(rows), std::vector<CTableType*>(static_cast<size_t>(cols), nullptr));
  m_cols = cols;
  m_rows = rows;
  for (int c = 0; c < cols; ++c) {
    std::string name, type;
    if (!in.array3Text(name, "column name") || !in.array3Text(type, "column type")) return false;
    m_headers.emplace_back(name, type);
    int code = typeCode(type);
    // Cells of an unknown type have no known size: nothing after them can be read.
    if (code < 0) return in.fail("unknown column type");
    if (!in.need(cellSize(code) * rows, "table cells past the end")) return false;
    for (int r = 0; r < rows; ++r) {
      CTableType* cell = new CTableType();
      m_data[r][c] = cell;
      cell->SetType(code);
      switch (code) {
        case 0:
        case 15: {
          std::string text;
          if (!in.array3Text(text, "text cell")) return false;
          cell->SetStrData(text);
          break;
        }
        case 1: {
          unsigned char b = 0;
          if (!in.u8(b, "byte cell")) return false;
          cell->SetByteData(b);
          break;
        }
        case 2: {
          short s = 0;
          if (!in.i16(s, "short cell")) return false;
          cell->SetShortData(s);
          break;
        }
        case 4: {
          unsigned char b = 0;
          if (!in.u8(b, "boolean cell")) return false;
          cell->SetBoolData(b != 0);
          break;
        }
        case 5: {
          int v = 0;
          if (!in.varint(v, "value cell")) return false;
          cell->SetIntData(v);
          break;
        }
        case 6: {
          short t = 0, row = 0;
          if (!in.i16(t, "enum cell") || !in.i16(row, "enum cell")) return false;
          cell->SetIntData(static_cast<int>((static_cast<uint32_t>(static_cast<uint16_t>(t)) << 16) |
                                            static_cast<uint16_t>(row)));
          break;
        }
        default: {
          int v = 0;
          if (!in.i32(v, "cell")) return false;
          cell->SetIntData(v);
          break;
        }
      }
    }
  }
  return true;
}

CTableType* CTableData::GetData(int row, int col) {
  if (row < 0 || row >= m_rows || col < 0 || col >= m_cols) return nullptr;
  if (row >= static_cast<int>(m_data.size()) || col >= static_cast<int>(m_data[row].size())) return nullptr;
  return m_data[row][col];
}

std::string CTableData::GetColName(int col) const {
  return (col >= 0 && col < static_cast<int>(m_headers.size())) ? m_headers[col].first : std::string();
}

std::string CTableData::GetColType(int col) const {
  return (col >= 0 && col < static_cast<int>(m_headers.size())) ? m_headers[col].second : std::string();
}

void const* CTableData::GetRealData(int row, int col, CProject* project) {
  if (col < 0 || col >= static_cast<int>(m_headers.size())) return nullptr;
  std::string const& type = m_headers[col].second;
  if (type.empty()) return nullptr;
  CTableType* cell = GetData(row, col);
  if (!cell) return nullptr;
  if (type == "String") return cell->GetStrData().c_str();
  if (type == "int") {
    m_resInt = cell->GetIntData();
    return &m_resInt;
  }
  if (type == "short") {
    m_resShort = cell->GetShortData();
    return &m_resShort;
  }
  if (type == "byte") {
    m_resByte = cell->GetByteData();
    return &m_resByte;
  }
  if (type == "boolean") {
    m_resBool = cell->GetBoolData();
    return &m_resBool;
  }
  if (type == "Value") {
    m_resValue = cell->GetIntData();
    return &m_resValue;
  }
  if (!project) return nullptr;
  if (type == "Enum") {
    int v = cell->GetIntData();
    CTableData* t = dynamic_cast<CTableData*>(
        project->GetObject(static_cast<int>(static_cast<uint32_t>(v) >> 16), ATYPE_TABLEDATA));
    if (!t) return nullptr;
    // Tables that name each other in a ring would never end.
    static thread_local int depth = 0;
    if (depth >= 8) return nullptr;
    ++depth;
    void const* r = t->GetRealData(v & 0xFFFF, 0, project);
    --depth;
    return r;
  }
  int ot = objectTypeOf(type);
  if (ot < 0) return nullptr;
  return project->GetObjectOfType(cell->GetIntData(), ot);
}

int CTableData::GetIndexType(std::string const& t) {
  if (t == "String") return DTYPE_STRING;
  if (t == "int") return DTYPE_INT;
  if (t == "short") return DTYPE_SHORT;
  if (t == "byte") return DTYPE_BYTE;
  if (t == "boolean") return DTYPE_BOOLEAN;
  return -1;
}

void CTableData::SetTableName(unsigned char const* name, int length) {
  if (!name) return;
  int n = 0;
  while (n < length && name[n] != 0) ++n;
  m_name.assign(reinterpret_cast<char const*>(name), static_cast<size_t>(n));
}

bool studioCellValue(CTableType* cell, int type, std::string& out) {
  if (!cell) return false;
  if (type == DTYPE_STRING) out = ZAduzev::G_CodeConverter::toGbk(cell->GetStrData());
  return true;
}

bool studioCellValue(CTableType* cell, int type, int& out) {
  if (!cell) return false;
  switch (type) {
    case DTYPE_INT: out = cell->GetIntData(); break;
    case DTYPE_SHORT: out = cell->GetShortData(); break;
    case DTYPE_BYTE: out = cell->GetByteData(); break;
    case DTYPE_BOOLEAN: out = cell->GetBoolData() ? 1 : 0; break;
    default: break;
  }
  return true;
}

bool studioCellValue(CTableType* cell, int type, bool& out) {
  if (!cell) return false;
  switch (type) {
    case DTYPE_INT: out = cell->GetIntData() != 0; break;
    case DTYPE_SHORT: out = cell->GetShortData() != 0; break;
    case DTYPE_BYTE: out = cell->GetByteData() != 0; break;
    case DTYPE_BOOLEAN: out = cell->GetBoolData(); break;
    default: break;
  }
  return true;
}

int studioFindRow(CTableData* table, int keyCol, int key) {
  if (!table) return -1;
  for (int r = 0; r < table->GetRowCount(); ++r) {
    CTableType* c = table->GetData(r, keyCol);
    if (c && c->GetIntData() == key) return r;
  }
  return -1;
}

std::vector<CSprite*> TableDataSearcher::getAllSprite(CProject* p, int index, int column) {
  std::vector<CSprite*> out;
  CTableData* t = table(p, index);
  if (!t) return out;
  for (int r = 0; r < t->GetRowCount(); ++r) {
    const CABase* o = static_cast<const CABase*>(t->GetRealData(r, column, p));
    // Only object cells give objects; any other value is no sprite.
    std::string type = t->GetColType(column);
    bool objectCell = type != "String" && type != "int" && type != "short" && type != "byte" &&
                      type != "boolean" && type != "Value" && type != "Enum";
    out.push_back(objectCell ? dynamic_cast<CSprite*>(const_cast<CABase*>(o)) : nullptr);
  }
  return out;
}

}  // namespace zelframe
