#include "ZEL_Framework/framework/studio/CProject.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <typeinfo>

#include "ZEL_Framework/framework/Texture/ProxyTexture.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CCombiner.h"
#include "ZEL_Framework/framework/studio/CResFile.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Framework/framework/studio/PackIn.h"
#include "ZEL_Framework/framework/studio/StudioHost.h"
#include "ZEL_Framework/framework/studio/ZCActionData.h"
#include "ZEL_Framework/framework/studio/layoutconfig/SceneConfig.h"
#include "base/util/zelLog.h"
#include "base/util/zel_ifstream.h"

namespace zelframe {

std::vector<CProject*> CProject::m_gProjectList;

namespace {
bool g_hasPathFixed = false;
int g_designW = 0;
int g_designH = 0;
// Text textures never need re-adding on this platform, so the list stays empty.
const bool kNeedAddList = false;

const ActionType kTablesNew[10] = {ATYPE_TABLEDATA, ATYPE_FILE,  ATYPE_CLIP, ATYPE_FRAME,    ATYPE_ACTION,
                                   ATYPE_SPRITE,    ATYPE_SCENE, ATYPE_PATH, ATYPE_PARTICLE, ATYPE_COMBINER};
const ActionType kTablesOld[10] = {ATYPE_FILE,  ATYPE_CLIP,      ATYPE_FRAME, ATYPE_ACTION,   ATYPE_SPRITE,
                                   ATYPE_SCENE, ATYPE_TABLEDATA, ATYPE_PATH,  ATYPE_PARTICLE, ATYPE_COMBINER};

bool contains(std::string const& s, char const* part) { return s.find(part) != std::string::npos; }

// The root manager's way to the listed projects' images, which lie above it.
void freeListedPackageResources() {
  for (CProject* p : CProject::m_gProjectList) {
    if (!p) continue;
    if (std::vector<CABase*>* files = p->GetObjectList(ATYPE_FILE)) {
      for (CABase* f : *files) CProject::FreeFileRes(f);
    }
  }
}
}  // namespace

CProject::CProject(std::string const& path, unsigned int id) {
  ConstructL(path, id);
  AddProject(this);
}

CProject::~CProject() {
  RemoveProject(this);
  clearObjects();
  delete m_sceneConfig;
}

void CProject::clearObjects() {
  for (auto& list : m_lists) {
    for (CABase*& o : list) {
      delete o;
      o = nullptr;
    }
    list.clear();
  }
}

void CProject::resetPathFix() {
  g_hasPathFixed = false;
  g_designW = g_designH = 0;
}

void CProject::ConstructL(std::string const& path, unsigned int id) {
  m_projectId = id;
  m_sceneConfig = new SceneConfig();
  // Combiner records hold action trees named by type codes.
  ZCActionData::install();
  if (!doLoadResPackageL(studiohost::flashResRoot(), path)) doLoadResPackageL(studiohost::resRoot(), path);
}

bool CProject::doLoadResPackageL(std::string const& root, std::string const& path) {
  int vw = studiohost::viewWidth(), vh = studiohost::viewHeight();
  int sw = studiohost::screenWidth(), sh = studiohost::screenHeight();
  std::string p1 = path;
  int dw = vw, dh = vh;
  if (vw != sw || vh != sh || g_hasPathFixed) {
    if (g_hasPathFixed) {
      dw = g_designW;
      dh = g_designH;
    } else {
      g_designW = dw = vw;
      g_designH = dh = vh;
      g_hasPathFixed = true;
    }
    std::string a = "ScreenSize." + std::to_string(dw) + "x" + std::to_string(dh);
    std::string b = a + "/ScreenSize." + std::to_string(sw) + "x" + std::to_string(sh);
    size_t at = path.find(a);
    if (at != std::string::npos) p1 = path.substr(0, at) + b + path.substr(at + a.size());
  }
  auto tryScreen = [&](std::string const& p) {
    if (!LoadResPackageL(root, p)) return false;
    if (studiohost::viewWidth() != sw || studiohost::viewHeight() != sh) studiohost::switchViewSize(sw, sh);
    return true;
  };
  auto tryDesign = [&](std::string const& p) {
    if (!LoadResPackageL(root, p)) return false;
    if (studiohost::viewWidth() != dw || studiohost::viewHeight() != dh) studiohost::switchViewSize(dw, dh);
    return true;
  };
  // Without a screen variant the first two attempts are the same file.
  if (tryScreen(p1)) return true;
  if (p1 != path && tryDesign(path)) return true;
  if (contains(p1, ".pakx")) {
    std::string p1s = p1.substr(0, p1.size() - 1);
    std::string ps = path.substr(0, path.size() - 1);
    if (tryScreen(p1s)) return true;
    if (ps != p1s && tryDesign(ps)) return true;
  }
  return false;
}

bool CProject::LoadResPackageL(std::string const& root, std::string const& path) {
  m_path = path;
  int format;
  if (contains(path, ".pakx"))
    format = FORMAT_PAKX;
  else if (contains(path, ".pak"))
    format = FORMAT_PAK;
  else
    return false;

  std::string full = root + path;
  zel_ifstream s(full.c_str());
  if (s.fail()) return false;
  s.seek(0, 2);
  long end = s.tell();
  s.seek(0, 0);
  PackEndScope scope(&s, end);
  PackIn in(s);
  int head = 0;
  unsigned char major = 1, minor = 0;
  bool ok =
      in.i32(head, "package header") && in.u8(major, "package version") && in.u8(minor, "package version");
  m_trailingBytes = 0;
  if (ok) {
    m_major = major;
    m_minor = minor;
    ok = InputStream(s, format);
  }
  if (ok) {
    m_trailingBytes = in.left();
    if (m_trailingBytes > 0)
      log("studio", "package %s has %ld bytes after its last record", full.c_str(), m_trailingBytes);
  }
  s.close();
  if (!ok) {
    // A broken package leaves nothing half-read behind; the next candidate
    // (the bundle's copy) gets its chance.
    log("studio", "package %s could not be read", full.c_str());
    clearObjects();
    m_sceneConfig->clear();
    m_major = 1;
    m_minor = 0;
    m_loaded = false;
    return false;
  }
  m_loaded = true;
  return true;
}

bool CProject::InputStream(zel_ifstream& stream, int format) {
  PackIn in(stream);
  if (checkVersion(3, 1) && !readCommon(in)) return false;
  short extLen = 0;
  unsigned char fps = 0, tables = 0;
  if (!in.u8(m_second0, "project record") || !in.u8(m_second1, "project record")) return false;
  if (!in.i16(extLen, "extension length")) return false;
  if (extLen < 0) return in.fail("negative extension length");
  if (!in.skip(extLen, "extension block")) return false;
  if (!in.u8(fps, "frames per second")) return false;
  // Key-frame times are measured in 1000 / fps ms: no unit, no animation.
  if (fps == 0) return in.fail("frames per second of 0");
  setFPS(fps);
  if (!in.u8(tables, "table count")) return false;
  bool newer = checkVersion(3, 3);
  for (int i = 0; i < tables; ++i) {
    short n = 0;
    if (!in.i16(n, "object count")) return false;
    if (n <= 0) continue;
    if (i >= ATYPE_MAX_NUM) return in.fail("objects in a table of no type");
    // Every record takes at least one byte.
    if (!in.need(n, "object count past the end")) return false;
    ActionType type = newer ? kTablesNew[i] : kTablesOld[i];
    for (int j = 0; j < n; ++j) {
      CABase* o = nullptr;
      switch (type) {
        case ATYPE_TABLEDATA: o = new CTableData(this); break;
        case ATYPE_FILE: o = new CResFile(this, j); break;
        case ATYPE_CLIP: o = new CClip(this); break;
        case ATYPE_FRAME: o = new CFrame(this); break;
        case ATYPE_ACTION: o = new CAction(this); break;
        case ATYPE_SPRITE: o = new CSprite(this); break;
        case ATYPE_SCENE:
          if (m_sceneConfig->GetLayoutConfigCount() == 0) m_sceneConfig->LoadFromDataTable(this);
          o = new CScene(this);
          break;
        case ATYPE_PATH: o = new CPath(); break;
        case ATYPE_PARTICLE: o = new CParticleFile(this, j); break;
        case ATYPE_COMBINER: o = new CCombiner(this); break;
        default: break;
      }
      if (!o) return false;
      o->SetGID(j);
      o->SetID(j);
      bool read = o->InputStream(stream, format);
      m_lists[type].push_back(o);
      if (!read) return false;
    }
  }
  return true;
}

CABase* CProject::GetObject(int id, ActionType type) { return GetObjectOfType(id, static_cast<int>(type)); }

CABase* CProject::GetObjectOfType(int id, int type) {
  if (type < 0 || type >= ATYPE_MAX_NUM) return nullptr;
  std::vector<CABase*>& l = m_lists[type];
  if (id < 0 || id >= static_cast<int>(l.size())) return nullptr;
  return l[id];
}

std::vector<CABase*>* CProject::GetObjectList(int type) {
  if (type < 0 || type >= ATYPE_MAX_NUM) return nullptr;
  return &m_lists[type];
}

int CProject::GetSize(int type) {
  if (type < 0 || type >= ATYPE_MAX_NUM) return 0;
  return static_cast<int>(m_lists[type].size());
}

int CProject::addObject(ActionType type, CABase* object) {
  if (type < 0 || type >= ATYPE_MAX_NUM) return 0;
  m_lists[type].push_back(object);
  return 1;
}

int CProject::removeObject(ActionType type, CABase* object) {
  if (type < 0 || type >= ATYPE_MAX_NUM) return 0;
  std::vector<CABase*>& l = m_lists[type];
  for (size_t i = 0; i < l.size(); ++i) {
    if (l[i] == object) {
      l.erase(l.begin() + static_cast<long>(i));
      return 1;
    }
  }
  return 0;
}

int CProject::SearchActionID(int type, CABase* object) {
  if (type < 0 || type >= ATYPE_MAX_NUM) return -1;
  std::vector<CABase*>& l = m_lists[type];
  for (size_t i = l.size(); i-- > 0;)
    if (l[i] == object) return static_cast<int>(i);
  l.push_back(object);
  return static_cast<int>(l.size());
}

std::string CProject::GetResDir() const {
  size_t slash = m_path.rfind('/');
  if (slash == std::string::npos) return m_path + "/res";
  return m_path.substr(0, slash) + "/res";
}

bool CProject::checkVersion(int major, int minor) const {
  return m_major > major || (m_major == major && m_minor >= minor);
}

namespace {

// Image files are decoded on at most this many threads at once, the
// caller's among them.
constexpr unsigned kMostDecodeThreads = 4;
std::atomic<unsigned> g_lastDecodeThreads{0};

unsigned decodeThreadsAllowed() {
  cpu_set_t set;
  CPU_ZERO(&set);
  const int cpus = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
  return std::max(1u, std::min(kMostDecodeThreads, static_cast<unsigned>(cpus)));
}

// The image files counting `o`'s files as used would decode (each once),
// decoded side by side into the texture cache, where counting them finds
// them; retained once each for the caller.
std::vector<ProxyTexture*> predecodeImageFiles(CABase* o) {
  std::vector<std::string> paths = CProject::ImagePathsToDecode(o);
  // Pictures the cache holds decoded need no thread.
  paths.erase(std::remove_if(paths.begin(), paths.end(),
                             [](const std::string& path) {
                               // Under the cache's lock: no last release frees it meanwhile.
                               std::lock_guard<CThreadSync> guard(resfileTextureManager.lock());
                               ProxyTexture* cached = resfileTextureManager.getTextureFromCache(path.c_str());
                               return cached && cached->getImageData() != nullptr;
                             }),
              paths.end());
  std::vector<ProxyTexture*> decoded(paths.size(), nullptr);
  g_lastDecodeThreads = paths.empty() ? 0 : 1;
  if (paths.size() < 2) return {};  // one file: counting decodes it as fast
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next++) < paths.size();)
      decoded[i] = ProxyTexture::decodeProxyTexture(paths[i].c_str());
  };
  std::vector<std::thread> helpers;
  const size_t wanted = std::min<size_t>(decodeThreadsAllowed() - 1, paths.size() - 1);
  for (size_t i = 0; i < wanted; ++i) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer threads: the rest is decoded here
    }
  }
  work();
  for (std::thread& t : helpers) t.join();
  g_lastDecodeThreads = static_cast<unsigned>(helpers.size() + 1);
  return decoded;
}

}  // namespace

unsigned CProject::LastFileResDecodeThreads() { return g_lastDecodeThreads; }

std::vector<std::string> CProject::ImagePathsToDecode(CABase* o) {
  std::vector<CResFile*> files;
  o->CollectImageFiles(files);
  std::vector<std::string> paths;
  for (CResFile* f : files)
    if (f->getUsedTime() == 0 && !f->getProxyTexture() && !f->getFileName().empty())
      paths.push_back(f->getImagePath());
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  return paths;
}

void CProject::InitFileRes(CABase* o) {
  if (!o) return;
  const std::vector<ProxyTexture*> decoded = predecodeImageFiles(o);
  o->HandleRes(false);
  for (ProxyTexture* t : decoded)
    if (t) t->release();
}
void CProject::FreeFileRes(CABase* o) {
  if (o) o->HandleRes(true);
}
void CProject::InitTextureRes(CABase* o) {
  if (o) o->HandleTextureRes(false);
}
void CProject::FreeTextureRes(CABase* o) {
  if (o) o->HandleTextureRes(true);
}

CABase* CProject::getBaseInstance(CABase* object, CProject* project) {
  if (!object) return nullptr;
  if (typeid(*object) == typeid(CClip)) return new CClip(project);
  if (typeid(*object) == typeid(CSprite)) return new CSprite(project);
  if (typeid(*object) == typeid(CABase)) return new CABase();
  return nullptr;
}

void CProject::AddProject(CProject* p) {
  SystemManager::hooks().freePackageResources = &freeListedPackageResources;
  if (kNeedAddList) m_gProjectList.push_back(p);
}

void CProject::RemoveProject(CProject* p) {
  if (!kNeedAddList) return;
  for (size_t i = m_gProjectList.size(); i-- > 0;)
    if (m_gProjectList[i] == p) m_gProjectList.erase(m_gProjectList.begin() + static_cast<long>(i));
}

int CProject::decode(zel_ifstream& s) {
  unsigned char b0 = 0;
  if (s.read(reinterpret_cast<char*>(&b0), 1) != 1) return 0;
  PackVarint n(b0);
  for (int i = 0; i < n.follow; ++i) {
    unsigned char b = 0;
    if (s.read(reinterpret_cast<char*>(&b), 1) != 1) continue;
    n.add(b);
  }
  return n.value();
}

}  // namespace zelframe
