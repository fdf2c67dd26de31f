#pragma once
// World-map paths between territories and the world-map data file
// "worldmap.mdt" (territories of a new game and the paths).
#include <memory>
#include <vector>

#include "world/map_path_state.h"

class StoredReader;
class StoredWriter;

// One path; kept by __mapPathList; never drawn.
class mappath {
public:
    mappath();
    virtual ~mappath() = default;
    // Starts an empty path from `fromStage`.
    void set(int fromStage);
    // Appends a point; false when the path already holds 128.
    bool addPoint(float x, float y);
    _MAPPATHSTATE state;
};

extern std::vector<std::unique_ptr<mappath>> __mapPathList;

// Most paths a file may bring; more marks a damaged file.
constexpr int kMaxMapPaths = 4096;

extern const char* const kWorldMapFileName;  // "worldmap.mdt"
constexpr int kVersionBlockSize = 16;
constexpr int kIdentifierBlockSize = 40;

void InitMapPahtList();
void FreeMapPathList();
// The first path from a to b; else the first from b to a; else null.
mappath* GetMapPath(int a, int b);

// The path block: count, then per path its length and record. Readers replace
// the list only when the whole block is there.
void WriteMapPathBlock(StoredWriter& out);
bool ReadMapPathBlock(StoredReader& in);
bool LoadMapPathFile(long file);
bool LoadMapPathRes(long resource);
void SaveMapPath(long file);

// The map data for a new game: the writable copy when there is one, else the
// packaged resource.
bool LoadWorldMapDataFromFile();
bool LoadWorldMapDataFromRes();
// Reads a whole map data stream (version, identifier, territories, paths).
bool ReadWorldMapData(StoredReader& in);

// Editor: writes the writable "worldmap.mdt".
void SaveCastleFile();
void SaveEditCastleRule(long file);
void WriteEditCastleRuleBlock(StoredWriter& out);
void DelCastleFile();

// The 16-byte version block (the platform's version text, zero-padded or cut).
void MakeVersionBlock(char out[kVersionBlockSize]);
