#include "compat/foundation/NSKeyedArchiver.h"

#include <plist/plist.h>

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <set>

namespace fnd {

namespace {

const char* const kArchiverName = "NSKeyedArchiver";
constexpr uint64_t kArchiveVersion = 100000;
constexpr int kMaxDepth = 64;
// Entries shared by many parents are decoded once per reference; this
// bounds the work a small hostile archive can ask for.
constexpr size_t kMaxVisits = size_t(1) << 18;

struct PlistFree {
  void operator()(void* p) const { plist_free(static_cast<plist_t>(p)); }
};
using Node = std::unique_ptr<void, PlistFree>;

// Class-name mappings shared by every archiver or unarchiver.
std::mutex g_namesLock;
std::map<std::string, std::string>& archiveNames() {  // class -> coded name
  static std::map<std::string, std::string> m;
  return m;
}
std::map<std::string, std::string>& unarchiveNames() {  // coded name -> class
  static std::map<std::string, std::string> m;
  return m;
}
std::map<std::string, NSKeyedUnarchiver::Factory>& factories() {
  static std::map<std::string, NSKeyedUnarchiver::Factory> m;
  return m;
}

std::string mapped(const std::map<std::string, std::string>& own,
                   const std::map<std::string, std::string>& shared, const std::string& name) {
  auto found = own.find(name);
  if (found != own.end()) return found->second;
  std::lock_guard<std::mutex> lock(g_namesLock);
  auto s = shared.find(name);
  return s != shared.end() ? s->second : name;
}

std::string stringOf(plist_t node) {
  if (!node || plist_get_node_type(node) != PLIST_STRING) return std::string();
  uint64_t n = 0;
  const char* s = plist_get_string_ptr(node, &n);
  return s ? std::string(s, n) : std::string();
}

// A reference: a UID, or in XML the dictionary {"CF$UID": n} that stands
// for one.
bool uidOf(plist_t node, uint64_t& uid) {
  if (!node) return false;
  if (plist_get_node_type(node) == PLIST_UID) {
    plist_get_uid_val(node, &uid);
    return true;
  }
  if (plist_get_node_type(node) != PLIST_DICT || plist_dict_get_size(node) != 1) return false;
  plist_t n = plist_dict_get_item(node, "CF$UID");
  if (!n || plist_get_node_type(n) != PLIST_UINT) return false;
  plist_get_uint_val(n, &uid);
  return true;
}

}  // namespace

// ---------------------------------------------------------------- archiving

struct NSKeyedArchiver::Impl {
  std::vector<plist_t> objects;  // owned until finished
  std::map<std::string, uint64_t> strings;
  std::map<std::string, uint64_t> classes;
  std::map<const NSCoding*, uint64_t> encoded;
  std::map<std::string, std::string> names;
  plist_t top = plist_new_dict();
  plist_t current = nullptr;  // the object dictionary being filled
  bool failed = false;
  bool finished = false;
  int depth = 0;

  Impl() { objects.push_back(plist_new_string("$null")); }
  ~Impl() {
    for (plist_t o : objects) plist_free(o);
    plist_free(top);
    if (current && current != top) plist_free(current);
  }

  plist_t container() { return current ? current : top; }

  void set(const std::string& key, plist_t node) {
    if (finished) {
      plist_free(node);
      failed = true;
      return;
    }
    plist_dict_set_item(container(), key.c_str(), node);
  }

  uint64_t add(plist_t node) {
    objects.push_back(node);
    return objects.size() - 1;
  }

  uint64_t classRef(const std::string& name, const std::vector<std::string>& above) {
    auto found = classes.find(name);
    if (found != classes.end()) return found->second;
    plist_t record = plist_new_dict();
    plist_t list = plist_new_array();
    plist_array_append_item(list, plist_new_string(name.c_str()));
    for (const std::string& a : above) plist_array_append_item(list, plist_new_string(a.c_str()));
    plist_dict_set_item(record, "$classes", list);
    plist_dict_set_item(record, "$classname", plist_new_string(name.c_str()));
    uint64_t uid = add(record);
    classes[name] = uid;
    return uid;
  }

  uint64_t valueRef(const Value& v) {
    if (failed) return 0;
    if (++depth > kMaxDepth) {
      failed = true;
      --depth;
      return 0;
    }
    uint64_t uid = 0;
    switch (v.kind()) {
      case Value::Kind::Null:
      case Value::Kind::Object: break;
      case Value::Kind::String: {
        auto found = strings.find(v.str());
        if (found != strings.end()) {
          uid = found->second;
        } else if (!isPropertyListText(v.str())) {
          failed = true;
        } else {
          uid = add(plist_new_string(v.str().c_str()));
          strings[v.str()] = uid;
        }
        break;
      }
      case Value::Kind::Bool:
      case Value::Kind::Number:
      case Value::Kind::Data: uid = add(plistFromValue(v)); break;
      case Value::Kind::Date: {
        plist_t d = plist_new_dict();
        plist_dict_set_item(d, "NS.time", plist_new_real(v.timeIntervalSince1970() - kReferenceDate1970));
        plist_dict_set_item(d, "$class", plist_new_uid(classRef("NSDate", {"NSObject"})));
        uid = add(d);
        break;
      }
      case Value::Kind::List: {
        uid = add(nullptr);  // the slot is taken before the elements
        plist_t list = plist_new_array();
        for (const Value& e : v.arr()) plist_array_append_item(list, plist_new_uid(valueRef(e)));
        plist_t d = plist_new_dict();
        plist_dict_set_item(d, "NS.objects", list);
        plist_dict_set_item(d, "$class", plist_new_uid(classRef("NSArray", {"NSObject"})));
        objects[uid] = d;
        break;
      }
      case Value::Kind::Map: {
        uid = add(nullptr);
        plist_t keys = plist_new_array();
        plist_t values = plist_new_array();
        for (const auto& e : v.dict()) {
          if (e.first.isNull()) failed = true;
          plist_array_append_item(keys, plist_new_uid(valueRef(e.first)));
          plist_array_append_item(values, plist_new_uid(valueRef(e.second)));
        }
        plist_t d = plist_new_dict();
        plist_dict_set_item(d, "NS.keys", keys);
        plist_dict_set_item(d, "NS.objects", values);
        plist_dict_set_item(d, "$class", plist_new_uid(classRef("NSDictionary", {"NSObject"})));
        objects[uid] = d;
        break;
      }
    }
    --depth;
    return uid;
  }

  uint64_t objectRef(NSKeyedArchiver& self, const NSCoding* o) {
    if (!o || failed) return 0;
    auto found = encoded.find(o);
    if (found != encoded.end()) return found->second;
    if (++depth > kMaxDepth) {
      failed = true;
      --depth;
      return 0;
    }
    uint64_t uid = add(nullptr);
    encoded[o] = uid;
    plist_t saved = current;
    current = plist_new_dict();
    o->encodeWithCoder(self);
    std::string name = mapped(names, archiveNames(), o->className());
    plist_dict_set_item(current, "$class", plist_new_uid(classRef(name, o->superclassNames())));
    objects[uid] = current;
    current = saved;
    --depth;
    return uid;
  }
};

NSKeyedArchiver::NSKeyedArchiver() : m(new Impl) {}
NSKeyedArchiver::~NSKeyedArchiver() = default;

void NSKeyedArchiver::setClassNameForClass(const std::string& codedName, const std::string& className) {
  std::lock_guard<std::mutex> lock(g_namesLock);
  archiveNames()[className] = codedName;
}

void NSKeyedArchiver::setClassName(const std::string& codedName, const std::string& className) {
  m->names[className] = codedName;
}

void NSKeyedArchiver::encodeObject(const Value& value, const std::string& key) {
  m->set(key, plist_new_uid(m->valueRef(value)));
}

void NSKeyedArchiver::encodeObject(const NSCoding* object, const std::string& key) {
  m->set(key, plist_new_uid(m->objectRef(*this, object)));
}

void NSKeyedArchiver::encodeInt64(int64_t value, const std::string& key) {
  m->set(key, plist_new_uint(static_cast<uint64_t>(value)));
}

void NSKeyedArchiver::encodeBool(bool value, const std::string& key) {
  m->set(key, plist_new_bool(value ? 1 : 0));
}
void NSKeyedArchiver::encodeDouble(double value, const std::string& key) {
  m->set(key, plist_new_real(value));
}

void NSKeyedArchiver::encodeBytes(const void* bytes, size_t length, const std::string& key) {
  m->set(key, plist_new_data(static_cast<const char*>(bytes), length));
}

void NSKeyedArchiver::encodeURL(const std::string& url, const std::string& key) {
  uint64_t uid = m->add(nullptr);
  plist_t d = plist_new_dict();
  plist_dict_set_item(d, "NS.base", plist_new_uid(0));
  plist_dict_set_item(d, "NS.relative", plist_new_uid(m->valueRef(Value(url))));
  plist_dict_set_item(d, "$class", plist_new_uid(m->classRef("NSURL", {"NSObject"})));
  m->objects[uid] = d;
  m->set(key, plist_new_uid(uid));
}

std::optional<Bytes> NSKeyedArchiver::finishEncoding() {
  if (m->finished || m->failed) return std::nullopt;
  m->finished = true;
  Node root(plist_new_dict());
  plist_dict_set_item(root.get(), "$version", plist_new_uint(kArchiveVersion));
  plist_dict_set_item(root.get(), "$archiver", plist_new_string(kArchiverName));
  plist_dict_set_item(root.get(), "$top", m->top);
  m->top = plist_new_dict();
  plist_t list = plist_new_array();
  for (plist_t o : m->objects) plist_array_append_item(list, o);
  m->objects.clear();
  plist_dict_set_item(root.get(), "$objects", list);
  return dataFromPlist(root.get(), m_format);
}

std::optional<Bytes> NSKeyedArchiver::archivedDataWithRootObject(const Value& root) {
  NSKeyedArchiver a;
  a.encodeObject(root, "root");
  return a.finishEncoding();
}

std::optional<Bytes> NSKeyedArchiver::archivedDataWithRootObject(const NSCoding& root) {
  NSKeyedArchiver a;
  a.encodeObject(&root, "root");
  return a.finishEncoding();
}

// -------------------------------------------------------------- unarchiving

struct NSKeyedUnarchiver::Impl {
  Node root;
  plist_t objects = nullptr;
  plist_t current = nullptr;
  std::string error;
  std::set<uint64_t> inProgress;
  std::map<std::string, std::string> names;
  int depth = 0;
  size_t visits = 0;

  void fail(const std::string& why) {
    if (error.empty()) error = why;
  }

  Decoded decodeRef(NSKeyedUnarchiver& self, uint64_t uid) {
    if (!error.empty() || uid == 0) return Decoded();
    if (uid >= plist_array_get_size(objects)) {
      fail("reference outside the archive");
      return Decoded();
    }
    if (++visits > kMaxVisits) {
      fail("the archive is too large");
      return Decoded();
    }
    if (inProgress.count(uid) || depth >= kMaxDepth) {
      fail("the archive refers to itself or nests too deeply");
      return Decoded();
    }
    plist_t node = plist_array_get_item(objects, static_cast<uint32_t>(uid));
    uint64_t alias = 0;
    if (plist_get_node_type(node) != PLIST_DICT || uidOf(node, alias)) {
      Decoded d;
      auto v = valueFromPlist(node);
      if (!v)
        fail("an entry of the archive is not a value");
      else
        d.value = std::move(*v);
      return d;
    }
    uint64_t classUid = 0;
    if (!uidOf(plist_dict_get_item(node, "$class"), classUid) || classUid >= plist_array_get_size(objects)) {
      fail("an object of the archive has no class");
      return Decoded();
    }
    plist_t record = plist_array_get_item(objects, static_cast<uint32_t>(classUid));
    std::string coded = plist_get_node_type(record) == PLIST_DICT
                            ? stringOf(plist_dict_get_item(record, "$classname"))
                            : std::string();
    if (coded.empty()) {
      fail("an object of the archive has no class name");
      return Decoded();
    }
    inProgress.insert(uid);
    ++depth;
    plist_t saved = current;
    current = node;
    Decoded d = decodeClass(self, coded);
    current = saved;
    --depth;
    inProgress.erase(uid);
    if (!error.empty()) return Decoded();
    d.className = coded;
    return d;
  }

  Decoded decodeClass(NSKeyedUnarchiver& self, const std::string& coded) {
    std::string cls = mapped(names, unarchiveNames(), coded);
    Factory factory;
    {
      std::lock_guard<std::mutex> lock(g_namesLock);
      auto f = factories().find(cls);
      if (f != factories().end()) factory = f->second;
    }
    Decoded d;
    if (factory) {
      d.object = factory(self);
      if (!d.object) fail("the class " + cls + " refused its object");
      return d;
    }
    if (cls == "NSString" || cls == "NSMutableString") {
      d.value = Value(stringOf(plist_dict_get_item(current, "NS.string")));
    } else if (cls == "NSData" || cls == "NSMutableData") {
      d.value = self.decodeValueForKey("NS.bytes");
      if (!d.value.isData()) d.value = Value::data(Bytes());
    } else if (cls == "NSDate") {
      // A time that is not a finite number names no date (NaN is not even
      // equal to itself), as property lists refuse it too.
      double since2001 = self.decodeDoubleForKey("NS.time");
      if (std::isfinite(since2001))
        d.value = Value::date(since2001 + kReferenceDate1970);
      else
        fail("a date whose time is not a finite number");
    } else if (cls == "NSArray" || cls == "NSMutableArray" || cls == "NSSet" || cls == "NSMutableSet" ||
               cls == "NSOrderedSet" || cls == "NSMutableOrderedSet") {
      d.value = Value(list(self, "NS.objects"));
    } else if (cls == "NSDictionary" || cls == "NSMutableDictionary") {
      Array keys = list(self, "NS.keys");
      Array values = list(self, "NS.objects");
      if (keys.size() != values.size()) fail("a dictionary's keys and objects differ in number");
      Dictionary dict;
      for (size_t i = 0; i < keys.size() && i < values.size(); ++i) dict.setObject(values[i], keys[i]);
      d.value = Value(std::move(dict));
    } else if (cls == "NSURL") {
      std::string base = self.decodeObjectForKey("NS.base").value.stringValue();
      d.value = Value(base + self.decodeObjectForKey("NS.relative").value.stringValue());
    } else if (cls == "NSNull") {
      // nil as an object
    } else {
      fail("no class to make " + cls);
    }
    return d;
  }

  // The plain values of a list of references; objects of other classes
  // cannot sit in a plain value.
  Array list(NSKeyedUnarchiver& self, const char* key) {
    Array out;
    plist_t node = plist_dict_get_item(current, key);
    if (!node) return out;
    if (plist_get_node_type(node) != PLIST_ARRAY) {
      fail(std::string("the entry ") + key + " is not a list");
      return out;
    }
    uint32_t n = plist_array_get_size(node);
    for (uint32_t i = 0; i < n && error.empty(); ++i) {
      uint64_t uid = 0;
      if (!uidOf(plist_array_get_item(node, i), uid)) {
        fail("a list of the archive holds something other than references");
        break;
      }
      Decoded e = decodeRef(self, uid);
      if (e.object) fail("an object of class " + e.className + " inside a plain list");
      out.push_back(std::move(e.value));
    }
    return out;
  }
};

NSKeyedUnarchiver::NSKeyedUnarchiver(const Bytes& data) : m(new Impl) {
  plist_t root = plistFromData(data);
  m->root.reset(root);
  if (!root || plist_get_node_type(root) != PLIST_DICT) {
    m->fail("not a property list");
    return;
  }
  m->objects = plist_dict_get_item(root, "$objects");
  m->current = plist_dict_get_item(root, "$top");
  if (stringOf(plist_dict_get_item(root, "$archiver")) != kArchiverName || !m->objects ||
      plist_get_node_type(m->objects) != PLIST_ARRAY || !m->current ||
      plist_get_node_type(m->current) != PLIST_DICT) {
    m->fail("not a keyed archive");
  }
}

NSKeyedUnarchiver::~NSKeyedUnarchiver() = default;

bool NSKeyedUnarchiver::ok() const { return m->error.empty(); }
const std::string& NSKeyedUnarchiver::error() const { return m->error; }
void NSKeyedUnarchiver::failWithError(const std::string& reason) { m->fail(reason); }
void NSKeyedUnarchiver::setClass(const std::string& className, const std::string& codedName) {
  m->names[codedName] = className;
}

void NSKeyedUnarchiver::registerClass(const std::string& className, Factory factory) {
  std::lock_guard<std::mutex> lock(g_namesLock);
  factories()[className] = std::move(factory);
}

void NSKeyedUnarchiver::setClassForClassName(const std::string& className, const std::string& codedName) {
  std::lock_guard<std::mutex> lock(g_namesLock);
  unarchiveNames()[codedName] = className;
}

Decoded NSKeyedUnarchiver::unarchiveObjectWithData(const Bytes& data, std::string* error) {
  NSKeyedUnarchiver u(data);
  Decoded d = u.decodeObjectForKey("root");
  if (!u.ok()) d = Decoded();
  if (error) *error = u.error();
  return d;
}

bool NSKeyedUnarchiver::containsValueForKey(const std::string& key) const {
  return m->current && plist_get_node_type(m->current) == PLIST_DICT &&
         plist_dict_get_item(m->current, key.c_str()) != nullptr;
}

Decoded NSKeyedUnarchiver::decodeObjectForKey(const std::string& key) {
  if (!ok() || !containsValueForKey(key)) return Decoded();
  plist_t node = plist_dict_get_item(m->current, key.c_str());
  uint64_t uid = 0;
  if (uidOf(node, uid)) return m->decodeRef(*this, uid);
  Decoded d;
  if (auto v = valueFromPlist(node)) d.value = std::move(*v);
  return d;
}

int64_t NSKeyedUnarchiver::decodeInt64ForKey(const std::string& key) {
  if (!ok() || !containsValueForKey(key)) return 0;
  plist_t node = plist_dict_get_item(m->current, key.c_str());
  switch (plist_get_node_type(node)) {
    case PLIST_UINT: {
      uint64_t u = 0;
      plist_get_uint_val(node, &u);
      return static_cast<int64_t>(u);
    }
    case PLIST_REAL: {
      double d = 0;
      plist_get_real_val(node, &d);
      return d >= -9.2e18 && d <= 9.2e18 ? static_cast<int64_t>(d) : 0;
    }
    case PLIST_BOOLEAN: {
      uint8_t b = 0;
      plist_get_bool_val(node, &b);
      return b ? 1 : 0;
    }
    default: return 0;
  }
}

bool NSKeyedUnarchiver::decodeBoolForKey(const std::string& key) { return decodeInt64ForKey(key) != 0; }

double NSKeyedUnarchiver::decodeDoubleForKey(const std::string& key) {
  if (!ok() || !containsValueForKey(key)) return 0;
  plist_t node = plist_dict_get_item(m->current, key.c_str());
  if (plist_get_node_type(node) == PLIST_REAL) {
    double d = 0;
    plist_get_real_val(node, &d);
    return d;
  }
  return static_cast<double>(decodeInt64ForKey(key));
}

Bytes NSKeyedUnarchiver::decodeBytesForKey(const std::string& key) {
  if (!ok() || !containsValueForKey(key)) return Bytes();
  plist_t node = plist_dict_get_item(m->current, key.c_str());
  if (plist_get_node_type(node) != PLIST_DATA) return Bytes();
  uint64_t n = 0;
  const char* p = plist_get_data_ptr(node, &n);
  return p ? Bytes(reinterpret_cast<const uint8_t*>(p), reinterpret_cast<const uint8_t*>(p) + n) : Bytes();
}

}  // namespace fnd
