// Scenes: stacks of layers (maps) drawn inside a view window. A map is a
// tile grid or a layout of placed copies of its chip set.
#pragma once
#include <cstdint>
#include <vector>

#include "ZEL_Framework/framework/studio/CABase.h"
#include "base/util/ByteBuffer.h"
#include "base/util/Geometry.h"

namespace zelframe {

class CProject;
class CSprite;
class TriggerActionListener;

class CMap : public CABase {
 public:
  CMap(CProject* project, int kind);
  CMap(CMap* source, CProject* project);
  ~CMap() override;

  void CopyFrom(ZelObject* source) override;
  void handle(float dt) override;
  void paint() override;
  bool InputStream(zel_ifstream& stream, int format) override;
  void HandleRes(bool free) override;
  void HandleTextureRes(bool free) override;
  void CollectImageFiles(std::vector<CResFile*>& out) override;

  void SetViewWindow(int x, int y, int w, int h);
  void SetSize(int columns, int rows, int tileWidth, int tileHeight);
  void SetSize();
  void SetMapType(unsigned char type) { m_mapType = type; }
  unsigned char GetMapType() const { return m_mapType; }
  opoint ToGraphicsPosition(int column, int row);
  opoint ToLogicPosition(int x, int y);
  orect GetViewRect(int x, int y, int w, int h);
  CABase* GetBaseActionLayoutCopyed(int chip);

  int GetKind() const { return m_kind; }
  bool IsTileGrid() const { return m_tileGrid; }
  std::vector<CABase*>& GetChipSet() { return m_chips; }
  // The layout's entries; copies of chips are made on the first call.
  std::vector<CABase*>& GetLayout() {
    makeLayout();
    return m_layout;
  }
  int GetRows() const { return m_rows; }
  int GetColumns() const { return m_cols; }
  int GetTileWidth() const { return m_tileW; }
  int GetTileHeight() const { return m_tileH; }
  int GetTile(int row, int col) const;
  // The layout owns entry i (copies), as opposed to borrowing a chip.
  bool ownsLayout() const { return m_ownsLayout; }
  void setOwnsLayout(bool own) { m_ownsLayout = own; }

 private:
  // A layout entry read but not made yet: which chip, where.
  struct PendingEntry {
    unsigned char chip;
    int16_t x, y;
  };
  void clearLayout();
  // Makes the pending entries' copies. A package holds every scene of its
  // screens and most are never shown: their copies cost nothing until one
  // is drawn, handled or asked for.
  void makeLayout();

  CProject* m_project;
  std::vector<CABase*> m_chips;
  std::vector<CABase*> m_layout;
  std::vector<PendingEntry> m_pending;
  bool m_ownsLayout = true;
  bool m_tileGrid = true;
  int16_t m_tileW = 0, m_tileH = 0, m_rows = 0, m_cols = 0, m_entryCount = 0;
  ByteBuffer m_tiles;
  unsigned char m_mapType = 0;
  int m_kind;
  int m_viewX = 0, m_viewY = 0, m_viewW = 0, m_viewH = 0;
};

class CScene : public CABase {
 public:
  explicit CScene(CProject* project);
  ~CScene() override;

  void CopyFrom(ZelObject* source) override;
  void handle(float dt) override;
  void paint() override;
  bool InputStream(zel_ifstream& stream, int format) override;
  void HandleRes(bool free) override;
  void HandleTextureRes(bool free) override;
  void CollectImageFiles(std::vector<CResFile*>& out) override;

  int GetLayerCount() const { return static_cast<int>(m_layers.size()); }
  CMap* GetLayoutMap(int i);
  void SetLayoutMap(int i, CMap* map);
  CABase* GetSprite(int id);
  void SetViewWindow(int x, int y, int w, int h);
  void SetViewWindow(orect r);
  orect GetViewWindow() const;
  void handleEvent(char, void*, TriggerActionListener*, int) {}
  CProject* getProject() const { return m_project; }

 private:
  void deleteLayers();

  CProject* m_project;
  std::vector<CMap*> m_layers;
  int m_viewX = 0, m_viewY = 0, m_viewW = 0, m_viewH = 0;
};

}  // namespace zelframe
