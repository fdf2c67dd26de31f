#pragma once
// The table grid: one text table at a time (512 lines x 64 fields of text
// cells), loaded from a packaged or saved file and queried as text, integer or
// float. Every load replaces the whole grid; loaders copy what they need.
//
// Format: a line feed ends a line, the separator (comma, or tab for the
// localized text) ends a field, the two characters backslash and n stand for a
// line feed inside a cell, every other byte is kept. No quoting, no trimming.

#include <cstddef>
#include <cstdint>
#include <string>

constexpr int kTableLines = 512;
constexpr int kTableFields = 64;

extern std::string g_Table[kTableLines * kTableFields];
extern int32_t g_TableCol;  // lines of the last table
extern int32_t g_TableRow;  // highest field index seen on any line

// Packaged scrambled table: 1, or 0 when the asset cannot be opened.
int LoadTableSCRes(const char* name);
// Saved scrambled table in the writable directory, else the packaged one.
int LoadTableSCFile(const char* name);
// Plain packaged tables, comma or tab separated.
void LoadTable(const char* name);
void LoadTableText(const char* name);
// The same with the separator given: 1, or 0 (grid untouched) when the asset
// cannot be read.
int LoadPlainTable(const char* name, char separator);
// Copies a packaged asset's stored bytes, through the scrambler, into a file
// of the writable directory. 1, or 0 when the asset cannot be opened or the
// file cannot be written.
int ConvertResToSCFile(const char* resourceName, const char* fileName);

// Parses `size` bytes into the grid. Text past line 511 or field 63 is
// dropped with a log line naming `what`.
void ParseTable(const uint8_t* bytes, int32_t size, char separator, const char* what);

int32_t GetTableCol();
int32_t GetTableRow();
// Out-of-grid cells read as "", 0 and 0.0.
const char* GetTableStr(int32_t line, int32_t field);
int32_t GetTableInt(int32_t line, int32_t field);
float GetTableFloat(int32_t line, int32_t field);
// Copies a text cell into a fixed field of `size` bytes, cut so the field
// keeps its terminating zero.
void CopyTableStr(int32_t line, int32_t field, char* out, size_t size);
