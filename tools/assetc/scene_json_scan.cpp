/*
 * Walks a JSON text once and notes where each value starts, so that messages about a parsed
 * document can name a line and column. Scanner follows the nesting by recursion: value hands
 * objects and arrays on, and these call value again with a longer pointer. It checks no syntax, so
 * the text must already have passed a parser. Pointers given to locate must be escaped with
 * jsonPointerToken, as the scanner's are, to match.
 */
#include "tools/assetc/scene_json_scan.h"

#include <set>

namespace assetc {

namespace {

class Scanner {
 public:
  Scanner(const std::string& text, JsonLocations& out) : text_(text), out_(out) {
    // A byte order mark is passed over but counted, so a value right after it is at column 4, as
    // locationOfOffset would count it.
    if (text_.compare(0, 3, "\xEF\xBB\xBF") == 0) advance(3);
  }

  void value(const std::string& pointer) {
    skipSpace();
    if (at_ >= text_.size()) return;
    // Noted before the value is read, while the cursor is still on its first character. For a
    // repeated key the later place replaces the earlier one.
    out_.values[pointer] = here();
    char c = text_[at_];
    if (c == '{') {
      object(pointer);
    } else if (c == '[') {
      array(pointer);
    } else if (c == '"') {
      string();
    } else {
      while (at_ < text_.size() && !isDelimiter(text_[at_])) advance(1);
    }
  }

 private:
  static bool isDelimiter(char c) {
    return c == ',' || c == ']' || c == '}' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
  }

  JsonLocation here() const { return {line_, column_}; }

  // Every move of the cursor goes through here, since line_ and column_ stay right only if each
  // byte passed is looked at.
  void advance(size_t n) {
    for (size_t i = 0; i < n && at_ < text_.size(); ++i, ++at_) {
      if (text_[at_] == '\n') {
        ++line_;
        column_ = 1;
      } else {
        ++column_;
      }
    }
  }

  void skipSpace() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
      advance(1);
    }
  }

  // The raw text between the quotes, with escapes decoded well enough for
  // key comparison (\uXXXX is kept as written).
  std::string string() {
    std::string s;
    advance(1);
    while (at_ < text_.size() && text_[at_] != '"') {
      if (text_[at_] == '\\' && at_ + 1 < text_.size()) {
        char e = text_[at_ + 1];
        switch (e) {
          case 'n': s += '\n'; break;
          case 't': s += '\t'; break;
          case 'r': s += '\r'; break;
          case 'b': s += '\b'; break;
          case 'f': s += '\f'; break;
          case 'u': s += "\\u"; break;
          default: s += e; break;
        }
        advance(2);
        continue;
      }
      s += text_[at_];
      advance(1);
    }
    advance(1);
    return s;
  }

  void object(const std::string& pointer) {
    advance(1);
    std::set<std::string> keys;
    for (;;) {
      skipSpace();
      if (at_ >= text_.size()) return;
      if (text_[at_] == '}') {
        advance(1);
        return;
      }
      if (text_[at_] == ',') {
        advance(1);
        continue;
      }
      JsonLocation keyAt = here();
      std::string key = text_[at_] == '"' ? string() : std::string();
      const std::string child = pointer + "/" + jsonPointerToken(key);
      if (!keys.insert(key).second) out_.duplicateKeys.emplace_back(child, keyAt);
      skipSpace();
      if (at_ < text_.size() && text_[at_] == ':') advance(1);
      value(child);
    }
  }

  void array(const std::string& pointer) {
    advance(1);
    size_t index = 0;
    for (;;) {
      skipSpace();
      if (at_ >= text_.size()) return;
      if (text_[at_] == ']') {
        advance(1);
        return;
      }
      if (text_[at_] == ',') {
        advance(1);
        continue;
      }
      value(pointer + "/" + std::to_string(index++));
    }
  }

  const std::string& text_;
  JsonLocations& out_;
  size_t at_ = 0;
  int line_ = 1;
  int column_ = 1;
};

}  // namespace

std::string jsonPointerToken(const std::string& key) {
  std::string out;
  // One pass over the characters, so the ~ of an added ~1 is not escaped again: a/b~c becomes
  // a~1b~0c.
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

JsonLocations scanJsonLocations(const std::string& text) {
  JsonLocations out;
  Scanner scanner(text, out);
  scanner.value("");
  return out;
}

JsonLocation JsonLocations::locate(const std::string& pointer) const {
  std::string p = pointer;
  // Cuts the last token until a known pointer is left: a missing /root/size gives the place of
  // /root. The empty pointer is the whole document; without even that the result is 0, 0.
  for (;;) {
    auto it = values.find(p);
    if (it != values.end()) return it->second;
    if (p.empty()) return {};
    size_t slash = p.rfind('/');
    p = slash == std::string::npos ? std::string() : p.substr(0, slash);
  }
}

JsonLocation locationOfOffset(const std::string& text, size_t offset) {
  JsonLocation at{1, 1};
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++at.line;
      at.column = 1;
    } else {
      ++at.column;
    }
  }
  return at;
}

}  // namespace assetc
