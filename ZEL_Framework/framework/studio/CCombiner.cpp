#include "ZEL_Framework/framework/studio/CCombiner.h"

#include "ZEL_Framework/framework/actions/ZCAction.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/PackIn.h"
#include "ZEL_Framework/framework/studio/StudioHost.h"
#include "ZEL_Platform/ZAduzev/image/G_ABaseTexture.h"

namespace zelframe {

// --- CCombiner -----------------------------------------------------------------

CCombiner::CCombiner(CProject* project) : m_project(project) {}

CCombiner::~CCombiner() { setBaseZCAction(nullptr); }

void CCombiner::setBaseZCAction(ZCAction* tree) {
  if (tree == m_tree) return;
  if (m_tree && m_ownsTree) {
    // The tree was read by this combiner and is held by nobody else.
    if (m_tree->isManaged() && m_tree->retainCount() > 0)
      m_tree->release();
    else
      delete m_tree;
  }
  m_tree = tree;
  m_ownsTree = tree != nullptr;
}

bool CCombiner::InputStream(zel_ifstream& stream, int format) {
  PackIn in(stream);
  if (!readCommon(in)) return false;
  int e = 0;
  if (!in.i32(e, "combiner entry")) return false;
  int x, y, index;
  if (e == -1) {
    short sx = 0, sy = 0, si = 0;
    if (!in.i16(sx, "combiner entry") || !in.i16(sy, "combiner entry") || !in.i16(si, "combiner entry"))
      return false;
    x = sx;
    y = sy;
    index = si;
  } else {
    uint32_t u = static_cast<uint32_t>(e);
    index = static_cast<int>(u & 0x3FF);
    y = static_cast<int>((u >> 10) & 0x7FF) - 1024;
    x = static_cast<int>(u >> 21) - 1024;
  }
  signed char cls = 4;
  unsigned char code = 255;
  if (!in.s8(cls, "combiner class type") || !in.u8(code, "combiner action code")) return false;
  // The class byte names an object list; any other value is a damaged record.
  if (cls < 0 || cls >= ATYPE_MAX_NUM) return in.fail("combiner class type out of range");
  m_classType = cls;
  if (code != 255) {
    ZCAction::DefaultActionMaker maker = ZCAction::getDefaultActionMaker();
    ZCAction* tree = maker ? maker(static_cast<signed char>(code)) : nullptr;
    if (tree) {
      ZCAction::treeNodeIndex = 0;
      tree->retain();
      tree->InputStream(stream, format, m_project);
      tree->setTreeNodeID(ZCAction::treeNodeIndex);
      ZCAction::treeNodeIndex = 0;
      setBaseZCAction(tree);
      if (in.left() < 0) return false;
    }
  }
  setPosition(x, y);
  m_component = m_project ? m_project->GetObjectOfType(index, cls) : nullptr;
  return true;
}

ZCAction* CCombiner::getZCAction() { return m_tree ? m_tree->newZCActionFromChilds() : nullptr; }

void CCombiner::paint() {
  if (isVisible() && m_component) m_component->draw();
}

void CCombiner::CopyFrom(ZelObject* source) {
  CABase::CopyFrom(source);
  CCombiner* src = dynamic_cast<CCombiner*>(source);
  if (!src || src == this) return;
  setBaseZCAction(nullptr);
  m_project = src->m_project;
  m_component = src->m_component;
  m_tree = src->m_tree;
  m_ownsTree = false;  // the source keeps the tree alive
  m_classType = src->m_classType;
}

// --- CPath -------------------------------------------------------------------------

CPath::CPath() = default;

CPath::~CPath() = default;

bool CPath::InputStream(zel_ifstream& stream, int) {
  PackIn in(stream);
  if (!readCommon(in)) return false;
  short n = 0;
  if (!in.i16(n, "path point count")) return false;
  if (n < 0) return in.fail("negative path point count");
  if (!in.need(12L * n, "path points past the end")) return false;
  std::vector<PathPoint> pts(static_cast<size_t>(n));
  for (PathPoint& p : pts) {
    short x = 0, y = 0;
    if (!in.i16(x, "path point") || !in.i16(y, "path point") || !in.i32(p.time, "path point") ||
        !in.i32(p.extra, "path point"))
      return false;
    p.x = x;
    p.y = y;
  }
  m_points.swap(pts);
  return true;
}

void CPath::startOnPath(bool run, Component* component) {
  m_running = run;
  m_elapsed = -1;
  m_lastX = m_lastY = 0;
  m_component = component;
}

bool CPath::ExePoint(int t, PathPoint& out) const {
  if (t < 0 || m_points.empty() || t >= m_points.back().time) return false;
  for (size_t i = 0; i < m_points.size(); ++i) {
    const PathPoint& p = m_points[i];
    if (p.time == t) {
      out = p;
      return true;
    }
    if (i > 0 && p.time > t) {
      const PathPoint& q = m_points[i - 1];
      int d = p.time - q.time;
      if (d <= 0) continue;
      out.x = q.x + static_cast<int>(static_cast<int64_t>(t - q.time) * (p.x - q.x) / d);
      out.y = q.y + static_cast<int>(static_cast<int64_t>(t - q.time) * (p.y - q.y) / d);
      out.time = t;
      return true;
    }
  }
  return false;
}

void CPath::handle(float dt) {
  Component::handle(dt);
  if (!m_running || !m_component) return;
  if (m_elapsed == -1) m_elapsed = 0;
  m_elapsed += studiohost::timePerFrame();
  if (m_elapsed == 0) return;
  PathPoint p;
  if (!ExePoint(static_cast<int>(m_elapsed), p)) {
    if (m_points.empty()) {
      m_running = false;
      return;
    }
    p = m_points.back();
    m_running = false;
  }
  m_component->moveTo(p.x + m_component->getX() - m_lastX, p.y + m_component->getY() - m_lastY);
  m_lastX = p.x;
  m_lastY = p.y;
}

void CPath::CopyFrom(ZelObject* source) {
  CABase::CopyFrom(source);
  CPath* src = dynamic_cast<CPath*>(source);
  if (src && src != this) m_points = src->m_points;
}

// --- CParticleFile ---------------------------------------------------------------

CParticleFile::CParticleFile(CProject* project, int fileId) : m_project(project), m_fileId(fileId) {}

CParticleFile::~CParticleFile() { deleteTexture(); }

void CParticleFile::deleteTexture() {
  delete m_texture;
  m_texture = nullptr;
}

bool CParticleFile::InputStream(zel_ifstream& stream, int format) {
  PackIn in(stream);
  if (m_project && m_project->checkVersion(3, 1) && !readCommon(in)) return false;
  if (format == FORMAT_PAK) {
    ByteBuffer b;
    if (!in.array3(b, "particle file bytes")) return false;
    m_data.swap(b);
    if (m_texture) m_texture->releaseImage();
  }
  if (!in.str(m_fileName, "particle file name")) return false;
  if (!PackIn::safeName(m_fileName)) return in.fail("particle file name outside its folder");
  return true;
}

std::string CParticleFile::getImagePath() {
  std::string rel = (m_project ? m_project->GetResDir() : std::string("res")) + "/" + m_fileName;
  std::string flash = studiohost::flashResRoot() + rel;
  if (studiohost::fileExists(flash)) return flash;
  return studiohost::resRoot() + rel;
}

void CParticleFile::CreatImage() {
  if (m_texture && m_texture->textureId != 0) return;
  if (!m_fileName.empty()) {
    deleteTexture();
    m_texture = zelDecodeTexture(getImagePath().c_str());
    if (m_texture)
      setSize(static_cast<int>(m_texture->getWidth(0)), static_cast<int>(m_texture->getHeight(0)));
  } else if (!(m_texture && m_texture->hasPixels(0)) && !m_data.empty()) {
    deleteTexture();
    m_texture =
        zelDecodeTexture(reinterpret_cast<char const*>(m_data.data()),
                         static_cast<unsigned int>(m_data.size()), static_cast<ZAduzev::eImageType>(0));
    if (m_texture)
      setSize(static_cast<int>(m_texture->getWidth(0)), static_cast<int>(m_texture->getHeight(0)));
  }
  if (!m_texture) return;
  zelGenerateTexture(m_texture);
  if (m_releaseOnDecode) m_texture->releaseImage();
}

int CParticleFile::getTextureId() {
  if (!m_texture || m_texture->textureId == 0) CreatImage();
  return m_texture ? static_cast<int>(m_texture->textureId) : 0;
}

void CParticleFile::FreeFilePariticle() {
  if (m_texture && m_texture->textureId != 0) m_texture->deleteTexture();
}

}  // namespace zelframe
