// One editor package: loads every object eagerly at construction and owns
// them; the rest of the engine looks them up by type and index.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/studio/CABase.h"

namespace zelframe {

class SceneConfig;

// A fixed underlying type, so that a stray number held as an ActionType is
// still a defined value; numbers from packages are checked as integers
// before they become one (GetObjectOfType).
enum ActionType : int {
  ATYPE_TABLEDATA = 0,
  ATYPE_FILE = 1,
  ATYPE_CLIP = 2,
  ATYPE_FRAME = 3,
  ATYPE_ACTION = 4,
  ATYPE_SPRITE = 5,
  ATYPE_SCENE = 6,
  ATYPE_PATH = 7,
  ATYPE_PARTICLE = 8,
  ATYPE_COMBINER = 9,
  ATYPE_MAX_NUM = 10,
};

enum { FORMAT_PAKX = 0, FORMAT_PAK = 1 };

class CProject : public CABase {
 public:
  CProject(std::string const& path, unsigned int id);
  ~CProject() override;

  bool InputStream(zel_ifstream& stream, int format) override;

  CABase* GetObject(int id, ActionType type);
  // The same for a type number read from a package: null for a number that
  // names no type.
  CABase* GetObjectOfType(int id, int type);
  std::vector<CABase*>* GetObjectList(int type);
  int GetSize(int type);
  int addObject(ActionType type, CABase* object);
  int removeObject(ActionType type, CABase* object);
  int SearchActionID(int type, CABase* object);

  unsigned int GetID() const { return m_projectId; }
  std::string const& GetResFile() const { return m_path; }
  std::string GetResDir() const;
  SceneConfig* GetScenConfig() { return m_sceneConfig; }
  bool checkVersion(int major, int minor) const;
  int getMajorVersion() const { return m_major; }
  int getMinorVersion() const { return m_minor; }

  bool isKeepInMemoryInAppLifetime() const { return m_keep; }
  void setKeepInMemoryInAppLifetime(bool keep) { m_keep = keep; }

  // True when the last load attempt found a package and read it whole.
  bool isLoaded() const { return m_loaded; }
  // Bytes the package read last held after its last record (a warning is
  // logged for any: a record was misread, or the package is damaged).
  long getTrailingBytes() const { return m_trailingBytes; }

  // Counts the image files below `object` as used; those it decodes from
  // their own files are decoded side by side on a few threads first.
  static void InitFileRes(CABase* object);
  // The image paths, each once and sorted, that counting `object`'s files
  // as used would decode from their own image files.
  static std::vector<std::string> ImagePathsToDecode(CABase* object);
  // Threads the last InitFileRes decoded on (0: it decoded no file).
  static unsigned LastFileResDecodeThreads();
  static void FreeFileRes(CABase* object);
  // The project's own resources, as for any package object.
  using CABase::FreeFileRes;
  static void InitTextureRes(CABase* object);
  static void FreeTextureRes(CABase* object);
  static CABase* getBaseInstance(CABase* object, CProject* project);

  static void AddProject(CProject* project);
  static void RemoveProject(CProject* project);
  static std::vector<CProject*> m_gProjectList;

  // Variable-length integer; bytes missing at the end are skipped.
  static int decode(zel_ifstream& stream);

  bool LoadResPackageL(std::string const& root, std::string const& path);
  bool doLoadResPackageL(std::string const& root, std::string const& path);

  // Forgets the design size kept across loads (tests).
  static void resetPathFix();

 private:
  void ConstructL(std::string const& path, unsigned int id);
  void clearObjects();

  unsigned int m_projectId = 0;
  uint8_t m_major = 1;
  uint8_t m_minor = 0;
  uint8_t m_second0 = 1;
  uint8_t m_second1 = 0;
  std::string m_path;
  std::vector<CABase*> m_lists[ATYPE_MAX_NUM];
  SceneConfig* m_sceneConfig = nullptr;
  bool m_keep = false;
  bool m_loaded = false;
  long m_trailingBytes = 0;
};

}  // namespace zelframe
