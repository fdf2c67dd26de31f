#pragma once
// The save file "varnholt0.svd" (the whole game, rewritten after every change
// that matters) and the play record "varnholt0.rec" (language, play time).

extern const char* const kSaveFileName;    // "varnholt0.svd"
extern const char* const kRecordFileName;  // "varnholt0.rec"
constexpr int kPlayRecordSize = 32;

void Save();
// Reads the save file over the new game. Sections are applied in order while
// they are whole; at the first damaged or missing one loading stops and the
// rest stays as the new game set it up. True when the whole file was read.
bool Load();
void SaveRecord();
void LoadRecord();
bool IsSaveFile();
void DelSaveFile();
