#include "ZEL_Framework/framework/studio/layoutconfig/SceneConfig.h"

#include <cstdint>

#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Framework/framework/studio/PackIn.h"

namespace zelframe {

CABase* LayoutConfig::InputIdentify(CProject*, zel_ifstream&, int, int, bool& ok) {
  ok = true;
  return nullptr;
}

CABase* LayoutMapConfig::InputIdentify(CProject* project, zel_ifstream& stream, int, int, bool& ok) {
  PackIn in(stream);
  short v = 0;
  ok = in.i16(v, "map chip");
  if (!ok) return nullptr;
  int id = v & 0xFFF;
  if (id == 0xFFF) {
    short wide = 0;
    ok = in.i16(wide, "map chip");
    if (!ok) return nullptr;
    id = wide;
  }
  return project ? project->GetObject(id, ATYPE_CLIP) : nullptr;
}

CABase* LayoutSpriteConfig::InputIdentify(CProject* project, zel_ifstream& stream, int, int, bool& ok) {
  PackIn in(stream);
  short id = 0;
  ok = in.i16(id, "sprite chip");
  if (!ok) return nullptr;
  return project ? project->GetObject(id, ATYPE_SPRITE) : nullptr;
}

CABase* LayoutSkyConfig::InputIdentify(CProject* project, zel_ifstream& stream, int, int, bool& ok) {
  PackIn in(stream);
  short id = 0;
  ok = in.i16(id, "sky chip");
  if (!ok) return nullptr;
  return project ? project->GetObject(id, ATYPE_SPRITE) : nullptr;
}

SceneConfig::SceneConfig() = default;

SceneConfig::~SceneConfig() { clear(); }

void SceneConfig::clear() {
  for (LayoutConfig* c : m_configs) delete c;
  m_configs.clear();
}

namespace {

// Enum cells that name each other in a ring end here, as in GetRealData.
const int kMaxEnumHops = 8;

// Whether GetRealData of the cell gives characters: a String cell, or an
// Enum cell whose named row holds one. Numbers and objects are no text.
bool givesText(CTableData* t, int row, int col, CProject* p, int hops) {
  std::string type = t->GetColType(col);
  if (type == "String") return t->GetData(row, col) != nullptr;
  if (type != "Enum" || hops >= kMaxEnumHops || !p) return false;
  CTableType* cell = t->GetData(row, col);
  if (!cell) return false;
  uint32_t v = static_cast<uint32_t>(cell->GetIntData());
  auto* named = dynamic_cast<CTableData*>(p->GetObject(static_cast<int>(v >> 16), ATYPE_TABLEDATA));
  return named && givesText(named, static_cast<int>(v & 0xFFFF), 0, p, hops + 1);
}

std::string textAt(CTableData* t, int row, int col, CProject* p) {
  if (col < 0 || !givesText(t, row, col, p, 0)) return std::string();
  void const* v = t->GetRealData(row, col, p);
  return v ? std::string(static_cast<char const*>(v)) : std::string();
}

}  // namespace

void SceneConfig::LoadFromDataTable(CProject* project) {
  clear();
  CTableData* table = nullptr;
  if (project) {
    for (int i = 0; i < project->GetSize(ATYPE_TABLEDATA); ++i) {
      CTableData* t = dynamic_cast<CTableData*>(project->GetObject(i, ATYPE_TABLEDATA));
      if (t && t->GetTableName() == m_tableName) {
        table = t;
        break;
      }
    }
  }
  if (table) {
    int clsCol = -1, enCol = -1, titleCol = -1;
    for (int c = 0; c < table->GetColCount(); ++c) {
      // Columns go by name; their cells are read as text where they give it.
      std::string n = table->GetColName(c);
      if (n == m_layoutColumn && clsCol < 0)
        clsCol = c;
      else if (n == m_enNameColumn && enCol < 0)
        enCol = c;
      else if (n == m_titleColumn && titleCol < 0)
        titleCol = c;
    }
    for (int r = 0; r < table->GetRowCount() && clsCol >= 0; ++r) {
      std::string cls = textAt(table, r, clsCol, project);
      std::string en = textAt(table, r, enCol, project);
      std::string title = textAt(table, r, titleCol, project);
      if (cls == "layoutConfig.LayoutMapConfig")
        m_configs.push_back(new LayoutMapConfig(title, en));
      else if (cls == "layoutConfig.LayoutSpriteConfig")
        m_configs.push_back(new LayoutSpriteConfig(title, en));
    }
  }
  if (m_configs.empty()) {
    m_configs.push_back(new LayoutMapConfig());
    m_configs.push_back(new LayoutSpriteConfig());
    m_configs.push_back(new LayoutEventConfig());
    m_configs.push_back(new LayoutSkyConfig());
  }
}

LayoutConfig* SceneConfig::GetLayoutConfig(int i) {
  if (i < 0 || i >= static_cast<int>(m_configs.size())) return nullptr;
  return m_configs[i];
}

CABase* SceneConfig::InputIdentify(CProject* project, zel_ifstream& stream, int version, int kind, bool& ok) {
  LayoutConfig* c = GetLayoutConfig(kind);
  if (!c) {
    ok = false;
    PackIn(stream).fail("layer kind without a configuration");
    return nullptr;
  }
  return c->InputIdentify(project, stream, version, kind, ok);
}

}  // namespace zelframe
