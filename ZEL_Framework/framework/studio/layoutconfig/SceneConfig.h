// What each kind of scene layer holds in its chip records, read from the
// package's "SceneConfig" table or, without one, the four standard kinds.
#pragma once
#include <string>
#include <vector>

namespace zelframe {

class CABase;
class CProject;
class zel_ifstream;

class LayoutConfig {
 public:
  LayoutConfig(std::string const& title, std::string const& enName, int kind)
      : m_title(title), m_enName(enName), m_kind(kind) {}
  virtual ~LayoutConfig() = default;
  // Reads one chip record; `ok` turns false on malformed bytes.
  virtual CABase* InputIdentify(CProject* project, zel_ifstream& stream, int version, int kind, bool& ok);

  std::string const& getTitle() const { return m_title; }
  std::string const& getEnName() const { return m_enName; }
  int getKind() const { return m_kind; }

 protected:
  std::string m_title;
  std::string m_enName;
  int m_kind;
};

class LayoutMapConfig : public LayoutConfig {
 public:
  LayoutMapConfig(std::string const& t = "", std::string const& e = "") : LayoutConfig(t, e, 0) {}
  CABase* InputIdentify(CProject* project, zel_ifstream& stream, int version, int kind, bool& ok) override;
};

class LayoutSpriteConfig : public LayoutConfig {
 public:
  LayoutSpriteConfig(std::string const& t = "", std::string const& e = "") : LayoutConfig(t, e, 1) {}
  CABase* InputIdentify(CProject* project, zel_ifstream& stream, int version, int kind, bool& ok) override;
};

class LayoutEventConfig : public LayoutConfig {
 public:
  LayoutEventConfig() : LayoutConfig("", "", 2) {}
};

class LayoutSkyConfig : public LayoutConfig {
 public:
  LayoutSkyConfig() : LayoutConfig("", "", 3) {}
  CABase* InputIdentify(CProject* project, zel_ifstream& stream, int version, int kind, bool& ok) override;
};

class SceneConfig {
 public:
  SceneConfig();
  ~SceneConfig();

  void LoadFromDataTable(CProject* project);
  LayoutConfig* GetLayoutConfig(int i);
  int GetLayoutConfigCount() const { return static_cast<int>(m_configs.size()); }
  // Reads one chip record with configuration `kind` (by position). A kind
  // with no configuration cannot be read: `ok` turns false.
  CABase* InputIdentify(CProject* project, zel_ifstream& stream, int version, int kind, bool& ok);
  void clear();

 private:
  std::string m_tableName = "SceneConfig";
  std::string m_layoutColumn = "LayoutConfig";
  std::string m_enNameColumn = "enName";
  std::string m_titleColumn = "titleName";
  std::vector<LayoutConfig*> m_configs;
};

}  // namespace zelframe
