// Response head of the engine's HTTP client: gathers bytes up to the blank
// line, parses status line and fields, and passes every later byte on.
#pragma once
#include <map>
#include <string>

namespace zelframe {

class CHttpHeadUnPackerObserver {
 public:
  virtual ~CHttpHeadUnPackerObserver() {}
  virtual void notifyContentData(char const* data, int length) = 0;
};

class CHttpHeadUnPacker {
 public:
  explicit CHttpHeadUnPacker(CHttpHeadUnPackerObserver& observer);
  virtual ~CHttpHeadUnPacker();

  void input(char const* data, int length);
  bool parseHttpHeadBuffer(char const* head, int length);

  std::string getStatusCode() const { return m_statusCode; }
  std::string const& getVersion() const { return m_version; }
  std::string const& getReason() const { return m_reason; }
  // Exact, case-sensitive name; null when absent.
  char const* getField(char const* name) const;
  // The "Content-Length" field read as atoi reads it; 0 when absent.
  int getContentLength() const;
  bool hasHeaderParsed() const { return m_parsed; }
  void clear();

 private:
  CHttpHeadUnPackerObserver& m_observer;
  std::string m_version;
  std::string m_statusCode;
  std::string m_reason;
  std::map<std::string, std::string> m_fields;
  std::string m_pending;
  bool m_parsed;
};

// atoi's reading of a decimal text (white space, sign, digits), without its
// undefined overflow: values beyond int saturate.
int zelParseDecimal(char const* text);

}  // namespace zelframe
