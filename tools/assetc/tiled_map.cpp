/*
 * Turns the text of a Tiled JSON map into a TiledMap: the header is checked first, then
 * properties, tilesets and layers are read in that order. The JSON tree carries no positions, so
 * line numbers for messages come from a second look at the raw text, which walks forward in step
 * with the objects. Tilesets and layers report faults and let their neighbours be read, while a
 * wrong JSON type throws and ends the whole read in ReadTiledMap.
 */
#include "tools/assetc/tiled_map.h"

#include <cstdint>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace assetc {

namespace {

using nlohmann::json;

// Tiled stores flips in the three highest bits of a tile id.
constexpr uint32_t kTiledFlipBits = 0xE0000000u;

int LineAt(const std::string& text, size_t position) {
  int line = 1;
  for (size_t i = 0; i < position && i < text.size(); i++) line += text[i] == '\n';
  return line;
}

// Lines of every object, found in the order Tiled writes them: after the
// n-th "objects" key come that layer's objects, each with its "id" key first.
class ObjectLines {
 public:
  explicit ObjectLines(const std::string& text) : text_(text) {}

  // Must be called for object layers in file order and before their objects are read, since the
  // cursor only moves forward.
  void enterObjectLayer() {
    cursor_ = text_.find("\"objects\"", cursor_);
    layerLine_ = cursor_ == std::string::npos ? 0 : LineAt(text_, cursor_);
  }
  int layerLine() const { return layerLine_; }
  // Call it once per object, in order; a skipped or extra call shifts the lines of the objects
  // after it. Once a search fails, the cursor stays at npos and later lines are 0.
  int nextObject() {
    if (cursor_ == std::string::npos) return 0;
    cursor_ = text_.find("\"id\"", cursor_ + 1);
    return cursor_ == std::string::npos ? 0 : LineAt(text_, cursor_);
  }

 private:
  const std::string& text_;
  size_t cursor_ = 0;
  int layerLine_ = 0;
};

TiledProperties ReadProperties(const json& owner) {
  TiledProperties out;
  const auto it = owner.find("properties");
  if (it == owner.end() || !it->is_array()) return out;
  for (const json& p : *it) {
    if (!p.is_object() || !p.contains("name")) continue;
    TiledProperty property;
    property.type = p.value("type", std::string("string"));
    // The conditional makes a temporary json, which the const reference keeps alive. A missing
    // value becomes null, which leaves the text empty and the number 0.
    const json& value = p.contains("value") ? p["value"] : json();
    if (value.is_number()) {
      property.number = value.get<double>();
      std::ostringstream text;
      // Integers are printed as such because a stream writes a double with six significant digits:
      // 1234567 would come out as 1.23457e+06.
      if (value.is_number_integer()) text << value.get<long long>();
      else text << value.get<double>();
      property.text = text.str();
    } else if (value.is_boolean()) {
      property.number = value.get<bool>() ? 1 : 0;
      property.text = value.get<bool>() ? "true" : "false";
    } else if (value.is_string()) {
      property.text = value.get<std::string>();
      property.number = std::atof(property.text.c_str());
    }
    out[p["name"].get<std::string>()] = property;
  }
  return out;
}

std::string DirectoryOf(const std::string& file) {
  const size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

bool ReadTileset(const std::string& file, const json& entry, Diagnostics& diag, TiledMap& out) {
  // Taken from the map's own entry before an external file replaces `tileset`, because the map
  // decides where the tileset's ids begin.
  const int firstgid = entry.value("firstgid", 1);
  json tileset = entry;
  if (entry.contains("source")) {
    // An external tileset: Tiled's JSON form (.tsj or .json) beside the map.
    const std::string source = entry["source"].get<std::string>();
    const std::string path = DirectoryOf(file) + source;
    std::ifstream in(path);
    if (!in) {
      diag.error(file, 0, 0, "cannot read the tileset \"" + source + "\"");
      return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    tileset = json::parse(buffer.str(), nullptr, false);
    if (tileset.is_discarded()) {
      diag.error(path, 0, 0, "the tileset is not JSON (save it as a .tsj tileset)");
      return false;
    }
  }
  const auto tiles = tileset.find("tiles");
  if (tiles == tileset.end() || !tiles->is_array()) return true;
  for (const json& tile : *tiles) {
    if (!tile.is_object() || !tile.contains("id")) continue;
    // Tile ids in a tileset are local; with firstgid 65, local tile 3 is stored under global id
    // 68, the number the layer data uses.
    out.tileProperties[firstgid + tile["id"].get<int>()] = ReadProperties(tile);
  }
  return true;
}

bool ReadObject(const json& o, ObjectLines& lines, TiledObject& object) {
  object.line = lines.nextObject();
  object.id = o.value("id", 0);
  object.name = o.value("name", std::string());
  object.type = o.value("type", o.value("class", std::string()));
  object.x = o.value("x", 0.0);
  object.y = o.value("y", 0.0);
  object.width = o.value("width", 0.0);
  object.height = o.value("height", 0.0);
  object.point = o.value("point", false);
  // A tile object stands on its bottom-left corner; every other shape hangs
  // from its top-left one, which is what the map kinds count cells from.
  if (o.contains("gid")) object.y -= object.height;
  object.properties = ReadProperties(o);
  if (o.contains("polyline") && o["polyline"].is_array()) {
    for (const json& p : o["polyline"]) {
      // Tiled writes polyline points relative to the object, so its position is added: an object
      // at x 100 with a point at x 20 gives 120.
      object.polyline.push_back(TiledPoint{object.x + p.value("x", 0.0), object.y + p.value("y", 0.0)});
    }
  }
  return true;
}

bool ReadLayers(const std::string& file, const std::string& text, const json& layers, ObjectLines& lines,
                Diagnostics& diag, TiledMap& out) {
  bool ok = true;
  for (const json& layer : layers) {
    const std::string type = layer.value("type", std::string());
    const std::string name = layer.value("name", std::string());
    if (type == "group") {
      // Grouped layers land in the same flat lists as the others, and the shared `lines` keeps its
      // place across the recursion. The call stands before `&& ok` so that it still runs after an
      // earlier fault.
      ok = ReadLayers(file, text, layer.value("layers", json::array()), lines, diag, out) && ok;
    } else if (type == "tilelayer") {
      TiledTileLayer tiles;
      tiles.name = name;
      tiles.width = layer.value("width", 0);
      tiles.height = layer.value("height", 0);
      // Finds the first spot where the name is written in exactly this form, with no space after
      // the colon. Only the line shown in messages depends on it.
      const size_t at = text.find("\"name\":\"" + name + "\"");
      tiles.line = at == std::string::npos ? 0 : LineAt(text, at);
      if (layer.contains("encoding") && layer["encoding"] != "csv") {
        diag.error(file, tiles.line, 0,
                   "tile layer \"" + name + "\" is stored encoded; set the map's tile layer format to CSV in Tiled");
        ok = false;
        continue;
      }
      for (const json& id : layer.value("data", json::array())) {
        // Read as unsigned because a flip bit can push the id past the range of int: a flipped
        // tile 5 may be stored as 2147483653 and becomes 5 again here.
        tiles.tiles.push_back(static_cast<int>(id.get<uint32_t>() & ~kTiledFlipBits));
      }
      // Keeps the rule that cell (column, row) is at row * width + column; a 24 x 16 layer must
      // bring 384 ids.
      if (static_cast<int>(tiles.tiles.size()) != tiles.width * tiles.height) {
        diag.error(file, tiles.line, 0, "tile layer \"" + name + "\" does not hold width x height tiles");
        ok = false;
        continue;
      }
      out.tileLayers.push_back(std::move(tiles));
    } else if (type == "objectgroup") {
      lines.enterObjectLayer();
      TiledObjectLayer objects;
      objects.name = name;
      objects.line = lines.layerLine();
      for (const json& o : layer.value("objects", json::array())) {
        TiledObject object;
        ReadObject(o, lines, object);
        objects.objects.push_back(std::move(object));
      }
      out.objectLayers.push_back(std::move(objects));
    }
  }
  return ok;
}

}  // namespace

// The first layer of that exact name wins, and nullptr means there is none. The pointer refers
// into the map's vector, so it must not outlive the map or a change to its layers.
const TiledTileLayer* TiledMap::tileLayer(const std::string& name) const {
  for (const TiledTileLayer& layer : tileLayers)
    if (layer.name == name) return &layer;
  return nullptr;
}

const TiledObjectLayer* TiledMap::objectLayer(const std::string& name) const {
  for (const TiledObjectLayer& layer : objectLayers)
    if (layer.name == name) return &layer;
  return nullptr;
}

namespace {

bool ReadTiledMapChecked(const std::string& file, const std::string& text, Diagnostics& diag, TiledMap& out) {
  const json map = json::parse(text, nullptr, false);
  if (map.is_discarded() || !map.is_object()) {
    diag.error(file, 0, 0, "not a JSON document (save the map from Tiled as JSON)");
    return false;
  }
  // Infinite maps store their tiles in chunks rather than in one "data" array, which ReadLayers
  // relies on. A missing orientation is refused too.
  if (map.value("orientation", std::string()) != "orthogonal" || map.value("infinite", false)) {
    diag.error(file, 0, 0, "the map must be orthogonal and of fixed size (not infinite)");
    return false;
  }
  out.width = map.value("width", 0);
  out.height = map.value("height", 0);
  out.tileWidth = map.value("tilewidth", 0);
  out.tileHeight = map.value("tileheight", 0);
  if (out.width <= 0 || out.height <= 0 || out.tileWidth <= 0 || out.tileHeight <= 0) {
    diag.error(file, 0, 0, "the map has no size");
    return false;
  }
  out.properties = ReadProperties(map);
  bool ok = true;
  for (const json& tileset : map.value("tilesets", json::array())) ok = ReadTileset(file, tileset, diag, out) && ok;
  ObjectLines lines(text);
  ok = ReadLayers(file, text, map.value("layers", json::array()), lines, diag, out) && ok;
  return ok;
}

}  // namespace

bool ReadTiledMap(const std::string& file, const std::string& text, Diagnostics& diag, TiledMap& out) {
  out = TiledMap{};
  // A value of the wrong JSON type (a string where Tiled writes a number) throws.
  try {
    // After a false result `out` may be partly filled, as whatever was read before the fault stays
    // in it.
    return ReadTiledMapChecked(file, text, diag, out);
  } catch (const nlohmann::json::exception& e) {
    diag.error(file, 0, 0, std::string("unexpected JSON content: ") + e.what());
    return false;
  }
}

// The fallback stands in only for a missing property. One that is present but holds no number
// gives 0, true gives 1, and a fraction is cut, so 2.9 gives 2.
int PropertyInt(const TiledProperties& properties, const std::string& name, int fallback) {
  const auto it = properties.find(name);
  return it == properties.end() ? fallback : static_cast<int>(it->second.number);
}

std::string PropertyText(const TiledProperties& properties, const std::string& name, const std::string& fallback) {
  const auto it = properties.find(name);
  return it == properties.end() ? fallback : it->second.text;
}

bool HasProperty(const TiledProperties& properties, const std::string& name) {
  return properties.count(name) != 0;
}

}  // namespace assetc
