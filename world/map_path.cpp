/*
 * Holds the world-map paths in one global list and moves them between memory, the editable
 * worldmap.mdt and the packaged resource. Both loaders end in ReadWorldMapData, which expects
 * version, identifier, territories and paths in exactly the order SaveCastleFile writes them. The
 * path block itself goes through the shared record-block helpers, with one encoded state per
 * record. A new game tries the writable file first and falls back to the resource when that file
 * is absent, cannot be opened or cannot be read whole.
 */
#include "world/map_path.h"

#include <algorithm>
#include <cstring>

#include "framework/log.h"
#include "framework/platform/platform.h"
#include "framework/res_file.h"
#include "framework/sc_file.h"
#include "framework/wipi.h"
#include "world/castle_rule.h"
#include "world/record_block.h"
#include "world/stored_stream.h"

std::vector<std::unique_ptr<mappath>> __mapPathList;
const char* const kWorldMapFileName = "worldmap.mdt";

// Clears only the state member, since zeroing the whole object would also wipe the virtual table
// pointer.
mappath::mappath() { std::memset(&state, 0, sizeof state); }

void mappath::set(int fromStage) {
    std::memset(&state, 0, sizeof state);
    state.fromStage = fromStage;
}

bool mappath::addPoint(float x, float y) {
    // pointCount can come straight from a stored record, so both ends are checked before it is
    // used as an index. With 127 points the new one goes to index 127; with 128 nothing changes.
    if (state.pointCount < 0 || state.pointCount >= kMapPathMaxPoints) return false;
    state.points[state.pointCount] = {x, y};
    state.pointCount++;
    return true;
}

void InitMapPahtList() { __mapPathList.clear(); }

void FreeMapPathList() {
    __mapPathList.clear();
    __mapPathList.shrink_to_fit();
}

// The two passes make a stored a-to-b path win even when a b-to-a path stands earlier in the list.
// For a reverse match the points run from b to a, so callers that care about direction must
// compare fromStage. The list keeps ownership: the pointer dies when the list is cleared or
// reloaded.
mappath* GetMapPath(int a, int b) {
    for (auto& path : __mapPathList) {
        if (path->state.fromStage == a && path->state.toStage == b) return path.get();
    }
    for (auto& path : __mapPathList) {
        if (path->state.fromStage == b && path->state.toStage == a) return path.get();
    }
    return nullptr;
}

void WriteMapPathBlock(StoredWriter& out) {
    WriteRecordBlock(out, static_cast<int>(__mapPathList.size()), kMapPathStateSize, [](int i, uint8_t* bytes) {
        EncodeMapPathState(__mapPathList[static_cast<size_t>(i)]->state, bytes);
    });
}

bool ReadMapPathBlock(StoredReader& in) {
    std::vector<std::unique_ptr<mappath>> loaded;
    bool whole = ReadRecordBlock(in, kMaxMapPaths, kMapPathStateSize, "LoadMapPath", "path",
                                 [&](const uint8_t* bytes, size_t length) {
                                     // Each path starts zeroed because decoding only overlays the
                                     // bytes present; a short record therefore leaves its later
                                     // fields at 0.
                                     auto path = std::make_unique<mappath>();
                                     DecodeMapPathState(bytes, length, &path->state);
                                     loaded.push_back(std::move(path));
                                 });
    if (!whole) return false;
    __mapPathList = std::move(loaded);
    return true;
}

bool LoadMapPathFile(long file) {
    SCFileReader in(file);
    return ReadMapPathBlock(in);
}

bool LoadMapPathRes(long resource) {
    ResFileReader in(resource);
    return ReadMapPathBlock(in);
}

void SaveMapPath(long file) {
    SCFileWriter out(file);
    WriteMapPathBlock(out);
}

bool ReadWorldMapData(StoredReader& in) {
    // The version and identifier blocks are not used when reading.
    if (!in.skip(kVersionBlockSize + kIdentifierBlockSize)) {
        MLog(">> Fail! LoadWorldMapData : file too short");
        return false;
    }
    if (!LoadCastleStageBlock(in)) return false;
    return ReadMapPathBlock(in);
}

bool LoadWorldMapDataFromFile() {
    if (M_IsFile(kWorldMapFileName)) {
        int file = SCFileOpen(kWorldMapFileName, 0);
        if (file >= 0) {
            MLog("LoadWorldMapDataFromFile : Exist file!");
            SCFileReader in(file);
            bool ok = ReadWorldMapData(in);
            // Closed before the result is examined, so the handle is released on the fallback
            // route too.
            SCFileClose(file);
            if (ok) return true;
            // A damaged edited map must not leave a new game without territories.
            MLog(">> Fail! LoadWorldMapDataFromFile : damaged file, using the resource");
            return LoadWorldMapDataFromRes();
        }
    }
    MLog(">> Fail! LoadWorldMapDataFromFile : No file!");
    return LoadWorldMapDataFromRes();
}

bool LoadWorldMapDataFromRes() {
    char name[64];
    // The full name has 21 characters, well inside the 64-byte buffer.
    std::snprintf(name, sizeof name, "data/map/%s", kWorldMapFileName);
    int slot = M_OpenResFile(name);
    if (slot < 0) {
        MLog(">> Fail! LoadWorldMapDataFromRes : No resource!");
        return false;
    }
    ResFileReader in(slot);
    bool ok = ReadWorldMapData(in);
    M_CloseResFile(slot);
    if (!ok) {
        MLog(">> Fail! LoadWorldMapDataFromRes : damaged resource!");
        return false;
    }
    MLog(">> Success! LoadWorldMapDataFromRes!");
    return true;
}

namespace {

// Zero-padded or cut, without a terminator when the text fills the block.
void FillTextBlock(char* out, size_t size, const char* text) {
    // Zeroing first pads short text: 5 characters in a 16-byte block leave 11 zero bytes. Null
    // text gives a block of zeros.
    std::memset(out, 0, size);
    if (text) std::memcpy(out, text, std::min(std::strlen(text), size));
}

}  // namespace

void MakeVersionBlock(char out[kVersionBlockSize]) { FillTextBlock(out, kVersionBlockSize, M_GetVersion()); }

void WriteEditCastleRuleBlock(StoredWriter& out) {
    // Every map starts with only the home territory as the player's.
    for (auto& rule : __castleRuleArray) {
        // This changes the live rules, not just the written copy, so ownership in memory is reset
        // as well after an editor save.
        if (rule->state.stageIndex != kHomeStageIndex) rule->state.whos = WHOS_ENEMY;
    }
    WriteCastleRuleBlock(out);
}

void SaveEditCastleRule(long file) {
    SCFileWriter out(file);
    WriteEditCastleRuleBlock(out);
}

void SaveCastleFile() {
    int file = SCFileOpen(kWorldMapFileName, 2);
    // Mode 1 is tried only after mode 2 has failed, so an existing file is opened before one is
    // created.
    if (file < 0) file = SCFileOpen(kWorldMapFileName, 1);
    if (file < 0) {
        MLog(">> Fail! SaveCastleFile : cannot open worldmap.mdt");
        return;
    }
    SCFileWriter out(file);
    char version[kVersionBlockSize];
    MakeVersionBlock(version);
    out.write(version, sizeof version);
    char identifier[kIdentifierBlockSize];
    FillTextBlock(identifier, sizeof identifier, M_GetUDID());
    out.write(identifier, sizeof identifier);
    WriteEditCastleRuleBlock(out);
    WriteMapPathBlock(out);
    SCFileClose(file);
}

void DelCastleFile() { M_FileDel(kWorldMapFileName); }
