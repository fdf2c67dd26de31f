/*
 * Stores the running game and a small separate play record, each behind a version block that is
 * skipped on loading. Save and Load pass one open file through a fixed series of sections, so both
 * must list them in the same order. A successful Save also writes the play record, which holds the
 * language and play time. Loading that record starts from defaults and passes the accepted
 * language on to the running game.
 */
#include "world/save_game.h"

#include <cstring>

#include "core/game_state.h"
#include "core/pending_services.h"
#include "framework/log.h"
#include "framework/sc_file.h"
#include "framework/wipi.h"
#include "presentation/stage.h"
#include "world/economy.h"
#include "world/enemy_army.h"
#include "world/le_bytes.h"
#include "world/map_path.h"
#include "world/stored_stream.h"
#include "world/world_notice.h"

const char* const kSaveFileName = "varnholt0.svd";
const char* const kRecordFileName = "varnholt0.rec";

namespace {

// Writers open an existing file first, else create it.
int OpenForWriting(const char* name) {
    int file = SCFileOpen(name, 2);
    if (file < 0) file = SCFileOpen(name, 1);
    return file;
}

void WriteVersionBlock(StoredWriter& out) {
    char version[kVersionBlockSize];
    MakeVersionBlock(version);
    out.write(version, sizeof version);
}

// The field order is the stored layout and must match DecodePlayRecord. LoadRecord also uses this
// to prepare its default bytes.
void EncodePlayRecord(uint8_t out[kPlayRecordSize]) {
    le::Writer w(out, kPlayRecordSize);
    w.i32(rec.language);
    w.bytes(rec.reserved, sizeof rec.reserved);
    w.i32(rec.playSeconds);
}

void DecodePlayRecord(const uint8_t in[kPlayRecordSize]) {
    le::Reader r(in, kPlayRecordSize);
    rec.language = r.i32();
    r.bytes(rec.reserved, sizeof rec.reserved);
    rec.playSeconds = r.i32();
}

}  // namespace

void Save() {
    int file = OpenForWriting(kSaveFileName);
    if (file < 0) {
        MLog(">> Fail! Save : cannot open varnholt0.svd");
        SendWorldNotice(WORLD_SAVED, kSaveFileName, 0);
        return;
    }
    SCFileWriter out(file);
    WriteVersionBlock(out);
    WriteEconomySection(out);
    // The helpers taking the handle and those taking the writer work on the same file, so their
    // calls cannot be reordered without changing the format that Load expects.
    SaveMyCardDeck(file);
    SaveEventState(file);
    SaveMyItem(file);
    WriteArmySection(out);
    SaveUnitUpgradeLevel(file);
    // The file layer writes a temporary file and renames it on close, so a
    // failed write (a full disk) keeps the previous save whole.
    if (!SCFileClose(file)) {
        MLog(">> Fail! Save : write failed, the previous save is kept");
        SendWorldNotice(WORLD_SAVED, kSaveFileName, 0);
        return;
    }
    // Success is announced only after the close has succeeded, and only then is the play record
    // refreshed.
    SendWorldNotice(WORLD_SAVED, kSaveFileName, 1);
    SaveRecord();
}

bool Load() {
    if (!M_IsFile(kSaveFileName)) {
        MLog(">> Fail! No Save File");
        return false;
    }
    int file = SCFileOpen(kSaveFileName, 0);
    if (file < 0) {
        MLog(">> Fail! No Save File (1)");
        return false;
    }
    SCFileReader in(file);
    // Each section is applied only when it is whole; after a damaged one the
    // stream cannot be trusted, so the sections after it keep the new game.
    const char* stoppedAt = nullptr;
    if (!in.skip(kVersionBlockSize)) {
        stoppedAt = "version";
    } else if (!ReadEconomySection(in)) {
        stoppedAt = "economy";
    } else {
        // These three report no result here, so the army section is the next point where a broken
        // stream is noticed.
        LoadMyCardDeck(file);
        LoadEventState(file);
        LoadMyItem(file);
        if (!ReadArmySection(in)) {
            stoppedAt = "armies";
        } else {
            LoadUnitUpgradeLevel(file);
        }
    }
    SCFileClose(file);
    if (stoppedAt) {
        MLog1(">> Fail! Load : damaged save file, stopped at the %s section", stoppedAt);
        return false;
    }
    MLog(">> Success! Load Saved File!");
    return true;
}

void SaveRecord() {
    // The running game's language is the current one, so it is copied into the record before
    // encoding.
    rec.language = mg.language;
    int file = OpenForWriting(kRecordFileName);
    if (file < 0) {
        MLog(">> Fail! SaveRecord : cannot open varnholt0.rec");
        return;
    }
    SCFileWriter out(file);
    WriteVersionBlock(out);
    // The stored length lets LoadRecord accept records shorter or longer than its own.
    out.writeInt(kPlayRecordSize);
    uint8_t bytes[kPlayRecordSize];
    EncodePlayRecord(bytes);
    out.write(bytes, sizeof bytes);
    SCFileClose(file);
}

void LoadRecord() {
    // The defaults are set before any file access, so each early return leaves a zeroed record
    // with the present language.
    std::memset(&rec, 0, sizeof rec);
    rec.language = mg.language;
    if (!M_IsFile(kRecordFileName)) {
        MLog(">> Fail! No Rec File");
        return;
    }
    int file = SCFileOpen(kRecordFileName, 0);
    if (file < 0) {
        MLog(">> Fail! No Rec File (1)");
        return;
    }
    SCFileReader in(file);
    int32_t length = 0;
    uint8_t bytes[kPlayRecordSize];
    // Fills the buffer with the defaults, so a shorter stored record replaces only its leading
    // fields and the rest decode to their defaults.
    EncodePlayRecord(bytes);
    // The checks stop at the first failure, so the length is tested only after it has been read.
    bool ok = in.skip(kVersionBlockSize) && in.readInt(&length) && length >= 0;
    if (ok) {
        // A longer record is cut to the known size; its remaining bytes are left unread, since
        // nothing follows that is needed.
        size_t take = static_cast<size_t>(length) < sizeof bytes ? static_cast<size_t>(length) : sizeof bytes;
        ok = in.read(bytes, take);
    }
    SCFileClose(file);
    if (!ok) {
        MLog(">> Fail! LoadRecord : damaged record file");
        rec.language = mg.language;
        return;
    }
    DecodePlayRecord(bytes);
    // A language the game does not have keeps the platform's.
    if (rec.language < 0 || rec.language > 4) {
        MLog1(">> Fail! LoadRecord : unknown language %d", rec.language);
        rec.language = mg.language;
    }
    mg.language = rec.language;
    MLog(">> Success! Load Rec File!");
}

bool IsSaveFile() { return M_IsFile(kSaveFileName) != 0; }

void DelSaveFile() {
    // Removes the game save only; the play record with language and play time stays.
    M_FileDel(kSaveFileName);
    NextGameState(GAME_STATE_TITLE);
}
