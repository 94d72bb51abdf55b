#!/usr/bin/env python3
"""Wyz structure generator.

Reads one description file per namespace and writes what is made from it:

  header   the C++ declarations (fields, constructor, type name, resetDefautlt,
           readFrom, writeTo, received, mergeFrom, equality)
  source   their definitions
  samples  test support: every structure filled with distinct values and
           a list of round-trip checks over all of them (_samples.h), the
           fillers defined in _samples.cpp
  pkg      the tolua++ declarations of the script bindings
  bind     one tolua++ package of a script binding module over several
           descriptions, exposing what a member list names (--members)
  messages the message table (--messages, --messages-out): one traits type
           per message in namespace msg (kId, kName, kTransport, Request,
           Reply) and the table of all of them, over the descriptions
           that hold their structures

Description format, one item per line, '#' starts a comment:

  namespace GameSvrClientProto
  include DirSvrClientProto          another namespace whose structures are used
  include Other client/Scene/X       ... whose headers lie in another folder
  streams analyticsoyb sources/common/utils/AnaWyzStream.h
                                     a serialiser variant: its namespace (holding
                                     WyzStructBase, WyzInputStream<BufferReader>
                                     and WyzOutputStream<BufferWriter>) and header;
                                     the game's streams (oyb) without it

The outputs are named after the description file, so one namespace may be
described in several files (replies in one, requests in another).
  struct TBattlePos                  a structure; its fields follow, indented
    0 nRow int16 required 0          tag name type required|optional [default]

Types: int8 bool int16 int32 int64 uint32 float string bytes vector<T>
map<K,V> and structure names (Ns::Name for another namespace). A bytes
field is of its serialiser variant's byte type (<streams>::WyzBytes). Defaults are
numbers, true/false or "quoted text"; '-' or nothing means the type's own.

Generated files #include each other by "<prefix>/<namespace>.h"; the prefix
is --prefix (default client/Protocol), or the folder an include line names.
"""

import argparse
import os
import re
import sys

SCALARS = {
    "int8": "char",
    "bool": "bool",
    "int16": "short",
    "int32": "int",
    "int64": "long long",
    "uint32": "unsigned int",
    "float": "float",
    "string": "std::string",
    # Each serialiser variant names its byte-block type (<streams>::WyzBytes).
    "bytes": None,
}
INT_RANGES = {
    "int8": (-128, 127),
    "int16": (-32768, 32767),
    "int32": (-(2**31), 2**31 - 1),
    "int64": (-(2**63), 2**63 - 1),
    "uint32": (0, 2**32 - 1),
}
MAX_TAG = 255
DEFAULT_PREFIX = "client/Protocol"


class DescError(Exception):
    pass


class Type:
    def __init__(self, kind, name=None, args=()):
        self.kind = kind  # scalar, vector, map, struct
        self.name = name
        self.args = list(args)

    def cpp(self, streams="oyb"):
        if self.kind == "scalar":
            if self.name == "bytes":
                return "%s::WyzBytes" % streams
            return SCALARS[self.name]
        if self.kind == "vector":
            return "std::vector<%s>" % self.args[0].cpp(streams)
        if self.kind == "map":
            return "std::map<%s, %s>" % (self.args[0].cpp(streams), self.args[1].cpp(streams))
        return self.name

    def is_reset(self):
        # resetDefautlt restores scalars and strings; containers and
        # nested structures keep what they hold.
        return self.kind == "scalar" and self.name != "bytes"


def parse_type(text, where):
    text = text.strip()
    m = re.match(r"^(vector|map)<(.*)>$", text)
    if m:
        inner = split_args(m.group(2))
        if m.group(1) == "vector":
            if len(inner) != 1:
                raise DescError("%s: vector takes one type" % where)
            t = Type("vector", args=[parse_type(inner[0], where)])
            if t.args[0].kind == "scalar" and t.args[0].name == "bool":
                raise DescError("%s: vector<bool> is not supported" % where)
            return t
        if len(inner) != 2:
            raise DescError("%s: map takes two types" % where)
        return Type("map", args=[parse_type(inner[0], where), parse_type(inner[1], where)])
    if text in SCALARS:
        return Type("scalar", text)
    if re.match(r"^[A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)?$", text):
        return Type("struct", text)
    raise DescError("%s: unknown type %r" % (where, text))


def split_args(text):
    parts, depth, cur = [], 0, ""
    for ch in text:
        if ch == "<":
            depth += 1
        elif ch == ">":
            depth -= 1
        if ch == "," and depth == 0:
            parts.append(cur)
            cur = ""
        else:
            cur += ch
    parts.append(cur)
    return [p.strip() for p in parts]


class Field:
    def __init__(self, tag, name, type_, required, default, where):
        self.tag, self.name, self.type, self.required = tag, name, type_, required
        self.default = default
        self.where = where

    def default_cpp(self):
        t = self.type
        if t.kind != "scalar" or t.name == "bytes":
            if self.default is not None:
                raise DescError("%s: only scalars and strings take a default" % self.where)
            return None
        d = self.default
        if t.name == "string":
            if d is None:
                return None
            if not (d.startswith('"') and d.endswith('"')):
                raise DescError("%s: a string default is quoted" % self.where)
            return d
        if t.name == "bool":
            if d is None:
                return "false"
            if d not in ("true", "false"):
                raise DescError("%s: a bool default is true or false" % self.where)
            return d
        if t.name == "float":
            if d is None:
                return "0.0f"
            try:
                float(d)
            except ValueError:
                raise DescError("%s: bad float default %r" % (self.where, d))
            return d + ("f" if "." in d or "e" in d else ".0f")
        if d is None:
            return "0"
        try:
            v = int(d, 0)
        except ValueError:
            raise DescError("%s: bad integer default %r" % (self.where, d))
        lo, hi = INT_RANGES[t.name]
        if not lo <= v <= hi:
            raise DescError("%s: default %d out of range" % (self.where, v))
        if t.name == "int64":
            return "%dLL" % v if v != lo else "(-9223372036854775807LL - 1)"
        if t.name == "uint32":
            return "%du" % v
        if t.name == "int32" and v == lo:
            return "(-2147483647 - 1)"
        if t.name == "int8":
            return "char(%d)" % v
        if t.name == "int16":
            return "short(%d)" % v
        return str(v)


class Struct:
    def __init__(self, name, where):
        self.name = name
        self.fields = []
        self.where = where

    def optional_fields(self):
        return [f for f in self.fields if not f.required]


class Desc:
    def __init__(self, stem=None):
        self.stem = stem
        self.namespace = None
        self.prefix = DEFAULT_PREFIX
        self.includes = []  # (namespace, folder or None for the own prefix)
        self.structs = []
        self.streams = ("oyb", "client/Protocol/WyzStream.h")

    def reader(self):
        return "%s::WyzInputStream<%s::BufferReader>" % (self.streams[0], self.streams[0])

    def writer(self):
        return "%s::WyzOutputStream<%s::BufferWriter>" % (self.streams[0], self.streams[0])

    def include_prefix(self, folder):
        return folder if folder else self.prefix


def parse(path):
    desc = Desc(os.path.splitext(os.path.basename(path))[0])
    cur = None
    with open(path, encoding="utf-8") as f:
        for no, raw in enumerate(f, 1):
            where = "%s:%d" % (path, no)
            line = raw.split("#", 1)[0].rstrip()
            if not line.strip():
                continue
            words = line.split()
            if not raw[0].isspace():
                cur = None
                if words[0] == "namespace" and len(words) == 2:
                    desc.namespace = words[1]
                elif words[0] == "streams" and len(words) == 3:
                    desc.streams = (words[1], words[2])
                elif words[0] == "include" and len(words) in (2, 3):
                    desc.includes.append((words[1], words[2] if len(words) == 3 else None))
                elif words[0] == "struct" and len(words) == 2:
                    cur = Struct(words[1], where)
                    if any(s.name == cur.name for s in desc.structs):
                        raise DescError("%s: structure %s twice" % (where, cur.name))
                    desc.structs.append(cur)
                else:
                    raise DescError("%s: expected namespace, streams, include or struct" % where)
                continue
            if cur is None:
                raise DescError("%s: field outside a structure" % where)
            m = re.match(r"^\s*(\d+)\s+(\w+)\s+(\S+(?:\s*,\s*\S+)?)\s+(required|optional)(?:\s+(\S.*))?$", line)
            if not m:
                raise DescError("%s: expected 'tag name type required|optional [default]'" % where)
            tag = int(m.group(1))
            if tag > MAX_TAG:
                raise DescError("%s: tag %d above %d" % (where, tag, MAX_TAG))
            default = m.group(5)
            if default is not None:
                default = default.strip()
                if default == "-":
                    default = None
            field = Field(tag, m.group(2), parse_type(m.group(3), where), m.group(4) == "required", default, where)
            if cur.fields and cur.fields[-1].tag >= tag:
                raise DescError("%s: tags must ascend" % where)
            if any(x.name == field.name for x in cur.fields):
                raise DescError("%s: field %s twice" % (where, field.name))
            field.default_cpp()  # validates
            cur.fields.append(field)
    if not desc.namespace:
        raise DescError("%s: no namespace" % path)
    order_structs(desc)
    return desc


def struct_deps(t):
    if t.kind == "struct":
        return [t.name]
    out = []
    for a in t.args:
        out += struct_deps(a)
    return out


def order_structs(desc):
    """Declaration order: a structure after the local ones it holds."""
    local = {s.name: s for s in desc.structs}
    done, order, busy = set(), [], set()

    def visit(s):
        if s.name in done:
            return
        if s.name in busy:
            raise DescError("%s: structure %s holds itself" % (s.where, s.name))
        busy.add(s.name)
        for f in s.fields:
            for d in struct_deps(f.type):
                if d in local:
                    visit(local[d])
                elif "::" not in d:
                    raise DescError("%s: unknown structure %s" % (f.where, d))
        busy.discard(s.name)
        done.add(s.name)
        order.append(s)

    for s in desc.structs:
        visit(s)
    desc.structs = order


def header_path(ns, prefix=DEFAULT_PREFIX):
    return "%s/%s.h" % (prefix, ns)


class Received:
    """The record of which optional fields the last reading found: one
    64-bit word, or an array of them for structures with more fields."""

    def __init__(self, count):
        self.words = (count + 63) // 64

    def decl(self):
        if self.words == 1:
            return "unsigned long long wyzReceived_ = 0;"
        return "unsigned long long wyzReceived_[%d] = {};" % self.words

    def word(self, bit):
        if self.words == 1:
            return "wyzReceived_"
        return "wyzReceived_[%d]" % (bit // 64)

    def set(self, bit):
        return "%s |= 1ULL << %d;" % (self.word(bit), bit % 64)

    def test(self, bit):
        return "(%s >> %d) & 1" % (self.word(bit), bit % 64)

    def clear(self):
        if self.words == 1:
            return ["wyzReceived_ = 0;"]
        return ["for (unsigned long long& w : wyzReceived_) w = 0;"]

    def merge(self):
        if self.words == 1:
            return ["wyzReceived_ |= reply.wyzReceived_;"]
        return ["for (int i = 0; i < %d; ++i) wyzReceived_[i] |= reply.wyzReceived_[i];" % self.words]


def emit_header(desc):
    ns = desc.namespace
    out = ["// Generated by tools/wyzgen.py from the %s description; do not edit." % ns, "#pragma once",
           "#include <map>", "#include <string>", "#include <vector>", "",
           '#include "%s"' % desc.streams[1]]
    for inc, folder in desc.includes:
        out.append('#include "%s"' % header_path(inc, desc.include_prefix(folder)))
    out += ["", "namespace %s {" % ns, ""]
    for s in desc.structs:
        out.append("struct %s : public %s::WyzStructBase {" % (s.name, desc.streams[0]))
        for f in s.fields:
            out.append("  %s %s;" % (f.type.cpp(desc.streams[0]), f.name))
        out += ["",
                "  %s();" % s.name,
                "  // Its namespace and name joined by a full stop.",
                '  static const char* wyzTypeName() { return "%s.%s"; }' % (ns, s.name),
                "  void resetDefautlt();",
                "  void readFrom(%s& is);" % desc.reader(),
                "  void writeTo(%s& os) const;" % desc.writer(),
                "  // Whether the last readFrom found this optional field; always false",
                "  // for required ones (their absence fails the reading).",
                "  bool received(int tag) const;",
                "  // Applies a reply over held data: every required field, and the",
                "  // optional ones the reply received, so an absent field keeps its value.",
                "  void mergeFrom(const %s& reply);" % s.name]
        if s.optional_fields():
            out += ["", " private:", "  " + Received(len(s.optional_fields())).decl()]
        out += ["};", "bool operator==(const %s& a, const %s& b);" % (s.name, s.name),
                "inline bool operator!=(const %s& a, const %s& b) { return !(a == b); }" % (s.name, s.name), ""]
    out += ["}  // namespace %s" % ns, ""]
    return "\n".join(out)


def emit_source(desc):
    ns = desc.namespace
    out = ["// Generated by tools/wyzgen.py from the %s description; do not edit." % ns,
           '#include "%s"' % header_path(desc.stem, desc.prefix), "", "namespace %s {" % ns, ""]
    for s in desc.structs:
        n = s.name
        rec = Received(len(s.optional_fields()))
        inits = []
        for f in s.fields:
            d = f.default_cpp()
            # An empty text is a string's own start.
            if d is not None and d != '""':
                inits.append("%s(%s)" % (f.name, d))
        out.append("%s::%s()%s {}" % (n, n, (" : " + ", ".join(inits)) if inits else ""))
        out.append("")
        out.append("void %s::resetDefautlt() {" % n)
        for f in s.fields:
            if f.type.is_reset():
                d = f.default_cpp()
                if d is None or d == '""':
                    out.append("  %s.clear();" % f.name)
                else:
                    out.append("  %s = %s;" % (f.name, d))
        if s.optional_fields():
            out += ["  " + x for x in rec.clear()]
        out += ["}", ""]
        out.append("void %s::readFrom(%s& is) {" % (n, desc.reader()))
        out.append("  resetDefautlt();")
        bit = 0
        for f in s.fields:
            if f.required:
                out.append("  is.read(%s, %d, true);" % (f.name, f.tag))
            else:
                out.append("  if (is.skipToTag(%d)) {" % f.tag)
                out.append("    " + rec.set(bit))
                out.append("    is.read(%s, %d, false);" % (f.name, f.tag))
                out.append("  }")
                bit += 1
        out += ["}", ""]
        out.append("void %s::writeTo(%s&%s) const {" % (n, desc.writer(), " os" if s.fields else ""))
        for f in s.fields:
            out.append("  os.write(%s, %d);" % (f.name, f.tag))
        out += ["}", ""]
        opt = s.optional_fields()
        out.append("bool %s::received(int%s) const {" % (n, " tag" if opt else ""))
        if opt:
            out.append("  switch (tag) {")
            for i, f in enumerate(opt):
                out.append("    case %d: return %s;" % (f.tag, rec.test(i)))
            out += ["    default: return false;", "  }"]
        else:
            out.append("  return false;")
        out += ["}", ""]
        out.append("void %s::mergeFrom(const %s&%s) {" % (n, n, " reply" if s.fields else ""))
        for f in s.fields:
            if f.required:
                out.append("  %s = reply.%s;" % (f.name, f.name))
            else:
                out.append("  if (reply.received(%d)) %s = reply.%s;" % (f.tag, f.name, f.name))
        if opt:
            out += ["  " + x for x in rec.merge()]
        out += ["}", ""]
        cmp = " && ".join("a.%s == b.%s" % (f.name, f.name) for f in s.fields) or "true"
        out.append("bool operator==(const %s&%s, const %s&%s) { return %s; }" %
                   (n, " a" if s.fields else "", n, " b" if s.fields else "", cmp))
        out.append("")
    out += ["}  // namespace %s" % ns, ""]
    return "\n".join(out)


def sample_value(t, var, indent, counter, streams):
    """Lines that give `var` a value different from every default."""
    pad = " " * indent
    if t.kind == "scalar":
        k = t.name
        if k == "bool":
            return ["%s%s = !%s;" % (pad, var, var)]
        if k == "string":
            return ["%s%s = \"s\" + std::to_string(n++);" % (pad, var)]
        if k == "bytes":
            b = "%s::WyzBytes::value_type" % streams
            return ["%s%s = {%s(n++), %s(0), %s(-1)};" % (pad, var, b, b, b)]
        if k == "float":
            return ["%s%s = 0.5f + float(n++);" % (pad, var)]
        if k == "int8":
            return ["%s%s = char(1 + (n++ %% 100));" % (pad, var)]
        if k == "int16":
            return ["%s%s = short(200 + n++);" % (pad, var)]
        if k == "int64":
            return ["%s%s = 5000000000LL + n++;" % (pad, var)]
        if k == "uint32":
            return ["%s%s = 3000000000u + unsigned(n++);" % (pad, var)]
        return ["%s%s = 70000 + n++;" % (pad, var)]
    if t.kind == "struct":
        return ["%swyzFillSample(%s, n);" % (pad, var)]
    if t.kind == "vector":
        counter[0] += 1
        e = "e%d" % counter[0]
        lines = ["%s%s.clear();" % (pad, var), "%sfor (int i%d = 0; i%d < 2; ++i%d) {" % ((pad,) + (counter[0],) * 3),
                 "%s  %s %s{};" % (pad, t.args[0].cpp(streams), e)]
        lines += sample_value(t.args[0], e, indent + 2, counter, streams)
        lines += ["%s  %s.push_back(%s);" % (pad, var, e), "%s}" % pad]
        return lines
    counter[0] += 1
    k, v = "k%d" % counter[0], "v%d" % counter[0]
    lines = ["%s%s.clear();" % (pad, var), "%sfor (int i%d = 0; i%d < 2; ++i%d) {" % ((pad,) + (counter[0],) * 3),
             "%s  %s %s{};" % (pad, t.args[0].cpp(streams), k), "%s  %s %s{};" % (pad, t.args[1].cpp(streams), v)]
    lines += sample_value(t.args[0], k, indent + 2, counter, streams)
    lines += sample_value(t.args[1], v, indent + 2, counter, streams)
    lines += ["%s  %s[%s] = %s;" % (pad, var, k, v), "%s}" % pad]
    return lines


def emit_samples(desc):
    """Test support: distinct values for every field of every structure.
    The fillers are defined once, in the samples source."""
    ns = desc.namespace
    out = ["// Generated by tools/wyzgen.py from the %s description; do not edit." % ns, "#pragma once",
           "#include <string>", "#include <vector>", "", '#include "%s"' % header_path(desc.stem, desc.prefix)]
    for inc, folder in desc.includes:
        out.append('#include "%s/%s_samples.h"' % (desc.include_prefix(folder), inc))
    out += ["", "namespace %s {" % ns, ""]
    for s in desc.structs:
        out.append("void wyzFillSample(%s& s, int& n);" % s.name)
    out.append("")
    # A further description of a namespace keeps its list apart, in a
    # namespace named after its file.
    apart = desc.stem != ns
    out.append("// Each structure's name with a check: fill, write, read back, compare.")
    if apart:
        out.append("namespace %s {" % desc.stem)
    out.append("template <typename Check>")
    out.append("void wyzForEachStruct(Check&& check) {")
    for s in desc.structs:
        out.append('  check.template run<%s>("%s::%s");' % (s.name, ns, s.name))
    out.append("}")
    if apart:
        out.append("}  // namespace %s" % desc.stem)
    out += ["", "}  // namespace %s" % ns, ""]
    return "\n".join(out)


def emit_samples_source(desc):
    """The fillers the samples header declares: compiled once, not in every
    test that includes the header."""
    ns = desc.namespace
    out = ["// Generated by tools/wyzgen.py from the %s description; do not edit." % ns,
           '#include "%s/%s_samples.h"' % (desc.prefix, desc.stem), "", "namespace %s {" % ns, ""]
    for s in desc.structs:
        out.append("void wyzFillSample(%s&%s, int&%s) {" % (s.name, " s" if s.fields else "", " n" if s.fields else ""))
        counter = [0]
        for f in s.fields:
            out += sample_value(f.type, "s." + f.name, 2, counter, desc.streams[0])
        out += ["}", ""]
    out += ["}  // namespace %s" % ns, ""]
    return "\n".join(out)


def emit_pkg(desc):
    ns = desc.namespace
    out = ["// Generated by tools/wyzgen.py from the %s description; do not edit." % ns,
           '$#include "%s"' % header_path(desc.stem, desc.prefix), "", "namespace %s {" % ns, ""]
    for s in desc.structs:
        out.append("class %s : public oyb::WyzStructBase {" % s.name)
        out.append("  %s();" % s.name)
        for f in s.fields:
            out.append("  %s %s;" % (f.type.cpp(desc.streams[0]), f.name))
        out += ["};", ""]
    out += ["}", ""]
    return "\n".join(out)


BIND_SCALARS = {"int8": "char", "int16": "short", "int32": "int", "uint32": "unsigned int",
                "float": "float", "string": "string", "bool": "bool"}


def bind_type(t, where):
    # Script type names are the plain names the other binding modules share.
    if t.kind == "scalar":
        if t.name not in BIND_SCALARS:
            raise DescError("%s: %s members have no script form" % (where, t.name))
        return BIND_SCALARS[t.name]
    if t.kind == "vector":
        return "vector<%s>" % bind_type(t.args[0], where)
    if t.kind == "map":
        return "map<%s,%s>" % (bind_type(t.args[0], where), bind_type(t.args[1], where))
    return t.name.split("::")[-1]


def parse_members(path, messages=None):
    """Member list: '<Class> new|gc|- * | field...', 'vector <Element>' or
    'const <NAME> <value>|message' (message: the id of the message whose
    constant NAME is)."""
    items = []
    with open(path, encoding="utf-8") as f:
        for no, raw in enumerate(f, 1):
            words = raw.split("#", 1)[0].split()
            if not words:
                continue
            where = "%s:%d" % (path, no)
            if words[0] == "const" and len(words) == 3 and re.match(r"^-?\d+$", words[2]):
                items.append(("const", words[1], int(words[2]), None, where))
            elif words[0] == "const" and len(words) == 3 and words[2] == "message":
                # The id of the message of that constant, from the message description.
                if messages is None:
                    raise DescError("%s: 'message' needs the message description (--messages)" % where)
                ids = [m.id for m in messages if m.constant == words[1]]
                if not ids:
                    raise DescError("%s: no message has the constant %s" % (where, words[1]))
                items.append(("const", words[1], ids[0], None, where))
            elif words[0] == "vector" and len(words) == 2:
                items.append(("vector", words[1], None, None, where))
            elif len(words) >= 3 and words[1] in ("new", "gc", "-"):
                items.append(("class", words[0], words[1], words[2:], where))
            else:
                raise DescError("%s: expected '<Class> new|gc|- fields', 'vector <Element>' or 'const <NAME> <value>|message'" % where)
    return items


def emit_bind(descs, members):
    """The module's package: classes and vectors in the member list's order."""
    found = {}
    for d in descs:
        for s in d.structs:
            found.setdefault(s.name, []).append((d, s))
    structs = {}
    for kind, name, ctor, fields, where in members:
        if kind != "class":
            continue
        if name not in found:
            raise DescError("%s: no structure %s" % (where, name))
        if len(found[name]) > 1:
            raise DescError("%s: structure %s is in %s" % (
                where, name, " and ".join(d.namespace for d, s in found[name])))
        structs[name] = found[name][0]
    out = ["// Generated by tools/wyzgen.py from the structure descriptions and the member list; do not edit."]
    headers = []
    for d, s in structs.values():
        if d.stem not in headers:
            headers.append(d.stem)
            out.append('$#include "%s"' % header_path(d.stem, d.prefix))
    out += ["$using std::map;", "$using std::string;", "$using std::vector;"]
    used = []
    usings = []

    def note_using(ns, t):
        # Field types name structures of the class's namespace unless qualified.
        if t.kind == "struct":
            q = t.name if "::" in t.name else "%s::%s" % (ns, t.name)
            if q not in usings:
                usings.append(q)
        for a in t.args:
            note_using(ns, a)

    for name, (d, s) in structs.items():
        note_using(d.namespace, Type("struct", name))
        for f in s.fields:
            note_using(d.namespace, f.type)
    out += ["$using %s;" % q for q in usings]
    out.append("")
    seen = set()
    for kind, name, ctor, fields, where in members:
        if kind != "vector" and name in seen or kind == "vector" and name in used:
            raise DescError("%s: %s listed twice" % (where, name))
        if kind == "const":
            # A constant's C name of its own, so that no native enumerator
            # of the same name is touched; scripts see the plain name.
            seen.add(name)
            out.append("$static const double zelconst_%s = %d;" % (name, ctor))
            out.append("#define zelconst_%s @ %s" % (name, name))
            continue
        if kind == "vector":
            if name not in seen:
                raise DescError("%s: vector of %s before its class" % (where, name))
            used.append(name)
            continue
        seen.add(name)
        d, s = structs[name]
        names = [f.name for f in s.fields]
        if fields == ["*"]:
            chosen = s.fields
        else:
            for f in fields:
                if f not in names:
                    raise DescError("%s: %s has no member %s" % (where, name, f))
            chosen = [f for f in s.fields if f.name in fields]
        out.append("class %s {" % name)
        if ctor == "new":
            out.append("  %s();" % name)
        elif ctor == "gc":
            out.append("  ~%s();" % name)
        for f in chosen:
            out.append("  %s %s;" % (bind_type(f.type, "%s %s" % (s.where, f.name)), f.name))
        out += ["};", ""]
    if used:
        out += ["class vector {",
                "  TOLUA_TEMPLATE_BIND(T, %s)" % ", ".join(used),
                "  void clear();", "  int size() const;",
                "  const T& operator[](int index) const;", "  T& operator[](int index);",
                "  void push_back(T val);", "  void pop_back();", "  bool empty() const;",
                "  vector();", "  ~vector();", "};", ""]
    return "\n".join(out)


class Message:
    def __init__(self, id_, name, transport, request, reply, decoded, constant, where, timed=True):
        self.id, self.name, self.transport = id_, name, transport
        self.request, self.reply = request, reply
        self.decoded, self.constant, self.where = decoded, constant, where
        self.timed = timed

    def in_reply_table(self):
        if self.transport == "http":
            return self.decoded
        return self.reply is not None or self.transport == "router"


TRANSPORTS = {"game": "Game", "dir": "Directory", "router": "Router", "http": "Http"}
# The message head carries the id in 16 bits.
MAX_MESSAGE_ID = 32767


def parse_messages(path):
    """Message list: '<id> <Name> <transport> <request|-> <reply|-> [decoded] [untimed] [CONSTANT]'."""
    out = []
    with open(path, encoding="utf-8") as f:
        for no, raw in enumerate(f, 1):
            words = raw.split("#", 1)[0].split()
            if not words:
                continue
            where = "%s:%d" % (path, no)
            if len(words) < 5:
                raise DescError("%s: expected '<id> <Name> <transport> <request> <reply> [decoded] [untimed] [CONSTANT]'" % where)
            id_text, name, transport, request, reply = words[:5]
            if not re.match(r"^[1-9][0-9]*$", id_text) or int(id_text) > MAX_MESSAGE_ID:
                raise DescError("%s: id %r is not a number from 1 to %d" % (where, id_text, MAX_MESSAGE_ID))
            if not re.match(r"^[A-Z][A-Za-z0-9]*$", name):
                raise DescError("%s: name %r is not a type name" % (where, name))
            if transport not in TRANSPORTS:
                raise DescError("%s: transport %r is none of %s" % (where, transport, ", ".join(sorted(TRANSPORTS))))
            structs = []
            for t in (request, reply):
                if t == "-":
                    structs.append(None)
                elif re.match(r"^[A-Za-z_][A-Za-z0-9_]*::[A-Za-z_][A-Za-z0-9_]*$", t):
                    structs.append(t)
                else:
                    raise DescError("%s: %r is neither '-' nor Namespace::Structure" % (where, t))
            decoded, timed, constant = False, True, None
            for w in words[5:]:
                if w == "decoded" and not decoded:
                    decoded = True
                elif w == "untimed" and timed:
                    timed = False
                elif re.match(r"^[A-Z][A-Z0-9_]*$", w) and constant is None:
                    constant = w
                else:
                    raise DescError("%s: unexpected %r" % (where, w))
            if decoded and transport != "http":
                raise DescError("%s: only http commands take 'decoded'" % where)
            if not timed and structs[0] is None:
                raise DescError("%s: 'untimed' is for a message the client sends (it has no request)" % where)
            m = Message(int(id_text), name, transport, structs[0], structs[1], decoded, constant, where, timed)
            for o in out:
                if o.id == m.id:
                    raise DescError("%s: id %d is also %s" % (where, m.id, o.name))
                if o.name == m.name:
                    raise DescError("%s: name %s twice" % (where, m.name))
                if m.constant and o.constant == m.constant:
                    raise DescError("%s: constant %s twice" % (where, m.constant))
            out.append(m)
    out.sort(key=lambda m: m.id)
    return out


def emit_messages(messages, descs):
    """The message traits and table over the structures of `descs`."""
    found = {}
    for d in descs:
        for s in d.structs:
            found["%s::%s" % (d.namespace, s.name)] = d
    headers = []
    for m in messages:
        for t in (m.request, m.reply):
            if t is None:
                continue
            if t not in found:
                raise DescError("%s: no structure %s" % (m.where, t))
            h = header_path(found[t].stem, found[t].prefix)
            if h not in headers:
                headers.append(h)

    def cstr(text):
        return '"%s"' % text if text else '""'

    out = ["// Generated by tools/wyzgen.py from the message description; do not edit.",
           "#pragma once", "#include <cstddef>", ""]
    out += ['#include "%s"' % h for h in sorted(headers)]
    out += ["", "namespace msg {", "",
            "// How a message travels: to the game server, to the directory server,",
            "// as the router booking, or as a command of the HTTP envelope.",
            "enum class Transport { Game, Directory, Router, Http };", "",
            "// Each message: its id (the message head's, or the HTTP command), its",
            "// name (the scripts' protocol constant where it has one), how it travels,",
            "// whether the client's reply table decodes it, whether its request starts",
            "// the reply timer (false where nobody waits for the reply), and its request",
            "// and reply structures (void where it has none) with their names (empty",
            "// for none).", ""]
    for m in messages:
        out += ["struct %s {" % m.name,
                "  static constexpr int kId = %d;" % m.id,
                "  static constexpr const char* kName = %s;" % cstr(m.constant or m.name),
                "  static constexpr Transport kTransport = Transport::%s;" % TRANSPORTS[m.transport],
                "  static constexpr bool kDecoded = %s;" % ("true" if m.in_reply_table() else "false"),
                "  static constexpr bool kTimed = %s;" % ("true" if m.timed else "false"),
                "  using Request = %s;" % (m.request or "void"),
                "  using Reply = %s;" % (m.reply or "void"),
                "  static constexpr const char* kRequestName = %s;" % cstr(m.request),
                "  static constexpr const char* kReplyName = %s;" % cstr(m.reply),
                "};", ""]
    out += ["// A list of message traits types.", "template <typename... M>", "struct List {};", "",
            "// Every message, in ascending order of id.",
            "using All = List<%s>;" % ", ".join(m.name for m in messages), "",
            "// The messages of the client's reply table, in ascending order of id.",
            "using Decoded = List<%s>;" % ", ".join(m.name for m in messages if m.in_reply_table()), "",
            "struct Info {", "  int id;", "  const char* name;", "  Transport transport;", "  bool decoded;",
            "  bool timed;",
            "  const char* request;  // empty: none", "  const char* reply;    // empty: none", "};", "",
            "// Every message, in ascending order of id.",
            "inline constexpr Info kTable[] = {"]
    for m in messages:
        out.append("    {%s::kId, %s::kName, %s::kTransport, %s::kDecoded, %s::kTimed, %s::kRequestName, %s::kReplyName}," %
                   ((m.name,) * 7))
    out += ["};", "inline constexpr std::size_t kCount = sizeof kTable / sizeof kTable[0];", "",
            "// The row of a message id, or null for an id not described.",
            "inline constexpr const Info* find(int id) {",
            "  for (const Info& row : kTable)",
            "    if (row.id == id) return &row;",
            "  return nullptr;", "}", "",
            "}  // namespace msg", ""]
    return "\n".join(out)


EMITTERS = {"header": [(emit_header, ".h")], "source": [(emit_source, ".cpp")],
            "samples": [(emit_samples, "_samples.h"), (emit_samples_source, "_samples.cpp")],
            "pkg": [(emit_pkg, ".pkg")]}


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", help="folder of the outputs")
    ap.add_argument("--emit", action="append", choices=sorted(list(EMITTERS) + ["messages"]), required=True)
    ap.add_argument("--prefix", default=DEFAULT_PREFIX, help="include folder of the generated headers")
    ap.add_argument("--members", help="member list of the bind output")
    ap.add_argument("--bind-out", help="the bind output's file")
    ap.add_argument("--root", default=".", help="source root the bind output's includes start from")
    ap.add_argument("--messages", help="message description of the messages output and of the bind output's message constants")
    ap.add_argument("--messages-out", help="the messages output's file")
    ap.add_argument("descriptions", nargs="+")
    a = ap.parse_args(argv)
    try:
        if "messages" in a.emit:
            if not a.messages or not a.messages_out:
                raise DescError("--messages and --messages-out are needed")
            descs = []
            for path in a.descriptions:
                desc = parse(path)
                desc.prefix = a.prefix
                descs.append(desc)
            write_if_changed(a.messages_out, emit_messages(parse_messages(a.messages), descs))
            return 0
        if a.members:
            descs = []
            for path in a.descriptions:
                desc = parse(path)
                # A description in <folder>/desc/ makes headers included as <folder>/<name>.h.
                folder = os.path.dirname(os.path.dirname(os.path.abspath(path)))
                desc.prefix = os.path.relpath(folder, a.root)
                descs.append(desc)
            messages = parse_messages(a.messages) if a.messages else None
            write_if_changed(a.bind_out, emit_bind(descs, parse_members(a.members, messages)))
            return 0
        if not a.out:
            raise DescError("--out is needed")
        for path in a.descriptions:
            desc = parse(path)
            desc.prefix = a.prefix
            for kind in a.emit:
                for fn, suffix in EMITTERS[kind]:
                    write_if_changed(os.path.join(a.out, desc.stem + suffix), fn(desc))
    except DescError as e:
        print("wyzgen: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
