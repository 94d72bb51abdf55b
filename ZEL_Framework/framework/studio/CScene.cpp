#include "ZEL_Framework/framework/studio/CScene.h"

#include <cmath>
#include <cstdlib>

#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/PackIn.h"
#include "ZEL_Framework/framework/studio/StudioHost.h"
#include "ZEL_Framework/framework/studio/layoutconfig/SceneConfig.h"

namespace zelframe {

namespace {
const double kTwoRoot3 = 3.4641016151377544;
int nearest(float v) { return static_cast<int>(std::floor(static_cast<double>(v) + 0.5)); }
}  // namespace

// --- CMap ----------------------------------------------------------------------

CMap::CMap(CProject* project, int kind) : m_project(project), m_kind(kind) {}

CMap::CMap(CMap* source, CProject* project) : m_project(project), m_kind(source ? source->m_kind : 0) {
  CopyFrom(source);
}

CMap::~CMap() { clearLayout(); }

void CMap::clearLayout() {
  if (m_ownsLayout)
    for (CABase* e : m_layout) delete e;
  m_layout.clear();
  m_pending.clear();
}

void CMap::makeLayout() {
  if (m_pending.empty()) return;
  std::vector<PendingEntry> pending;
  pending.swap(m_pending);
  for (const PendingEntry& p : pending) {
    CABase* entry = GetBaseActionLayoutCopyed(p.chip);
    if (!entry) continue;
    entry->SetID(p.chip);
    entry->setPosition(p.x, p.y);
    m_layout.push_back(entry);
  }
}

bool CMap::InputStream(zel_ifstream& stream, int format) {
  PackIn in(stream);
  unsigned char flags = 0;
  if (!in.u8(flags, "map flags")) return false;
  m_tileGrid = (flags & 0x80) == 0;
  short c = 0;
  if (!in.i16(c, "chip count")) return false;
  if (c < 0) return in.fail("negative chip count");
  SceneConfig* config = m_project ? m_project->GetScenConfig() : nullptr;
  m_chips.assign(static_cast<size_t>(c), nullptr);
  for (int i = 0; i < c; ++i) {
    bool ok = true;
    if (config) m_chips[i] = config->InputIdentify(m_project, stream, format, m_kind, ok);
    if (!ok) return false;
  }
  if (!in.i16(m_tileW, "tile size") || !in.i16(m_tileH, "tile size") || !in.i16(m_rows, "map rows") ||
      !in.i16(m_cols, "map columns"))
    return false;
  clearLayout();
  m_tiles.clear();
  if (m_tileGrid) {
    if (m_rows < 0 || m_cols < 0) return in.fail("negative map size");
    long cells = static_cast<long>(m_rows) * m_cols;
    if (!in.bytes(m_tiles, cells, "map tiles")) return false;
    m_entryCount = static_cast<int16_t>(cells);
    return true;
  }
  short m = 0;
  if (!in.i16(m, "layout entry count")) return false;
  if (m < 0) return in.fail("negative layout entry count");
  if (!in.need(5L * m, "layout entries past the end")) return false;
  m_entryCount = m;
  m_ownsLayout = (m_kind == 0 || m_kind == 1 || m_kind == 3);
  for (int i = 0; i < m; ++i) {
    unsigned char chip = 0;
    short x = 0, y = 0;
    if (!in.u8(chip, "layout entry") || !in.i16(x, "layout entry") || !in.i16(y, "layout entry"))
      return false;
    if (chip == 255 || chip >= c) continue;
    // Copy layers place a (then empty) copy even of a chip that names no
    // object, when the layout is first used; a layer of the chip objects
    // themselves has nothing to place.
    if (m_ownsLayout) {
      m_pending.push_back({chip, x, y});
      continue;
    }
    CABase* entry = m_chips[chip];
    if (!entry) continue;
    entry->SetID(chip);
    entry->setPosition(x, y);
    m_layout.push_back(entry);
  }
  return true;
}

CABase* CMap::GetBaseActionLayoutCopyed(int chip) {
  chip &= 0xFF;
  if (chip >= static_cast<int>(m_chips.size())) return nullptr;
  CABase* model = m_chips[chip];  // may name no object: the copy stays empty
  if (m_kind == 1 || m_kind == 3) {
    CSprite* s = new CSprite(m_project);
    s->CopyFrom(model);
    return s;
  }
  if (m_kind == 0) {
    CClip* c = new CClip(m_project);
    c->CopyFrom(model);
    return c;
  }
  return nullptr;
}

int CMap::GetTile(int row, int col) const {
  if (row < 0 || col < 0 || row >= m_rows || col >= m_cols) return -1;
  size_t i = static_cast<size_t>(row) * m_cols + col;
  return i < m_tiles.size() ? m_tiles[i] : -1;
}

void CMap::SetViewWindow(int x, int y, int w, int h) {
  m_viewX = x;
  m_viewY = y;
  m_viewW = w;
  m_viewH = h;
}

void CMap::SetSize() { SetSize(m_cols, m_rows, m_tileW, m_tileH); }

void CMap::SetSize(int columns, int rows, int tw, int th) {
  int W = 0, H = 0;
  switch (m_mapType) {
    case 1: {
      int m = columns < rows ? columns : rows;
      int n = std::abs(columns - rows);
      W = tw * m + (n * tw) / 2;
      H = th * m + (n * th) / 2;
      break;
    }
    case 2:
      if (th > tw) {
        W = columns * tw + static_cast<int>(std::ceil(tw * 0.5));
        H = rows * th - (rows - 1) * static_cast<int>(std::floor(tw / kTwoRoot3));
      } else {
        W = columns * tw - (columns - 1) * static_cast<int>(std::floor(th / 3.4641016f + 0.5f));
        H = rows * th + static_cast<int>(std::ceil(th * 0.5));
      }
      break;
    default:
      W = columns * tw;
      H = rows * th;
      break;
  }
  setSize(W, H);
}

opoint CMap::ToGraphicsPosition(int col, int row) {
  int tw = m_tileW, th = m_tileH;
  switch (m_mapType) {
    case 1:
      return opoint((tw * row) / 2 + (tw * col) / 2,
                    (th * row) / 2 - (th * col) / 2 - th / 2 + (th * m_cols) / 2);
    case 2:
      if (th > tw) {
        int x = nearest(tw * col + ((row & 1) ? tw * 0.5f : 0.0f));
        return opoint(x, row * nearest(th - tw / 3.4641016f));
      } else {
        int y = nearest(th * row + ((col & 1) ? th * 0.5f : 0.0f));
        return opoint(col * nearest(tw - th / 3.4641016f), y);
      }
    default: return opoint(col * tw, row * th);
  }
}

opoint CMap::ToLogicPosition(int x, int y) {
  int tw = m_tileW, th = m_tileH;
  if (tw == 0 || th == 0) return opoint(0, 0);
  switch (m_mapType) {
    case 1: {
      float a = static_cast<float>(x) / tw;
      float b = static_cast<float>(y - (th * m_cols) / 2) / th;
      return opoint(static_cast<int>(a - b), static_cast<int>(a + b));
    }
    case 2: {
      opoint A, B;
      if (th > tw) {
        int step = nearest(th - tw / 3.4641016f);
        if (step == 0) return opoint(0, 0);
        int r = y / step;
        if (r & 1) {
          A = opoint((x - tw / 2) / tw, r);
          B = opoint(x / tw, r - 1);
        } else {
          A = opoint(x / tw, r);
          B = opoint((x - tw / 2) / tw, r - 1);
        }
      } else {
        int step = nearest(tw - th / 3.4641016f);
        if (step == 0) return opoint(0, 0);
        int c = x / step;
        if (c & 1) {
          A = opoint(c, (y - th / 2) / th);
          B = opoint(c - 1, y / th);
        } else {
          A = opoint(c, y / th);
          B = opoint(c - 1, (y - th / 2) / th);
        }
      }
      auto dist = [&](opoint p) {
        opoint g = ToGraphicsPosition(p.ix, p.iy);
        double cx = g.ix + tw * 0.5, cy = g.iy + th * 0.5;
        return static_cast<int>(std::sqrt((cx - x) * (cx - x) + (cy - y) * (cy - y)));
      };
      return dist(A) <= dist(B) ? A : B;
    }
    default: return opoint(x / tw, y / th);
  }
}

orect CMap::GetViewRect(int, int, int, int) {
  orect r;
  r.ibx = m_cols;
  r.iby = m_rows;
  return r;
}

void CMap::HandleRes(bool free) {
  for (CABase* c : m_chips)
    if (c) c->HandleRes(free);
}

void CMap::HandleTextureRes(bool free) {
  for (CABase* c : m_chips)
    if (c) c->HandleTextureRes(free);
}

void CMap::CollectImageFiles(std::vector<CResFile*>& out) {
  for (CABase* c : m_chips)
    if (c) c->CollectImageFiles(out);
}

void CMap::paint() {
  CABase::paint();
  if (!m_tileGrid) {
    makeLayout();
    studiohost::translate(-m_viewX, -m_viewY);
    for (CABase* e : m_layout)
      if (e && e->collidesWithRect(m_viewX, m_viewY, m_viewW, m_viewH)) e->draw();
    studiohost::translate(m_viewX, m_viewY);
    return;
  }
  if (m_kind == 2 || m_tiles.empty()) return;
  for (int r = 0; r < m_rows; ++r) {
    for (int c = 0; c < m_cols; ++c) {
      int idx = m_tiles[static_cast<size_t>(r) * m_cols + c];
      if (idx >= static_cast<int>(m_chips.size()) || !m_chips[idx]) continue;
      opoint p = ToGraphicsPosition(c, r);
      m_chips[idx]->setPosition(p.ix - m_viewX, p.iy - m_viewY);
      m_chips[idx]->draw();
    }
  }
}

void CMap::handle(float dt) {
  Component::handle(dt);
  if (m_tileGrid) return;
  makeLayout();
  for (size_t i = m_layout.size(); i-- > 0;) {
    CABase* e = m_layout[i];
    if (!e || !e->isVisible() || e->GetActionCount() <= 0) continue;
    mergerSubFreshRect(e);
    e->handle(dt);
    CABase* a = e->GetCurAction();
    if (a && a->isVisible() && a->GetActionCount() >= 2) {
      addToFreshRect(e->getX() + a->getFreshSX(), e->getY() + a->getFreshSY(),
                     a->getFreshEX() - a->getFreshSX(), a->getFreshEY() - a->getFreshSY());
      a->clearFreshRect();
    }
  }
}

void CMap::CopyFrom(ZelObject* source) {
  CABase::CopyFrom(source);
  CMap* src = dynamic_cast<CMap*>(source);
  if (!src || src == this) return;
  m_kind = src->m_kind;
  m_tileGrid = src->m_tileGrid;
  if (!src->m_chips.empty()) m_chips = src->m_chips;
  m_tileW = src->m_tileW;
  m_tileH = src->m_tileH;
  m_rows = src->m_rows;
  m_cols = src->m_cols;
  m_entryCount = src->m_entryCount;
  m_mapType = src->m_mapType;
  m_viewX = src->m_viewX;
  m_viewY = src->m_viewY;
  m_viewW = src->m_viewW;
  m_viewH = src->m_viewH;
  m_tiles = src->m_tiles;
  clearLayout();
  m_ownsLayout = true;
  for (CABase* e : src->GetLayout()) {
    CABase* copy = CProject::getBaseInstance(e, m_project ? m_project : src->m_project);
    if (!copy) continue;
    copy->CopyFrom(e);
    copy->setPosition(e->getX(), e->getY());
    m_layout.push_back(copy);
  }
}

// --- CScene -------------------------------------------------------------------------

CScene::CScene(CProject* project) : m_project(project) {}

CScene::~CScene() { deleteLayers(); }

void CScene::deleteLayers() {
  for (CMap* m : m_layers) delete m;
  m_layers.clear();
}

bool CScene::InputStream(zel_ifstream& stream, int format) {
  PackIn in(stream);
  if (m_project && m_project->checkVersion(3, 1) && !readCommon(in)) return false;
  short n = 0;
  if (!in.i16(n, "layer count")) return false;
  if (n < 0) return in.fail("negative layer count");
  // Every map record takes at least 11 bytes.
  if (!in.need(11L * n, "layer count past the end")) return false;
  deleteLayers();
  SceneConfig* config = m_project ? m_project->GetScenConfig() : nullptr;
  for (int a = 0; a < n; ++a) {
    LayoutConfig* lc = config ? config->GetLayoutConfig(a) : nullptr;
    CMap* map = new CMap(m_project, lc ? lc->getKind() : a);
    m_layers.push_back(map);
    if (!map->InputStream(stream, format)) return false;
    map->SetMapType(static_cast<unsigned char>(propValue(0)));
    map->SetSize();
  }
  if (!m_layers.empty()) setSize(m_layers[0]->getWidth(), m_layers[0]->getHeight());
  return true;
}

CMap* CScene::GetLayoutMap(int i) {
  if (i < 0 || i >= static_cast<int>(m_layers.size())) return nullptr;
  return m_layers[i];
}

void CScene::SetLayoutMap(int i, CMap* map) {
  if (i < 0 || i >= static_cast<int>(m_layers.size())) return;
  if (m_layers[i] != map) delete m_layers[i];
  m_layers[i] = map;
}

CABase* CScene::GetSprite(int id) {
  if (m_layers.size() < 2 || !m_layers[1]) return nullptr;
  for (CABase* e : m_layers[1]->GetLayout())
    if (e && e->GetID() == id) return e;
  return nullptr;
}

void CScene::SetViewWindow(int x, int y, int w, int h) {
  m_viewX = x;
  m_viewY = y;
  m_viewW = w;
  m_viewH = h;
  for (CMap* m : m_layers)
    if (m) m->SetViewWindow(x, y, w, h);
}

void CScene::SetViewWindow(orect r) { SetViewWindow(r.iax, r.iay, r.ibx - r.iax, r.iby - r.iay); }

orect CScene::GetViewWindow() const {
  orect r;
  r.iax = m_viewX;
  r.iay = m_viewY;
  r.ibx = m_viewX + m_viewW;
  r.iby = m_viewY + m_viewH;
  return r;
}

void CScene::HandleRes(bool free) {
  for (CMap* m : m_layers)
    if (m) m->HandleRes(free);
}

void CScene::HandleTextureRes(bool free) {
  for (CMap* m : m_layers)
    if (m) m->HandleTextureRes(free);
}

void CScene::CollectImageFiles(std::vector<CResFile*>& out) {
  for (CMap* m : m_layers)
    if (m) m->CollectImageFiles(out);
}

void CScene::paint() {
  CABase::paint();
  for (CMap* m : m_layers)
    if (m) m->draw();
}

void CScene::handle(float dt) {
  Component::handle(dt);
  for (size_t i = m_layers.size(); i-- > 0;) {
    if (!m_layers[i]) continue;
    m_layers[i]->handle(dt);
    mergerSubFreshRect(m_layers[i]);
  }
}

void CScene::CopyFrom(ZelObject* source) {
  CABase::CopyFrom(source);
  CScene* src = dynamic_cast<CScene*>(source);
  if (!src || src == this) return;
  if (!m_project) m_project = src->m_project;
  deleteLayers();
  for (CMap* m : src->m_layers) m_layers.push_back(new CMap(m, src->m_project));
  m_viewX = src->m_viewX;
  m_viewY = src->m_viewY;
  m_viewW = src->m_viewW;
  m_viewH = src->m_viewH;
}

}  // namespace zelframe
