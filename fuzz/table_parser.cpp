// Fuzzes the table grid parser: any bytes, comma or tab separated, must stay
// inside the 512 x 64 grid and keep the counts inside it.

#include <cstdint>
#include <cstdlib>

#include "engine/log.h"
#include "framework/table.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogToStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const char separator = (data[0] & 1) ? '\t' : ',';
  ParseTable(data + 1, static_cast<int32_t>(size - 1), separator, "fuzz");
  if (GetTableCol() < 1 || GetTableCol() > kTableLines) std::abort();
  if (GetTableRow() < 0 || GetTableRow() >= kTableFields) std::abort();
  for (int32_t line = 0; line < GetTableCol(); line += 37) {
    for (int32_t field = 0; field <= GetTableRow(); ++field) {
      GetTableInt(line, field);
      GetTableFloat(line, field);
      GetTableStr(line, field);
    }
  }
  return 0;
}
