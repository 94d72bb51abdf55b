// The sessions file of AccountKeys: a first line naming the form, then one
// line per account, "UIN OPTION BODYKEY" with both keys in hex, so that no
// key byte can break a line. Written to a fresh file beside it (mode 0600)
// and renamed over it, so a reader never sees half a file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "server/SafeLoginService.h"

namespace zeltest {

namespace {

const char* const kSessionsForm = "zel_localserver sessions 1";
// Longer keys than the safe login hands out are no session of ours.
const size_t kMaxKeyBytes = 255;

std::string toHex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 0xF];
  }
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool fromHex(const std::string& text, std::string& out) {
  if (text.size() % 2 != 0 || text.size() / 2 > kMaxKeyBytes) return false;
  out.clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out += char((hi << 4) | lo);
  }
  return true;
}

bool fail(std::string* why, const std::string& text) {
  if (why) *why = text;
  return false;
}

}  // namespace

bool AccountKeys::keepIn(const std::string& path, std::string* why) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_path = path;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;  // none kept yet
    return fail(why, path + ": " + std::strerror(errno));
  }
  std::ifstream in(path, std::ios::binary);
  if (!S_ISREG(st.st_mode) || !in) return fail(why, path + " cannot be read");
  std::string line;
  if (!std::getline(in, line) || line != kSessionsForm) return fail(why, path + " is no sessions file");
  std::map<uint32_t, Keys> read;
  for (int number = 2; std::getline(in, line); ++number) {
    std::istringstream fields(line);
    unsigned long long uin = 0;
    std::string option, bodyKey, rest;
    Keys keys;
    if (!(fields >> uin >> option >> bodyKey) || (fields >> rest) || uin > 0xFFFFFFFFull ||
        !fromHex(option, keys.option) || !fromHex(bodyKey, keys.bodyKey))
      return fail(why, path + ": line " + std::to_string(number) + " is no session");
    read[uint32_t(uin)] = keys;
  }
  for (auto& k : read) m_keys[k.first] = k.second;
  return true;
}

size_t AccountKeys::size() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_keys.size();
}

bool AccountKeys::writeLocked() const {
  std::string text = std::string(kSessionsForm) + "\n";
  for (const auto& k : m_keys)
    text += std::to_string(k.first) + " " + toHex(k.second.option) + " " + toHex(k.second.bodyKey) + "\n";
  const std::string part = m_path + ".part";
  ::unlink(part.c_str());
  int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  bool ok = fd >= 0;
  size_t done = 0;
  while (ok && done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += size_t(n);
  }
  if (ok) ok = ::fsync(fd) == 0;
  if (fd >= 0 && ::close(fd) != 0) ok = false;
  if (ok) ok = ::rename(part.c_str(), m_path.c_str()) == 0;
  if (!ok) {
    std::fprintf(stderr, "zel_localserver: cannot keep the sessions in %s: %s\n", m_path.c_str(),
                 std::strerror(errno));
    ::unlink(part.c_str());
  }
  return ok;
}

}  // namespace zeltest
