#pragma once
// Property lists in XML (dict, array, string, integer, real, true, false, date,
// data), parsed with pugixml into a small value tree.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class PlistValue {
 public:
  enum class Type { Null, Dict, Array, String, Integer, Real, Bool };

  Type type() const { return type_; }
  bool isNull() const { return type_ == Type::Null; }
  bool isDict() const { return type_ == Type::Dict; }
  bool isArray() const { return type_ == Type::Array; }

  // Null value when missing or not a dict.
  const PlistValue& operator[](const std::string& key) const;
  const PlistValue& at(size_t index) const;
  size_t size() const;
  const std::map<std::string, PlistValue>& dict() const { return dict_; }
  const std::vector<PlistValue>& array() const { return array_; }

  // Conversions with a fallback for the wrong type. Strings holding numbers
  // convert to numbers and back; a number that is not finite, or too large for
  // an integer, gives the fallback.
  std::string asString(const std::string& fallback = "") const;
  int64_t asInt(int64_t fallback = 0) const;
  double asReal(double fallback = 0) const;
  bool asBool(bool fallback = false) const;

  static PlistValue makeString(const std::string& s, Type type = Type::String);
  static PlistValue makeBool(bool b);
  static PlistValue makeDict();
  static PlistValue makeArray();
  std::map<std::string, PlistValue>& mutableDict() { return dict_; }
  std::vector<PlistValue>& mutableArray() { return array_; }

 private:
  Type type_ = Type::Null;
  std::string text_;
  bool bool_ = false;
  std::map<std::string, PlistValue> dict_;
  std::vector<PlistValue> array_;
};

// Parses the plist's top-level value; false (and a log line naming `where`)
// when the text is not a valid plist.
bool parsePlist(const std::string& text, PlistValue& out, const std::string& where);

// "{1,2}" -> (1, 2) and "{{1,2},{3,4}}" -> (1, 2, 3, 4); false when malformed.
bool parsePlistNumbers(const std::string& text, std::vector<float>& out);

}  // namespace engine
