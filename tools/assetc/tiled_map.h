#pragma once
// Maps saved by the Tiled editor in its JSON format (orthogonal, uncompressed
// CSV-style layer data), reduced to what the map kinds need: the map's size
// and properties, tile layers as grids of tile properties, and object layers
// with their objects in file order (the order designers see in Tiled).

#include <map>
#include <string>
#include <vector>

#include "tools/assetc/diagnostics.h"

namespace assetc {

// A custom property as Tiled writes it; numbers keep their text for messages.
struct TiledProperty {
  std::string type;  // "int", "float", "string", "bool", ...
  std::string text;  // the value as text
  double number = 0;
};

using TiledProperties = std::map<std::string, TiledProperty>;

struct TiledPoint {
  double x = 0;
  double y = 0;
};

struct TiledObject {
  int id = 0;
  std::string name;
  std::string type;  // "type" (Tiled 1.8) or "class" (1.9 and later)
  double x = 0, y = 0, width = 0, height = 0;  // (x, y) the top-left corner, also for tile objects
  bool point = false;
  std::vector<TiledPoint> polyline;  // absolute map points
  TiledProperties properties;
  int line = 0;  // line of the object in the source, for messages
};

struct TiledTileLayer {
  std::string name;
  int width = 0, height = 0;
  std::vector<int> tiles;  // global tile ids without flip bits, row by row; 0 = empty
  int line = 0;
};

struct TiledObjectLayer {
  std::string name;
  std::vector<TiledObject> objects;
  int line = 0;
};

struct TiledMap {
  int width = 0, height = 0;          // in tiles
  int tileWidth = 0, tileHeight = 0;  // in points
  TiledProperties properties;
  std::vector<TiledTileLayer> tileLayers;
  std::vector<TiledObjectLayer> objectLayers;
  std::map<int, TiledProperties> tileProperties;  // by global tile id (embedded tilesets)

  const TiledTileLayer* tileLayer(const std::string& name) const;
  const TiledObjectLayer* objectLayer(const std::string& name) const;
};

// Parses a Tiled JSON map. Faults (not JSON, not an orthogonal map, compressed
// layer data, external tilesets whose tiles carry properties) are reported
// through `diag` with the file name; false when something was reported.
bool ReadTiledMap(const std::string& file, const std::string& text, Diagnostics& diag, TiledMap& out);

// Property helpers: the value, or `fallback` when the property is missing.
int PropertyInt(const TiledProperties& properties, const std::string& name, int fallback);
std::string PropertyText(const TiledProperties& properties, const std::string& name, const std::string& fallback);
bool HasProperty(const TiledProperties& properties, const std::string& name);

}  // namespace assetc
