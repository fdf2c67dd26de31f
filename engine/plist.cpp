/*
 * Turns property-list XML into a tree of typed values and reads numbers out of brace-and-comma
 * strings. Parsing recurses through dicts and arrays, and one malformed element fails the whole
 * document. Numbers stay as text in the tree and are converted when asked for. Lookups and
 * conversions do not fail: they give a shared null value or the caller's fallback.
 */
#include "engine/plist.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/log.h"

namespace engine {

namespace {

// One shared null returned by reference, so lookups can be chained: v["a"]["b"] is valid even when
// "a" is missing.
const PlistValue& nullValue() {
  static const PlistValue value;
  return value;
}

// Deep files are refused rather than risking the stack.
constexpr int kMaxDepth = 64;

// Reads one element and recurses for containers; the top value has depth 0. `out` is assigned
// before the contents are read, so after a failure it may hold a partial container.
bool readValue(const pugi::xml_node& node, PlistValue& out, int depth) {
  if (depth > kMaxDepth) return false;
  const char* name = node.name();
  if (std::strcmp(name, "dict") == 0) {
    out = PlistValue::makeDict();
    std::string key;
    bool haveKey = false;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
      // Skips nodes such as comments between the elements.
      if (child.type() != pugi::node_element) continue;
      if (std::strcmp(child.name(), "key") == 0) {
        key = child.text().as_string();
        haveKey = true;
        continue;
      }
      if (!haveKey) return false;
      PlistValue value;
      if (!readValue(child, value, depth + 1)) return false;
      // For a repeated key, the last value wins.
      out.mutableDict()[key] = std::move(value);
      haveKey = false;
    }
    // A key left without a value makes the dict invalid.
    return !haveKey;
  }
  if (std::strcmp(name, "array") == 0) {
    out = PlistValue::makeArray();
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) continue;
      PlistValue value;
      if (!readValue(child, value, depth + 1)) return false;
      out.mutableArray().push_back(std::move(value));
    }
    return true;
  }
  // Dates and data are kept as their raw text; nothing is decoded here.
  if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0) {
    out = PlistValue::makeString(node.text().as_string());
    return true;
  }
  if (std::strcmp(name, "integer") == 0) {
    out = PlistValue::makeString(node.text().as_string(), PlistValue::Type::Integer);
    return true;
  }
  if (std::strcmp(name, "real") == 0) {
    out = PlistValue::makeString(node.text().as_string(), PlistValue::Type::Real);
    return true;
  }
  if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
    out = PlistValue::makeBool(name[0] == 't');
    return true;
  }
  // An unknown element name is an error, not a null.
  return false;
}

}  // namespace

const PlistValue& PlistValue::operator[](const std::string& key) const {
  if (type_ != Type::Dict) return nullValue();
  auto it = dict_.find(key);
  return it == dict_.end() ? nullValue() : it->second;
}

const PlistValue& PlistValue::at(size_t index) const {
  if (type_ != Type::Array || index >= array_.size()) return nullValue();
  return array_[index];
}

size_t PlistValue::size() const {
  if (type_ == Type::Dict) return dict_.size();
  if (type_ == Type::Array) return array_.size();
  return 0;
}

std::string PlistValue::asString(const std::string& fallback) const {
  switch (type_) {
    case Type::String:
    case Type::Integer:
    case Type::Real: return text_;
    case Type::Bool: return bool_ ? "true" : "false";
    default: return fallback;
  }
}

int64_t PlistValue::asInt(int64_t fallback) const {
  // A number out of range ("1e300") cannot convert: the fallback instead.
  const double value = asReal(std::nan(""));
  // Text that is no number arrives here as NaN, which fails both comparisons and so also gives the
  // fallback. The limits lie just inside the int64_t range, where the cast is defined.
  return value > -9.2e18 && value < 9.2e18 ? static_cast<int64_t>(value) : fallback;
}

double PlistValue::asReal(double fallback) const {
  if (type_ == Type::Bool) return bool_ ? 1 : 0;
  if (type_ != Type::String && type_ != Type::Integer && type_ != Type::Real) return fallback;
  const char* begin = text_.c_str();
  char* end = nullptr;
  // Converts the leading number and ignores what follows, so "12px" gives 12; only text that does
  // not start with a number gives the fallback.
  double value = std::strtod(begin, &end);
  return end == begin || !std::isfinite(value) ? fallback : value;
}

bool PlistValue::asBool(bool fallback) const {
  if (type_ == Type::Bool) return bool_;
  if (type_ == Type::String || type_ == Type::Integer) {
    if (text_ == "true" || text_ == "YES") return true;
    if (text_ == "false" || text_ == "NO") return false;
    // Other text counts as a number: "2" is true, "0" is false, and text that is no number gives
    // the fallback.
    return asInt(fallback ? 1 : 0) != 0;
  }
  return fallback;
}

PlistValue PlistValue::makeString(const std::string& s, Type type) {
  PlistValue v;
  v.type_ = type;
  v.text_ = s;
  return v;
}

PlistValue PlistValue::makeBool(bool b) {
  PlistValue v;
  v.type_ = Type::Bool;
  v.bool_ = b;
  return v;
}

PlistValue PlistValue::makeDict() {
  PlistValue v;
  v.type_ = Type::Dict;
  return v;
}

PlistValue PlistValue::makeArray() {
  PlistValue v;
  v.type_ = Type::Array;
  return v;
}

bool parsePlist(const std::string& text, PlistValue& out, const std::string& where) {
  pugi::xml_document doc;
  pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
  if (!result) {
    log(">> Fail! plist: %s is not valid XML: %s (offset %d)", where.c_str(), result.description(),
        static_cast<int>(result.offset));
    return false;
  }
  pugi::xml_node root = doc.child("plist");
  // The plist wrapper is optional: without it, the document's first element is taken as the value.
  pugi::xml_node top = root ? root.first_child() : doc.first_child();
  while (top && top.type() != pugi::node_element) top = top.next_sibling();
  if (!top || !readValue(top, out, 0)) {
    log(">> Fail! plist: %s has no readable top value", where.c_str());
    return false;
  }
  return true;
}

// Braces and white space are skipped without checking their nesting, so "{{1,2},{3,4}}" gives 1,
// 2, 3, 4. After a failure `out` may hold the numbers read so far.
bool parsePlistNumbers(const std::string& text, std::vector<float>& out) {
  out.clear();
  const char* p = text.c_str();
  // True at the start and after a comma. It rejects "1,,2" and a leading comma, and two numbers
  // with no comma between them, such as "1 2".
  bool expectNumber = true;
  while (*p) {
    char c = *p;
    if (c == '{' || c == '}' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      ++p;
      continue;
    }
    if (c == ',') {
      if (expectNumber) return false;
      expectNumber = true;
      ++p;
      continue;
    }
    if (!expectNumber) return false;
    char* end = nullptr;
    float value = std::strtof(p, &end);
    if (end == p || !std::isfinite(value)) return false;
    out.push_back(value);
    expectNumber = false;
    p = end;
  }
  // Refuses input without numbers and a trailing comma, as in "1,".
  return !out.empty() && !expectNumber;
}

}  // namespace engine
