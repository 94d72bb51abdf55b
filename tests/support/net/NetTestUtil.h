// Small helpers for network tests: a temp folder, bounded waits, files.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zeltest {

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(TempDir const&) = delete;
  TempDir& operator=(TempDir const&) = delete;
  std::string const& path() const { return m_path; }
  std::string file(std::string const& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

// Polls `condition` until it holds or `timeoutMs` of real time passed.
bool waitFor(std::function<bool()> const& condition, int timeoutMs = 5000);

// Deterministic bytes, different for different seeds.
std::vector<uint8_t> patternBytes(size_t size, uint32_t seed = 1);

bool writeFileBytes(std::string const& path, std::vector<uint8_t> const& bytes);
bool readFileBytes(std::string const& path, std::vector<uint8_t>& bytes);
bool fileExists(std::string const& path);

// Loopback address 127.0.0.1 in host byte order.
constexpr uint32_t kLoopback = 0x7F000001u;

// A loopback port that nothing listens on (bound once and released).
uint16_t unusedLoopbackPort();

// A socket listening on a free loopback port, its number put in port; -1
// when no socket could be made.
int listenOnLoopback(int backlog, uint16_t& port);
// The same on port `wanted` (0: any free one).
int listenOnLoopbackAt(int backlog, uint16_t wanted, uint16_t& port);

// A blocking socket connected to 127.0.0.1:port; -1 when refused.
int connectToLoopback(uint16_t port);
// One request on a fresh connection to 127.0.0.1:port; the whole reply as
// it came until the peer closed (empty when refused).
std::string exchangeOnLoopback(uint16_t port, const std::string& request);

}  // namespace zeltest

namespace zeltest {

// While alive, host names resolve from this table only (no look-up leaves
// the machine); names not in it fail.
class ScopedResolver {
 public:
  ScopedResolver();
  ~ScopedResolver();
  ScopedResolver(ScopedResolver const&) = delete;
  ScopedResolver& operator=(ScopedResolver const&) = delete;
  void add(std::string const& name, uint32_t address);
  // Names asked for so far, in order.
  std::vector<std::string> asked() const;
};

}  // namespace zeltest
