#include "tools/demores/Description.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <unistd.h>

#include "client/Scene/DBSearcher/ClientDataTable.h"
#include "support/table/TableWriter.h"
#include "tools/demores/WyzJson.h"

namespace fs = std::filesystem;

namespace demores {

using zeltest::Bytes;

namespace {

// The layers every scene has: its items, its sprites, its (empty) events.
const int kItemLayer = 0, kSpriteLayer = 1;
const int kSceneLayers = 3;
// Sprite chips and the table cells naming sprites hold 16-bit indices.
const int kMaxObjectIndex = 32767;
// A clip's place in its image and its size, as its record holds them.
const int kMaxClipOffset = 0xFFF, kMaxClipSize = 0x7FF;
// Layout entries name their chip in one byte.
const int kMaxItemId = 254;

const Json::Value& member(const Json::Value& v, const char* key) {
  static const Json::Value null;
  return v.isObject() && v.isMember(key) ? v[key] : null;
}

int num(const Json::Value& v, const char* key, const std::string& where, int def = 0, bool required = false) {
  const Json::Value& x = member(v, key);
  if (x.isNull()) {
    if (required) throw Error{where + ": \"" + key + "\" is missing"};
    return def;
  }
  if (!x.isIntegral()) throw Error{where + ": \"" + key + "\" must be a whole number"};
  return x.asInt();
}

std::string text(const Json::Value& v, const char* key, const std::string& where, bool required = true) {
  const Json::Value& x = member(v, key);
  if (x.isNull() && !required) return std::string();
  if (!x.isString()) throw Error{where + ": \"" + key + "\" must be a text"};
  return x.asString();
}

uint32_t colour(const Json::Value& v, const char* key, const std::string& where) {
  const std::string t = text(v, key, where);
  try {
    return parseColour(t);
  } catch (const Error& e) {
    throw Error{where + ": " + e.message};
  }
}

// Draws `label` centred into an image of one or two colours (PNG bytes), in
// `ink` (#RRGGBB) or, with none, in white or near black by the colour; `top`
// puts it in the upper half, clear of the count an icon draws at its foot.
Bytes labelled(const Bytes& png, int w, int h, uint32_t argb, const std::string& label,
               const std::string& where, const std::string& ink = std::string(), bool top = false);

Json::Value readJson(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw Error{path + ": cannot read"};
  Json::CharReaderBuilder b;
  b["allowComments"] = true;
  b["rejectDupKeys"] = true;
  Json::Value v;
  std::string errs;
  if (!Json::parseFromStream(b, in, &v, &errs)) throw Error{path + ": " + errs};
  return v;
}

class PackageBuilder {
 public:
  explicit PackageBuilder(const std::string& name) {
    m.name = name;
    stem_ = name.substr(0, name.find('.'));
  }

  void fragment(const std::string& file, const Json::Value& v) {
    static const std::set<std::string> known = {"images",  "clips",  "frames", "actions",  "sprites",
                                                "buttons", "scenes", "tables", "combiners"};
    if (!v.isObject()) throw Error{file + ": an object is expected"};
    for (const std::string& k : v.getMemberNames())
      if (!known.count(k)) throw Error{file + ": unknown section \"" + k + "\""};
    where_ = file;
    each(v, "images", [&](const Json::Value& x, const std::string& w) { image(x, w); });
    each(v, "clips", [&](const Json::Value& x, const std::string& w) { clip(x, w); });
    each(v, "frames", [&](const Json::Value& x, const std::string& w) { frame(x, w); });
    each(v, "actions", [&](const Json::Value& x, const std::string& w) { action(x, w); });
    each(v, "sprites", [&](const Json::Value& x, const std::string& w) { sprite(x, w); });
    each(v, "buttons", [&](const Json::Value& x, const std::string& w) { button(x, w); });
    // Scenes and tables refer to the objects of every fragment: kept for last.
    each(v, "scenes", [&](const Json::Value& x, const std::string& w) { scenes_.push_back({x, w}); });
    each(v, "tables", [&](const Json::Value& x, const std::string& w) { tables_.push_back({x, w}); });
    each(v, "combiners", [&](const Json::Value& x, const std::string& w) { combiners_.push_back({x, w}); });
  }

  PackageModel finish() {
    placeSprites();
    std::map<int, zeltest::SceneRec> scenes;
    for (auto& s : scenes_) {
      int index = num(s.first, "index", s.second, 0, true);
      if (index < 0 || scenes.count(index))
        throw Error{s.second + ": scene " + std::to_string(index) + " given twice or negative"};
      scenes[index] = scene(s.first, s.second);
    }
    m.scenes = fill(scenes, [] { return emptyScene(); });
    std::map<int, std::vector<std::pair<zeltest::TableRec, std::string>>> given;
    for (auto& t : tables_) {
      int index = num(t.first, "index", t.second, 0, true);
      if (index < 0) throw Error{t.second + ": table " + std::to_string(index) + " is negative"};
      given[index].push_back({table(t.first, t.second), t.second});
    }
    std::map<int, zeltest::TableRec> tables;
    for (auto& g : given)
      tables[g.first] = g.second.size() == 1 ? g.second[0].first : shared(g.first, g.second);
    m.tables = fill(tables, [] {
      zeltest::TableRec t;
      t.name = "unused";
      return t;
    });
    std::map<int, zeltest::CombinerRec> combiners;
    for (auto& c : combiners_) {
      int index = num(c.first, "index", c.second, 0, true);
      if (index < 0 || combiners.count(index))
        throw Error{c.second + ": combiner " + std::to_string(index) + " given twice or negative"};
      combiners[index] = combiner(c.first, c.second);
    }
    // Gaps hold combiners without a tree.
    m.combiners = fill(combiners, [] { return zeltest::CombinerRec(); });
    return m;
  }

 private:
  template <typename T, typename F>
  static std::vector<T> fill(const std::map<int, T>& byIndex, F empty) {
    std::vector<T> out;
    if (byIndex.empty()) return out;
    for (int i = 0; i <= byIndex.rbegin()->first; ++i) {
      auto it = byIndex.find(i);
      out.push_back(it == byIndex.end() ? empty() : it->second);
    }
    return out;
  }

  static zeltest::MapRec layoutLayer() {
    zeltest::MapRec l;
    l.layout = true;
    return l;
  }
  static zeltest::SceneRec emptyScene() {
    zeltest::SceneRec s;
    s.layers.assign(kSceneLayers, layoutLayer());
    return s;
  }

  template <typename F>
  void each(const Json::Value& v, const char* key, F f) {
    const Json::Value& list = member(v, key);
    if (list.isNull()) return;
    if (!list.isArray()) throw Error{where_ + ": \"" + key + "\" must be a list"};
    for (Json::ArrayIndex i = 0; i < list.size(); ++i)
      f(list[i], where_ + ": " + key + "[" + std::to_string(i) + "]");
  }

  int named(std::map<std::string, int>& index, const std::string& name, int next, const std::string& w) {
    if (name.empty()) throw Error{w + ": a name is needed"};
    if (!index.emplace(name, next).second) throw Error{w + ": \"" + name + "\" is named twice"};
    return next;
  }
  int lookup(const std::map<std::string, int>& index, const std::string& name, const char* kind,
             const std::string& w) const {
    auto it = index.find(name);
    if (it == index.end()) throw Error{w + ": no " + kind + " named \"" + name + "\""};
    return it->second;
  }

  int addImage(const std::string& name, int w, int h, uint32_t argb, const Json::Value& right,
               const std::string& where, const std::string& label = std::string(),
               const std::string& ink = std::string(), bool labelTop = false) {
    if (w <= 0 || h <= 0) throw Error{where + ": an image needs a size"};
    named(m.imageIndex, name, static_cast<int>(m.images.size()), where);
    ImageFile f;
    // The texture cache keys by file name: names unique over all packages.
    f.name = stem_ + "_" + name + ".png";
    f.w = w, f.h = h;
    if (right.isNull()) {
      f.png = zeltest::tinyPng(w, h, argb);
    } else {
      Json::Value holder;
      holder["right"] = right;
      f.png = zeltest::tinyPngSplit(w, h, argb, colour(holder, "right", where));
    }
    if (!label.empty()) f.png = labelled(f.png, w, h, argb, label, where, ink, labelTop);
    m.images.push_back(f);
    return static_cast<int>(m.images.size()) - 1;
  }
  int addClip(const std::string& name, int image, int x, int y, int w, int h, const std::string& where,
              const Json::Value& user = Json::Value()) {
    // A clip record holds its place in 12 bits and its size in 11.
    if (x < 0 || y < 0 || x > kMaxClipOffset || y > kMaxClipOffset || w <= 0 || h <= 0 || w > kMaxClipSize ||
        h > kMaxClipSize)
      throw Error{where + ": a clip lies within 0.." + std::to_string(kMaxClipOffset) +
                  " of its image and is 1.." + std::to_string(kMaxClipSize) + " pixels wide and high"};
    named(m.clipIndex, name, static_cast<int>(m.clips.size()), where);
    zeltest::ClipRec c;
    c.common = common(user, where);
    c.res = image, c.x = x, c.y = y, c.w = w, c.h = h;
    m.clips.push_back(c);
    return static_cast<int>(m.clips.size()) - 1;
  }
  int addFrame(const std::string& name, std::vector<zeltest::FrameEntry> entries, const std::string& where) {
    named(m.frameIndex, name, static_cast<int>(m.frames.size()), where);
    zeltest::FrameRec f;
    f.entries = std::move(entries);
    m.frames.push_back(f);
    return static_cast<int>(m.frames.size()) - 1;
  }
  int addAction(const std::string& name, std::vector<zeltest::KeyFrame> keys, bool loop,
                const std::string& where) {
    named(m.actionIndex, name, static_cast<int>(m.actions.size()), where);
    zeltest::ActionRec a;
    a.layers[0].loop = loop;
    a.layers[0].keys = std::move(keys);
    m.actions.push_back(a);
    return static_cast<int>(m.actions.size()) - 1;
  }
  // Sprites get their indices once every fragment is read: the client looks
  // many up by number, so a sprite may fix its index and the others fill
  // the free ones in order.
  void addSprite(const std::string& name, std::vector<std::string> actions, int index,
                 const std::string& where, const Json::Value& user = Json::Value()) {
    if (name.empty()) throw Error{where + ": a name is needed"};
    for (const PendingSprite& p : sprites_)
      if (p.name == name) throw Error{where + ": \"" + name + "\" is named twice"};
    if (index < -1 || index > kMaxObjectIndex) throw Error{where + ": a sprite index lies in 0..32767"};
    sprites_.push_back({name, std::move(actions), index, where, user});
  }
  void placeSprites() {
    std::map<int, const PendingSprite*> byIndex;
    for (const PendingSprite& p : sprites_) {
      if (p.index < 0) continue;
      if (byIndex.count(p.index))
        throw Error{p.where + ": sprite " + std::to_string(p.index) + " is also " + byIndex[p.index]->name};
      byIndex[p.index] = &p;
    }
    int next = 0;
    for (const PendingSprite& p : sprites_) {
      if (p.index >= 0) continue;
      while (byIndex.count(next)) ++next;
      byIndex[next] = &p;
    }
    if (byIndex.empty()) return;
    m.sprites.assign(static_cast<size_t>(byIndex.rbegin()->first + 1), zeltest::SpriteRec());
    for (const auto& kv : byIndex) {
      for (const std::string& a : kv.second->actions)
        m.sprites[kv.first].actions.push_back(lookup(m.actionIndex, a, "action", kv.second->where));
      m.sprites[kv.first].common = common(kv.second->user, kv.second->where);
      m.spriteIndex[kv.second->name] = kv.first;
    }
  }
  // A one-image clip, frame and action named after the image.
  void solid(const std::string& name, int w, int h, uint32_t colour, const std::string& where,
             const std::string& label) {
    int img = addImage(name, w, h, colour, Json::Value(), where, label);
    int c = addClip(name, img, 0, 0, w, h, where);
    int f = addFrame(name, {zeltest::FrameEntry{0, 0, c, false}}, where);
    addAction(name, {zeltest::KeyFrame{1, f, false, false}}, false, where);
  }

  // The editor's user-defined ints of an object (the guide pages read their
  // items' roles from them); property slot 5 says that they follow.
  static zeltest::CommonRec common(const Json::Value& user, const std::string& where) {
    zeltest::CommonRec c;
    if (user.isNull()) return c;
    if (!user.isArray() || user.empty()) throw Error{where + ": \"user\" must be a list of whole numbers"};
    c.props = {0, 0, 0, 0, 0, 1};
    for (const Json::Value& u : user) {
      if (!u.isIntegral()) throw Error{where + ": \"user\" must be a list of whole numbers"};
      c.user.push_back(u.asInt());
    }
    return c;
  }

  void image(const Json::Value& v, const std::string& w) {
    // A label's own ink: a glyph for a picture (a heart) rather than a word.
    std::string ink;
    if (!member(v, "ink").isNull()) {
      ink = text(v, "ink", w);
      if (ink.size() != 7 || ink[0] != '#' ||
          ink.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        throw Error{w + ": \"ink\" is a colour #RRGGBB"};
    }
    const Json::Value& top = member(v, "labelTop");
    if (!top.isNull() && !top.isBool()) throw Error{w + ": \"labelTop\" is true or false"};
    addImage(text(v, "name", w), num(v, "w", w, 0, true), num(v, "h", w, 0, true), colour(v, "colour", w),
             member(v, "right"), w, text(v, "label", w, false), ink, top.asBool());
  }
  void clip(const Json::Value& v, const std::string& w) {
    std::string img = text(v, "image", w);
    int i = lookup(m.imageIndex, img, "image", w);
    // Without a size the clip is the whole image.
    const ImageFile& f = m.images[i];
    addClip(text(v, "name", w), i, num(v, "x", w), num(v, "y", w), num(v, "w", w, f.w), num(v, "h", w, f.h),
            w);
  }
  void frame(const Json::Value& v, const std::string& w) {
    std::vector<zeltest::FrameEntry> entries;
    const Json::Value& list = member(v, "clips");
    if (!list.isArray() || list.empty()) throw Error{w + ": a frame needs \"clips\""};
    for (const Json::Value& e : list)
      entries.push_back(
          {num(e, "x", w), num(e, "y", w), lookup(m.clipIndex, text(e, "clip", w), "clip", w), false});
    addFrame(text(v, "name", w), entries, w);
  }
  void action(const Json::Value& v, const std::string& w) {
    std::vector<zeltest::KeyFrame> keys;
    const Json::Value& list = member(v, "keys");
    if (!list.isArray() || list.empty()) throw Error{w + ": an action needs \"keys\""};
    for (const Json::Value& k : list)
      keys.push_back(
          {num(k, "d", w, 1), lookup(m.frameIndex, text(k, "frame", w), "frame", w), false, false});
    const Json::Value& loop = member(v, "loop");
    addAction(text(v, "name", w), keys, loop.isBool() && loop.asBool(), w);
  }
  void sprite(const Json::Value& v, const std::string& w) {
    std::vector<std::string> actions;
    const Json::Value& list = member(v, "actions");
    if (!list.isArray() || list.empty()) throw Error{w + ": a sprite needs \"actions\""};
    for (const Json::Value& a : list) {
      if (!a.isString()) throw Error{w + ": actions are named"};
      actions.push_back(a.asString());
    }
    addSprite(text(v, "name", w), actions, num(v, "index", w, -1), w, member(v, "user"));
  }
  // A button: a sprite whose action 0 is its normal look, 1 its pressed one.
  void button(const Json::Value& v, const std::string& w) {
    std::string name = text(v, "name", w);
    int bw = num(v, "w", w, 0, true), bh = num(v, "h", w, 0, true);
    // The pressed look says the same unless it has a label of its own (a
    // switch's off state).
    const std::string label = text(v, "label", w, false);
    const std::string pressedLabel = member(v, "pressedLabel").isNull() ? label : text(v, "pressedLabel", w);
    solid(name, bw, bh, colour(v, "colour", w), w, label);
    solid(name + ".pressed", bw, bh, colour(v, "pressed", w), w, pressedLabel);
    addSprite(name, {name, name + ".pressed"}, num(v, "index", w, -1), w);
  }

  // Chip i of a layer is the object of item i: the engine gives a layout
  // entry its chip index as its id.
  zeltest::SceneRec scene(const Json::Value& v, const std::string& w) {
    int index = num(v, "index", w);
    int sw = num(v, "w", w, 0, true), sh = num(v, "h", w, 0, true);
    if (sw <= 0 || sh <= 0) throw Error{w + ": a scene needs a positive size"};
    zeltest::SceneRec s = emptyScene();
    // One tile as large as the scene: the scene's size is its first layer's.
    for (zeltest::MapRec& l : s.layers) {
      l.tileW = sw, l.tileH = sh, l.cols = 1, l.rows = 1;
    }
    auto place = [&](const char* key, int layer, bool sprites) {
      std::map<int, std::pair<int, std::pair<int, int>>> byId;  // id -> object, position
      std::set<int> chipOnly;  // chips a screen copies out, with no entry of their own
      each(v, key, [&](const Json::Value& it, const std::string& iw) {
        int id = num(it, "id", iw, 0, true);
        if (id < 0 || id > kMaxItemId || byId.count(id))
          throw Error{iw + ": item id given twice or out of 0..254"};
        int object;
        if (sprites) {
          object = lookup(m.spriteIndex, text(it, "sprite", iw), "sprite", iw);
        } else if (!member(it, "clip").isNull()) {
          object = lookup(m.clipIndex, text(it, "clip", iw), "clip", iw);
        } else {
          // A rectangle of its own: an image and clip named after the item.
          std::string name = "scene" + std::to_string(index) + ".item" + std::to_string(id);
          int iwd = num(it, "w", iw, 0, true), iht = num(it, "h", iw, 0, true);
          int img = addImage(name, iwd, iht, colour(it, "colour", iw), member(it, "right"), iw,
                             text(it, "label", iw, false));
          object = addClip(name, img, 0, 0, iwd, iht, iw, member(it, "user"));
        }
        byId[id] = {object, {num(it, "x", iw), num(it, "y", iw)}};
        if (member(it, "chipOnly").asBool()) chipOnly.insert(id);
      });
      if (byId.empty()) return;
      zeltest::MapRec& l = s.layers[layer];
      int first = byId.begin()->second.first;
      for (int id = 0; id <= byId.rbegin()->first; ++id) {
        auto it = byId.find(id);
        int object = it == byId.end() ? first : it->second.first;
        l.chips.push_back(sprites ? zeltest::PackageWriter::spriteChip(object)
                                  : zeltest::PackageWriter::mapChip(object));
      }
      for (auto& e : byId)
        if (!chipOnly.count(e.first))
          l.entries.push_back({e.first, e.second.second.first, e.second.second.second});
    };
    place("items", kItemLayer, false);
    place("sprites", kSpriteLayer, true);
    return s;
  }

  // A cell naming an object of the package holds its index: {"action": "ok"}.
  int objectCell(const Json::Value& v, const std::string& w) const {
    const std::vector<std::string> keys = v.getMemberNames();
    if (keys.size() != 1) throw Error{w + ": a cell names one object"};
    const std::string& kind = keys[0];
    if (!v[kind].isString()) throw Error{w + ": a cell names its object by a text"};
    const std::string& name = v[kind].asString();
    if (kind == "action") return lookup(m.actionIndex, name, "action", w);
    if (kind == "sprite") return lookup(m.spriteIndex, name, "sprite", w);
    if (kind == "clip") return lookup(m.clipIndex, name, "clip", w);
    if (kind == "frame") return lookup(m.frameIndex, name, "frame", w);
    throw Error{w + ": a cell names an action, sprite, clip or frame, not \"" + kind + "\""};
  }

  // The object a description names: {"sprite": "name"} and the like, with
  // its package type.
  std::pair<int, int> namedObject(const Json::Value& v, const std::string& w) const {
    if (!v.isObject() || v.size() != 1) throw Error{w + ": an object is named as {\"sprite\": name}"};
    const std::string kind = v.getMemberNames()[0];
    static const std::map<std::string, int> types = {{"clip", 2}, {"frame", 3}, {"action", 4}, {"sprite", 5}};
    auto t = types.find(kind);
    if (t == types.end()) throw Error{w + ": a combiner shows a clip, frame, action or sprite"};
    return {t->second, objectCell(v, w)};
  }
  zeltest::CombinerRec combiner(const Json::Value& v, const std::string& w) {
    zeltest::CombinerRec c;
    std::pair<int, int> shown = namedObject(member(v, "object"), w);
    c.classType = shown.first;
    c.component = shown.second;
    c.x = num(v, "x", w);
    c.y = num(v, "y", w);
    TreeRecord t =
        encodeActionTree(member(v, "tree"), w, [&](const std::string& kind, const std::string& name) {
          Json::Value o;
          o[kind] = name;
          return objectCell(o, w);
        });
    c.actionCode = t.code;
    c.actionRecord = t.record;
    return c;
  }

  zeltest::TableRec table(const Json::Value& v, const std::string& w) {
    zeltest::TableRec t;
    t.name = text(v, "name", w);
    const Json::Value& cols = member(v, "columns");
    const Json::Value& rows = member(v, "rows");
    if (!cols.isArray() || cols.empty()) throw Error{w + ": a table needs \"columns\""};
    if (!rows.isNull() && !rows.isArray()) throw Error{w + ": \"rows\" must be a list"};
    t.rows = static_cast<int>(rows.size());
    for (const Json::Value& c : cols) {
      zeltest::Column col;
      col.name = text(c, "name", w);
      col.type = text(c, "type", w);
      static const std::set<std::string> types = {"String", "IDAlias", "byte", "boolean",
                                                  "short",  "int",     "Value"};
      if (!types.count(col.type)) throw Error{w + ": unknown column type \"" + col.type + "\""};
      t.columns.push_back(col);
    }
    for (Json::ArrayIndex r = 0; r < rows.size(); ++r) {
      const Json::Value& row = rows[r];
      std::string rw = w + ".rows[" + std::to_string(r) + "]";
      if (!row.isArray() || row.size() != cols.size()) throw Error{rw + ": one value per column"};
      for (Json::ArrayIndex c = 0; c < row.size(); ++c) {
        zeltest::Column& col = t.columns[c];
        zeltest::Cell cell;
        if (col.type == "String" || col.type == "IDAlias") {
          if (!row[c].isString()) throw Error{rw + ": column " + col.name + " holds texts"};
          // Packages keep their texts in UTF-8: the engine's table look-up
          // hands them out as GBK.
          cell.text = row[c].asString();
        } else if (row[c].isObject()) {
          cell.value = objectCell(row[c], rw);
        } else {
          if (!row[c].isIntegral() && !row[c].isBool())
            throw Error{rw + ": column " + col.name + " holds numbers"};
          cell.value = row[c].isBool() ? (row[c].asBool() ? 1 : 0) : row[c].asInt();
        }
        col.cells.push_back(cell);
      }
    }
    return t;
  }

  // A table several fragments give rows of: the same name and columns in
  // each, the first an int column holding each row's index; rows between
  // are empty, and a row given twice is refused.
  zeltest::TableRec shared(int index, const std::vector<std::pair<zeltest::TableRec, std::string>>& parts) {
    const zeltest::TableRec& first = parts[0].first;
    const std::string where = "table " + std::to_string(index) + " of " + parts[0].second;
    if (first.columns[0].type != "int")
      throw Error{where + ": a shared table's first column is its row index"};
    std::map<int, std::vector<zeltest::Cell>> rows;  // index -> a cell a column
    for (const auto& part : parts) {
      const zeltest::TableRec& t = part.first;
      bool same = t.name == first.name && t.columns.size() == first.columns.size();
      for (size_t c = 0; same && c < t.columns.size(); ++c)
        same = t.columns[c].name == first.columns[c].name && t.columns[c].type == first.columns[c].type;
      if (!same) throw Error{part.second + ": table " + std::to_string(index) + " differs from " + where};
      for (int r = 0; r < t.rows; ++r) {
        const int at = t.columns[0].cells[r].value;
        if (at < 0 || rows.count(at))
          throw Error{part.second + ": row " + std::to_string(at) + " of table " + std::to_string(index) +
                      " given twice or negative"};
        for (const zeltest::Column& col : t.columns) rows[at].push_back(col.cells[r]);
      }
    }
    zeltest::TableRec out = first;
    for (zeltest::Column& col : out.columns) col.cells.clear();
    out.rows = rows.empty() ? 0 : rows.rbegin()->first + 1;
    for (int r = 0; r < out.rows; ++r) {
      auto it = rows.find(r);
      for (size_t c = 0; c < out.columns.size(); ++c) {
        zeltest::Cell cell;
        if (it != rows.end())
          cell = it->second[c];
        else if (c == 0)
          cell.value = r;
        out.columns[c].cells.push_back(cell);
      }
    }
    return out;
  }

  PackageModel m;
  std::string stem_, where_;
  std::vector<std::pair<Json::Value, std::string>> scenes_, tables_, combiners_;
  struct PendingSprite {
    std::string name;
    std::vector<std::string> actions;  // resolved once all fragments are read
    int index;
    std::string where;
    Json::Value user;  // the editor's user-defined ints, if any
  };
  std::vector<PendingSprite> sprites_;
};

// ---- configuration tables -------------------------------------------------

using TableEncoder = std::function<Bytes(const std::vector<unsigned char>& body)>;

template <typename TD>
Bytes tableBytes(const std::vector<unsigned char>& body) {
  TD file;
  oyb::WyzReader is(body.data(), body.size());
  file.readFrom(is);
  return zeltest::tableFileBytes<TD>(file.mapData);
}

const std::map<std::string, TableEncoder>& tableEncoders() {
#define DEMORES_TABLE(T) \
  { #T, &tableBytes < ClientDataTable::T> }
  static const std::map<std::string, TableEncoder> encoders = {
      DEMORES_TABLE(TDGeneral),        DEMORES_TABLE(TDGeneralLevel),
      DEMORES_TABLE(TDEquip),          DEMORES_TABLE(TDEquipLevel),
      DEMORES_TABLE(TDSkill),          DEMORES_TABLE(TDSkillItem),
      DEMORES_TABLE(TDSoul),           DEMORES_TABLE(TDNPC),
      DEMORES_TABLE(TDQuest),          DEMORES_TABLE(TDQuality),
      DEMORES_TABLE(TDRank),           DEMORES_TABLE(TDLevel),
      DEMORES_TABLE(TDDropBox),        DEMORES_TABLE(TDVIP),
      DEMORES_TABLE(TDItem),           DEMORES_TABLE(TDBossSkill),
      DEMORES_TABLE(TDBossSkillLvl),   DEMORES_TABLE(TDDestiny),
      DEMORES_TABLE(TDBuff),           DEMORES_TABLE(TDCurrency),
      DEMORES_TABLE(TDDevelop),        DEMORES_TABLE(TDErrorInfo),
      DEMORES_TABLE(TDGlobalVariable), DEMORES_TABLE(TDTerritory),
      DEMORES_TABLE(TDCityLvl),        DEMORES_TABLE(TDTerritoryBonus),
      DEMORES_TABLE(TDEquipDebris),    DEMORES_TABLE(TDHarem),
  };
#undef DEMORES_TABLE
  return encoders;
}

std::vector<std::string> jsonFiles(const fs::path& dir) {
  std::vector<std::string> out;
  if (!fs::is_directory(dir)) return out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

void writeOut(const fs::path& p, const Bytes& b) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  if (!out) throw Error{p.string() + ": cannot write"};
}

std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

void run(const std::string& cmd) {
  if (std::system((cmd + " >/dev/null 2>&1").c_str()) != 0) throw Error{"command failed: " + cmd};
}

Bytes readOut(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw Error{p.string() + ": cannot read"};
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The CJK font the labels are drawn in (fonts-wqy-zenhei).
const char* const kLabelFont = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";
// The largest and smallest label text, in pixels.
const int kLabelMaxPx = 30, kLabelMinPx = 8;

// A point size at which the label fits the image: CJK characters are about
// one em wide, others about half.
int labelPixels(const std::string& utf8, int w, int h) {
  double ems = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if ((c & 0xC0) == 0x80) continue;
    ems += c < 0x80 ? 0.6 : 1.0;
  }
  const double byWidth = ems > 0 ? w * 0.85 / ems : kLabelMaxPx;
  const double px = std::min({h * 0.6, byWidth, static_cast<double>(kLabelMaxPx)});
  return std::max(kLabelMinPx, static_cast<int>(px));
}

// White on dark colours, near black on light ones.
const char* inkFor(uint32_t argb) {
  const int a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  const double luminance = 0.299 * r + 0.587 * g + 0.114 * b;
  return a >= 0x80 && luminance > 150 ? "#202020" : "#FFFFFF";
}

Bytes labelled(const Bytes& png, int w, int h, uint32_t argb, const std::string& label,
               const std::string& where, const std::string& ink, bool top) {
  // ImageMagick reads a text starting with '@' from a file and expands '%'
  // and '\\' escapes: labels are plain words.
  if (label[0] == '@' || label.find_first_of("%\\\n") != std::string::npos)
    throw Error{where + ": a label is plain text (no '@' first, no '%', '\\' or line break)"};
  if (!fs::exists(kLabelFont)) throw Error{std::string(kLabelFont) + ": the label font is missing"};
  static int serial = 0;
  const fs::path dir = fs::temp_directory_path() /
                       ("demores-label-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path in = dir / "plain.png", out = dir / "labelled.png";
  writeOut(in, png);
  std::ostringstream cmd;
  // png32 keeps the 8-bit RGBA layout of the plain images; no time chunks,
  // so the same description gives the same bytes.
  // On top: at most 45% of the height, a sixteenth of it below the edge.
  const int px = top ? std::min(labelPixels(label, w, h), std::max(kLabelMinPx, h * 45 / 100))
                     : labelPixels(label, w, h);
  cmd << "convert " << quote(in.string()) << " -font " << quote(kLabelFont) << " -pointsize " << px
      << " -fill " << quote(ink.empty() ? std::string(inkFor(argb)) : ink)
      << (top ? " -gravity north -annotate +0+" + std::to_string(h / 16) + " "
              : std::string(" -gravity center -annotate +0+0 "))
      << quote(label) << " -define png:exclude-chunks=date,time " << quote("png32:" + out.string());
  try {
    run(cmd.str());
  } catch (const Error&) {
    fs::remove_all(dir);
    throw Error{where + ": drawing the label \"" + label + "\" failed (ImageMagick's convert)"};
  }
  Bytes result = readOut(out);
  fs::remove_all(dir);
  return result;
}

// A sound or another file of the bundle: a tone encoded by the tool its
// extension names, a text written as it stands, or a picture (also written
// below the writable root, where the first-run copy would put it).
void media(const Json::Value& v, const std::string& w, const fs::path& bundle, const fs::path& flash) {
  std::string rel = text(v, "path", w);
  if (rel.empty() || rel[0] == '/' || rel.find("..") != std::string::npos)
    throw Error{w + ": a relative path is needed"};
  fs::path out = bundle / rel;
  fs::create_directories(out.parent_path());
  const Json::Value& image = member(v, "image");
  if (!image.isNull()) {
    const int iw = num(image, "w", w, 0, true), ih = num(image, "h", w, 0, true);
    if (iw <= 0 || ih <= 0) throw Error{w + ": an image needs a size"};
    const uint32_t argb = colour(image, "colour", w);
    Bytes png = zeltest::tinyPng(iw, ih, argb);
    const std::string label = text(image, "label", w, false);
    if (!label.empty()) png = labelled(png, iw, ih, argb, label, w);
    writeOut(out, png);
    fs::create_directories((flash / rel).parent_path());
    writeOut(flash / rel, png);
    return;
  }
  if (!member(v, "text").isNull()) {
    std::string t = text(v, "text", w);
    writeOut(out, Bytes(t.begin(), t.end()));
    if (member(v, "flash").asBool()) {
      fs::create_directories((flash / rel).parent_path());
      writeOut(flash / rel, Bytes(t.begin(), t.end()));
    }
    return;
  }
  int hz = num(v, "hz", w, 440), ms = num(v, "ms", w, 200);
  std::string wav = out.string() + ".wav";
  std::ostringstream synth;
  synth << "sox -n -r 22050 -c 1 -b 16 " << quote(wav) << " synth " << ms / 1000.0 << " sine " << hz
        << " vol 0.3";
  run(synth.str());
  std::string ext = out.extension().string();
  if (ext == ".ogg") {
    run("oggenc -Q -o " + quote(out.string()) + " " + quote(wav));
  } else if (ext == ".mp3") {
    run("lame --quiet " + quote(wav) + " " + quote(out.string()));
  } else {
    fs::remove(wav);
    throw Error{w + ": sounds are .ogg or .mp3"};
  }
  fs::remove(wav);
}

// ---- action trees of combiners ------------------------------------------------

// Type codes of the engine's action-tree nodes.
const int kNodeSequence = 1, kNodeSpawn = 2, kNodeMoveTo = 7, kNodeMoveBy = 8, kNodeScaleTo = 9,
          kNodeFadeIn = 11, kNodeFadeOut = 12, kNodeDelay = 21, kNodeCallNormal = 45, kNodePlaced = 47;
// Records keep seconds as milliseconds and the rest in thousandths.
const double kThousandths = 1000.0;
// Placed objects: unturned, unscaled, opaque and visible.
const int kPlacedOpaque = 255;

int thousandths(const Json::Value& v, const char* key, const std::string& w, double def) {
  const Json::Value& x = member(v, key);
  if (x.isNull()) return static_cast<int>(std::lround(def * kThousandths));
  if (!x.isNumeric()) throw Error{w + ": \"" + key + "\" must be a number"};
  return static_cast<int>(std::lround(x.asDouble() * kThousandths));
}

class TreeEncoder {
 public:
  TreeEncoder(const std::string& where, const std::function<int(const std::string&, const std::string&)>& o)
      : where_(where), objects_(o) {}

  // The node's type code and record; `counter` numbers the nodes below it
  // as the engine's reader will.
  std::pair<int, Bytes> node(const Json::Value& v, const std::string& w) {
    static const std::set<std::string> kinds = {"seq",    "spawn",   "moveTo", "moveBy", "scale",
                                                "fadeIn", "fadeOut", "delay",  "call",   "place"};
    std::string kind;
    for (const std::string& k : v.getMemberNames()) {
      if (k == "id") continue;
      if (!kinds.count(k) || !kind.empty())
        throw Error{w +
                    ": a node is one of seq, spawn, moveTo, moveBy, "
                    "scale, fadeIn, fadeOut, delay, call, place"};
      kind = k;
    }
    if (kind.empty()) throw Error{w + ": a node needs its kind"};
    const Json::Value& a = v[kind];
    zeltest::ByteWriter out;
    if (kind == "seq" || kind == "spawn") {
      if (!a.isArray() || a.empty()) throw Error{w + ": \"" + kind + "\" lists its nodes"};
      out.raw(children(a, w + "." + kind));
      return {kind == "seq" ? kNodeSequence : kNodeSpawn, out.bytes()};
    }
    if (kind == "place") {
      const Json::Value& inner = member(a, "run");
      if (inner.isNull()) throw Error{w + ": a placed object runs one node (\"run\")"};
      Json::Value list(Json::arrayValue);
      list.append(inner);
      out.raw(children(list, w + ".place"));
      const Json::Value& object = member(a, "object");
      if (!object.isObject() || object.size() != 1) throw Error{w + ": a placed object is named"};
      const std::string objectKind = object.getMemberNames()[0];
      static const std::map<std::string, int> types = {
          {"clip", 2}, {"frame", 3}, {"action", 4}, {"sprite", 5}};
      if (!types.count(objectKind) || !object[objectKind].isString())
        throw Error{w + ": a placed object is a clip, frame, action or sprite"};
      out.s8(types.at(objectKind)).be32(objects_(objectKind, object[objectKind].asString()));
      out.be32(thousandths(a, "x", w, 0)).be32(thousandths(a, "y", w, 0));
      out.be32(0).be32(static_cast<int>(kThousandths)).be32(static_cast<int>(kThousandths));
      out.be32(kPlacedOpaque).s8(1);
      return {kNodePlaced, out.bytes()};
    }
    const int ms = num(a, "ms", w);
    if (ms < 0) throw Error{w + ": \"ms\" is not negative"};
    if (kind == "moveTo" || kind == "moveBy") {
      out.be32(ms).be32(thousandths(a, "x", w, 0)).be32(thousandths(a, "y", w, 0));
      return {kind == "moveTo" ? kNodeMoveTo : kNodeMoveBy, out.bytes()};
    }
    if (kind == "scale") {
      out.be32(ms).be32(thousandths(a, "x", w, 1)).be32(thousandths(a, "y", w, 1));
      return {kNodeScaleTo, out.bytes()};
    }
    if (kind == "fadeIn" || kind == "fadeOut") {
      out.be32(ms);
      return {kind == "fadeIn" ? kNodeFadeIn : kNodeFadeOut, out.bytes()};
    }
    if (kind == "delay") {
      out.be32(ms);
      return {kNodeDelay, out.bytes()};
    }
    // call: the name and its seconds
    std::string name = text(a, "name", w);
    out.arr3(name).be32(thousandths(a, "seconds", w, 0));
    return {kNodeCallNormal, out.bytes()};
  }

  // A child list: its count, then each child's code and record; a child is
  // numbered once its own children are.
  Bytes children(const Json::Value& list, const std::string& w) {
    if (list.size() > 127) throw Error{w + ": at most 127 nodes in a list"};
    zeltest::ByteWriter out;
    out.s8(static_cast<int>(list.size()));
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
      std::string cw = w + "[" + std::to_string(i) + "]";
      std::pair<int, Bytes> c = node(list[i], cw);
      out.u8(static_cast<unsigned>(c.first)).raw(c.second);
      check(list[i], counter++, cw);
    }
    return out.bytes();
  }

  void check(const Json::Value& v, int id, const std::string& w) const {
    const Json::Value& given = member(v, "id");
    if (given.isNull()) return;
    if (!given.isIntegral() || given.asInt() != id)
      throw Error{w + ": this node is number " + std::to_string(id) + ", not " + given.toStyledString()};
  }

  int counter = 0;

 private:
  std::string where_;
  const std::function<int(const std::string&, const std::string&)>& objects_;
};

}  // namespace

TreeRecord encodeActionTree(const Json::Value& tree, const std::string& where,
                            const std::function<int(const std::string&, const std::string&)>& objects) {
  TreeRecord r;
  if (tree.isNull()) return r;
  if (!tree.isObject()) throw Error{where + ": a tree is a node"};
  TreeEncoder e(where, objects);
  std::pair<int, Bytes> root = e.node(tree, where + ".tree");
  r.code = root.first;
  r.record = root.second;
  r.rootId = e.counter;
  e.check(tree, e.counter, where + ".tree");
  return r;
}

namespace {}  // namespace

zeltest::PackageWriter PackageModel::writer() const {
  zeltest::PackageWriter w(kPackageMajor, kPackageMinor);
  for (const ImageFile& f : images) {
    zeltest::FileRec r;
    r.name = f.name;
    w.addFile(r);
  }
  for (const auto& c : clips) w.addClip(c);
  for (const auto& f : frames) w.addFrame(f);
  for (const auto& a : actions) w.addAction(a);
  for (const auto& s : sprites) w.addSprite(s);
  for (const auto& s : scenes) w.addScene(s);
  for (const auto& t : tables) w.addTable(t);
  for (const auto& c : combiners) w.addCombiner(c);
  return w;
}

uint32_t parseColour(const std::string& t) {
  bool ok = !t.empty() && t[0] == '#' && (t.size() == 7 || t.size() == 9) &&
            t.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
  if (!ok) throw Error{"bad colour \"" + t + "\" (#RRGGBB or #AARRGGBB)"};
  uint32_t v = static_cast<uint32_t>(std::stoul(t.substr(1), nullptr, 16));
  return t.size() == 7 ? 0xFF000000u | v : v;
}

PackageModel buildPackage(const std::string& name,
                          const std::vector<std::pair<std::string, Json::Value>>& fragments) {
  PackageBuilder b(name);
  for (const auto& f : fragments) b.fragment(f.first, f.second);
  return b.finish();
}

void buildAll(const std::string& descRoot, const std::vector<std::string>& wyzDescriptions,
              const std::string& outRoot) {
  const fs::path desc(descRoot);
  // Built beside the target and moved into place, so a failed build leaves
  // no half set behind.
  const fs::path out(outRoot), tmp(outRoot + ".tmp");
  fs::remove_all(tmp);
  const fs::path bundle = tmp / kBundleDir, flash = tmp / kFlashDir;
  fs::create_directories(bundle / kResPath);
  fs::create_directories(flash / kResPath / kTableFolder);
  // The first-run copy takes these folders from the bundle into the
  // writable root: the tables, and script and activity folders (none yet).
  for (const char* folder : kFirstRunFolders) fs::create_directories(bundle / kResPath / folder);

  if (fs::is_directory(desc / "packages")) {
    std::vector<fs::path> pkgs;
    for (const auto& e : fs::directory_iterator(desc / "packages"))
      if (e.is_directory()) pkgs.push_back(e.path());
    std::sort(pkgs.begin(), pkgs.end());
    for (const fs::path& p : pkgs) {
      std::vector<std::pair<std::string, Json::Value>> fragments;
      for (const std::string& f : jsonFiles(p)) fragments.push_back({f, readJson(f)});
      PackageModel m = buildPackage(p.filename().string(), fragments);
      fs::path pkg = bundle / kResPath / m.name;
      writeOut(pkg, m.writer().bytes());
      for (const ImageFile& f : m.images) writeOut(bundle / kResPath / "res" / f.name, f.png);
    }
  }

  WyzCatalogue cat;
  for (const std::string& d : wyzDescriptions) cat.load(d);
  // Rows of one table file may come from several fragments.
  std::map<std::string, std::pair<std::string, Json::Value>> files;  // file -> type, rows
  for (const std::string& f : jsonFiles(desc / "tables")) {
    Json::Value v = readJson(f);
    const Json::Value& list = member(v, "tables");
    if (!list.isArray()) throw Error{f + ": \"tables\" must be a list"};
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
      std::string w = f + ": tables[" + std::to_string(i) + "]";
      std::string type = text(list[i], "type", w), file = text(list[i], "file", w);
      if (!tableEncoders().count(type)) throw Error{w + ": unknown table type " + type};
      if (file.empty() || file[0] == '/' || file.find("..") != std::string::npos)
        throw Error{w + ": bad file"};
      auto& entry = files[file];
      if (!entry.first.empty() && entry.first != type) throw Error{w + ": " + file + " has two types"};
      entry.first = type;
      const Json::Value& rows = member(list[i], "rows");
      if (!rows.isObject()) throw Error{w + ": \"rows\" must be an object keyed by the row's key"};
      for (const std::string& key : rows.getMemberNames()) {
        if (entry.second.isMember(key)) throw Error{w + ": row " + key + " of " + file + " given twice"};
        entry.second[key] = rows[key];
      }
    }
  }
  for (const auto& f : files) {
    Json::Value body;
    body["mapData"] = f.second.second;
    Bytes bytes = tableEncoders().at(f.second.first)(cat.encode("ClientDataTable::" + f.second.first, body));
    writeOut(flash / kResPath / kTableFolder / f.first, bytes);
    writeOut(bundle / kResPath / kTableFolder / f.first, bytes);
  }

  for (const std::string& f : jsonFiles(desc / "media")) {
    Json::Value v = readJson(f);
    const Json::Value& list = member(v, "files");
    if (!list.isArray()) throw Error{f + ": \"files\" must be a list"};
    for (Json::ArrayIndex i = 0; i < list.size(); ++i)
      media(list[i], f + ": files[" + std::to_string(i) + "]", bundle, flash);
  }

  // Scripts go below the bundle's script folder as they stand (the client
  // runs shipped scripts from there), subfolders kept.
  if (fs::is_directory(desc / kScriptDescDir)) {
    for (const auto& e : fs::recursive_directory_iterator(desc / kScriptDescDir)) {
      if (!e.is_regular_file() || e.path().extension() != ".lua") continue;
      const fs::path rel = fs::relative(e.path(), desc / kScriptDescDir);
      writeOut(bundle / kResPath / kScriptFolder / rel, readOut(e.path()));
    }
  }

  for (const std::string& f : jsonFiles(desc / "replies")) {
    Json::Value v = readJson(f);
    std::string type = text(v, "type", f);
    Bytes bytes = cat.encode(type, member(v, "fields"));
    writeOut(tmp / "replies" / (fs::path(f).stem().string() + ".wyz"), bytes);
  }

  fs::remove_all(out);
  fs::rename(tmp, out);
}

}  // namespace demores
