// Combiners (an object with a stored action tree), paths (timed points a
// component moves along) and particle image files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/studio/CABase.h"
#include "base/util/ByteBuffer.h"

namespace ZAduzev {
class G_ABaseTexture;
}

namespace zelframe {

class CProject;
class ZCAction;

class CCombiner : public CABase {
 public:
  explicit CCombiner(CProject* project);
  ~CCombiner() override;

  void CopyFrom(ZelObject* source) override;
  void paint() override;
  bool InputStream(zel_ifstream& stream, int format) override;

  ZCAction* getZCAction();
  ZCAction* getBaseZCActionTree() { return m_tree; }
  void setBaseZCAction(ZCAction* tree);
  // The shown package object; the tree's child access by index stays
  // reachable beside it.
  Component* getComponent() { return m_component; }
  void setComponent(Component* c) { m_component = c; }
  using CABase::getComponent;
  using CABase::setComponent;
  signed char getComponentClassType() const { return m_classType; }
  void setComponentClassType(signed char t) { m_classType = t; }

 private:
  CProject* m_project;
  Component* m_component = nullptr;
  ZCAction* m_tree = nullptr;
  bool m_ownsTree = false;  // copies share their source's tree
  signed char m_classType = 4;
};

struct PathPoint {
  int x = 0;
  int y = 0;
  int time = 0;
  int extra = 0;
};

class CPath : public CABase {
 public:
  CPath();
  ~CPath() override;

  void CopyFrom(ZelObject* source) override;
  void handle(float dt) override;
  bool InputStream(zel_ifstream& stream, int format) override;
  virtual void startOnPath(bool run, Component* component);

  bool ExePoint(int t, PathPoint& out) const;
  std::vector<PathPoint> const& getPoints() const { return m_points; }
  bool isRunning() const { return m_running; }

 private:
  std::vector<PathPoint> m_points;
  bool m_running = false;
  int64_t m_elapsed = -1;
  int m_lastX = 0, m_lastY = 0;
  Component* m_component = nullptr;
};

class CParticleFile : public CABase {
 public:
  CParticleFile(CProject* project, int fileId);
  ~CParticleFile() override;

  bool InputStream(zel_ifstream& stream, int format) override;
  virtual int getTextureId();
  virtual void FreeFilePariticle();

  std::string getImagePath();
  void CreatImage();
  int GetFileID() const { return m_fileId; }
  std::string const& getFileName() const { return m_fileName; }
  ByteBuffer const& getFileData() const { return m_data; }

 private:
  void deleteTexture();

  CProject* m_project;
  ByteBuffer m_data;
  int m_fileId;
  ZAduzev::G_ABaseTexture* m_texture = nullptr;  // owned
  std::string m_fileName;
  bool m_releaseOnDecode = true;
};

}  // namespace zelframe
