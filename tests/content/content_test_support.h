#pragma once
// Where the content tests find the sources and the packaged tree, and a log
// capture for the game's loaders.

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "tools/assetc/content_tables.h"
#include "tools/assetc/diagnostics.h"
#include "tools/assetc/world_map_source.h"

// The repository's asset sources (assets/).
inline std::string SourceAssets() { return std::string(VARNHOLT_SOURCE_DIR) + "/assets/"; }

// The packaged tree the build wrote (set by CTest), or the default build's.
inline std::string PackagedAssets() {
  const char* dir = std::getenv("VARNHOLT_ASSETS");
  return dir ? std::string(dir) + "/" : std::string(VARNHOLT_SOURCE_DIR) + "/build/assets/";
}

inline std::string TestData(const std::string& name) {
  const char* dir = std::getenv("VARNHOLT_TEST_DATA");
  return (dir ? std::string(dir) : std::string(VARNHOLT_SOURCE_DIR) + "/tests/data") + "/content/" + name;
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The CSV sources of the tables, read as the asset compiler reads them.
inline bool LoadSourceTables(assetc::ContentTables& tables, assetc::Diagnostics& diag) {
  assetc::BuildContext ctx;
  ctx.sourceRoot = SourceAssets();
  ctx.diag = &diag;
  return assetc::LoadContentTables(ctx, tables);
}

// The world map's Tiled source, read as the asset compiler reads it.
inline bool LoadSourceWorldMap(assetc::WorldMapSource& map, assetc::Diagnostics& diag) {
  const std::string path = SourceAssets() + assetc::kWorldMapSource;
  assetc::TiledMap tiled;
  return assetc::ReadTiledMap(path, ReadText(path), diag, tiled) && assetc::ParseWorldMap(path, tiled, diag, map);
}

// Points the game's file layer at the packaged tree while it lives.
class PackagedAssetRoot {
 public:
  PackagedAssetRoot() : old_(engine::FileUtils::instance().assetRoot()) {
    engine::FileUtils::instance().setAssetRoot(PackagedAssets());
  }
  ~PackagedAssetRoot() { engine::FileUtils::instance().setAssetRoot(old_); }
  PackagedAssetRoot(const PackagedAssetRoot&) = delete;
  PackagedAssetRoot& operator=(const PackagedAssetRoot&) = delete;

 private:
  std::string old_;
};

// Collects the engine's log lines while it lives.
class LogCapture {
 public:
  LogCapture() {
    engine::setLogToStderr(false);
    engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
  }
  ~LogCapture() {
    engine::setLogSink(nullptr);
    engine::setLogToStderr(true);
  }
  // Lines containing `part`.
  std::vector<std::string> matching(const std::string& part) const {
    std::vector<std::string> out;
    for (const std::string& line : lines)
      if (line.find(part) != std::string::npos) out.push_back(line);
    return out;
  }
  std::vector<std::string> lines;
};
