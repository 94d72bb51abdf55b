// Byte blocks kept by key in memory (never written to disk): the system
// object's bundle, and the base of the process-wide text store.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zelframe {

class Bundle {
 public:
  struct Entry {
    std::vector<uint8_t> data;  // zero-filled, at least one byte
    int size() const { return static_cast<int>(data.size()); }
  };

  Bundle() = default;
  virtual ~Bundle() = default;
  Bundle(const Bundle&) = delete;
  Bundle& operator=(const Bundle&) = delete;

  // The entry's data (valid until the entry changes) and its size, or
  // fallback with size left unchanged.
  const void* getVoidForKey(const char* key, int& size, const void* fallback = nullptr) const;
  // The entry with a block of max(len, 1) bytes: a block of another size is
  // replaced by a zero-filled one. Null for an empty key.
  Entry* getElementForKey(const char* key, int len);
  void setVoidForKey(const char* key, const void* data, int len);
  void removeValueForKey(const char* key);

 private:
  // Keys are kept whole, whatever their length; empty keys are refused.
  std::map<std::string, Entry> m_entries;
};

}  // namespace zelframe
