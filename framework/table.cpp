/*
 * Turns delimited text into one shared grid of string cells and answers queries on it. The loaders
 * differ in where the bytes come from and how they are read, but each that succeeds ends in
 * ParseTable, which replaces the grid. Since g_Table, g_TableCol and g_TableRow are globals, a
 * query answers for the last table parsed, and a pointer from GetTableStr must not be kept across
 * a load.
 */
#include "framework/table.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/log.h"
#include "framework/res_file.h"
#include "framework/sc_file.h"
#include "framework/wipi.h"

std::string g_Table[kTableLines * kTableFields];
int32_t g_TableCol;
int32_t g_TableRow;

namespace {

const std::string* cellAt(int32_t line, int32_t field) {
  if (line < 0 || line >= kTableLines || field < 0 || field >= kTableFields) {
    MLog1(">> !ERROR GetTable : cell (%d, %d) is outside the table", line, field);
    return nullptr;
  }
  return &g_Table[line * kTableFields + field];
}

}  // namespace

void ParseTable(const uint8_t* bytes, int32_t size, char separator, const char* what) {
  for (std::string& cell : g_Table) cell.clear();
  int32_t line = 0;
  int32_t field = 0;
  bool dropped = false;
  g_TableRow = 0;
  for (int32_t p = 0; p < size; ++p) {
    const uint8_t b = bytes[p];
    // Past the end this reads as 0, so a backslash that is the last byte is kept as an ordinary
    // character.
    const uint8_t next = p + 1 < size ? bytes[p + 1] : 0;
    if (b == '\n') {
      ++line;
      field = 0;
    } else if (b == static_cast<uint8_t>(separator)) {
      ++field;
    } else {
      char c = static_cast<char>(b);
      if (b == '\\' && next == 'n') {
        c = '\n';
        ++p;
      }
      if (line < kTableLines && field < kTableFields) {
        g_Table[line * kTableFields + field] += c;
      } else {
        dropped = true;
      }
    }
    if (field > g_TableRow) g_TableRow = field;
  }
  // A line feed at the very end still opens one more, empty line: "a,b\nc\n" counts 3 lines, and
  // empty input counts 1.
  g_TableCol = line + 1;
  // The grid ends where the file may not: keep the counts inside it too.
  if (g_TableCol > kTableLines) g_TableCol = kTableLines;
  // This is an index, not a count, so its ceiling is 63 while the line count may reach 512.
  if (g_TableRow >= kTableFields) g_TableRow = kTableFields - 1;
  if (dropped) {
    MLog1(">> !ERROR LoadTable : %s passes %d lines or %d fields; the rest is dropped", what ? what : "table",
          kTableLines, kTableFields);
  }
}

int LoadTableSCRes(const char* name) {
  const int32_t slot = M_OpenResFile(name);
  if (slot < 0) {
    MLog(">> Fail! LoadTableSCRes : No resource!");
    return 0;
  }
  const int32_t size = M_GetResFileSize(slot);
  std::vector<uint8_t> bytes(static_cast<size_t>(size) + 1);
  M_SCReadResFile(slot, bytes.data(), size);
  M_CloseResFile(slot);
  ParseTable(bytes.data(), size, ',', name);
  MLog("LoadTableSCRes : Exist resource!");
  return 1;
}

int LoadTableSCFile(const char* name) {
  int32_t handle = -1;
  // A missing or empty save gives size 0 and is not opened, which leads to the packaged table
  // below.
  if (M_GetFileSize(name) > 0) handle = SCFileOpen(name, 0);
  if (handle < 0) {
    MLog(">> Fail! LoadTableSCFile : No save file!");
    return LoadTableSCRes(name);
  }
  const int32_t size = __fileSize;
  std::vector<uint8_t> bytes(static_cast<size_t>(size) + 1);
  const int32_t got = SCFileRead(handle, bytes.data(), size);
  SCFileClose(handle);
  // Only the bytes that were read are parsed; after a short read the zero-filled rest of the
  // buffer would otherwise become cell text.
  ParseTable(bytes.data(), got < size ? got : size, ',', name);
  return 1;
}

int LoadPlainTable(const char* name, char separator) {
  int32_t size = 0;
  uint8_t* bytes = M_OpenResFileData(name, &size);
  if (!bytes) return 0;
  ParseTable(bytes, size, separator, name);
  M_CloseResFileData(bytes);
  return 1;
}

// The result is dropped, so after a failed load the grid still holds the table parsed before.
void LoadTable(const char* name) { LoadPlainTable(name, ','); }

void LoadTableText(const char* name) { LoadPlainTable(name, '\t'); }

int ConvertResToSCFile(const char* resourceName, const char* fileName) {
  int32_t size = 0;
  uint8_t* bytes = M_OpenResFileData(resourceName, &size);
  if (!bytes) {
    MLog(">> Fail! ConvertResToSCFile : No resource!");
    return 0;
  }
  int32_t handle = SCFileOpen(fileName, 2);
  if (handle < 0) handle = SCFileOpen(fileName, 1);
  int ok = 0;
  if (handle >= 0) {
    const int32_t written = size > 0 ? SCFileWrite(handle, bytes, size) : 0;
    // The close comes first in the condition so that it runs even when the write was short.
    ok = SCFileClose(handle) == 1 && written == size;
  }
  M_CloseResFileData(bytes);
  if (!ok) MLog1(">> Fail! ConvertResToSCFile : cannot write %s", fileName ? fileName : "");
  return ok;
}

int32_t GetTableCol() { return g_TableCol; }

int32_t GetTableRow() { return g_TableRow; }

const char* GetTableStr(int32_t line, int32_t field) {
  const std::string* cell = cellAt(line, field);
  return cell ? cell->c_str() : "";
}

void CopyTableStr(int32_t line, int32_t field, char* out, size_t size) {
  if (!out || size == 0) return;
  // strncpy also zero-fills the rest of the field. With size 4, "abcdef" is stored as "abc".
  std::strncpy(out, GetTableStr(line, field), size - 1);
  out[size - 1] = '\0';
}

int32_t GetTableInt(int32_t line, int32_t field) {
  const std::string* cell = cellAt(line, field);
  if (!cell) return 0;
  // atoi, but a number too long for 32 bits is clamped instead of undefined.
  const long long value = std::strtoll(cell->c_str(), nullptr, 10);
  // "99999999999" gives 2147483647; "12abc" gives 12, and a cell with no leading number gives 0.
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

float GetTableFloat(int32_t line, int32_t field) {
  const std::string* cell = cellAt(line, field);
  return cell ? static_cast<float>(std::strtod(cell->c_str(), nullptr)) : 0.0f;
}
