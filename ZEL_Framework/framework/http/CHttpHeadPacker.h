// Request head of the engine's HTTP client: request line plus header
// fields, kept sorted by name so the composed text is deterministic.
#pragma once
#include <map>
#include <string>

namespace zelframe {

class CHttpHeadPacker {
 public:
  CHttpHeadPacker();
  virtual ~CHttpHeadPacker();

  // Rebuilds the head text when a setter ran since the last build and
  // copies it into `out`; otherwise `out` gets the previous text.
  virtual int compose(std::string& out);

  void setRequestMethod(char const* method);
  void setRequestURI(std::string const& uri);
  void setField(char const* name, std::string value);
  void setContentLength(unsigned int length);
  // "bytes=first-last"; last 0 leaves the upper bound open.
  void setRange(unsigned int first, unsigned int last);

  int formatHttpHead(std::string& out);
  // Removes every field, the defaults too.
  void clear();

  std::string const& getRequestMethod() const { return m_method; }
  std::string const& getRequestURI() const { return m_uri; }
  std::map<std::string, std::string> const& getFields() const { return m_fields; }

 private:
  std::string m_head;
  std::string m_method;
  std::string m_uri;
  std::string m_version;
  std::map<std::string, std::string> m_fields;
  bool m_changed;
};

}  // namespace zelframe
