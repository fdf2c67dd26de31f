// Fuzzes the resource-pack parser and part extraction: no part may be read
// from outside the pack's data area.

#include <cstdint>
#include <cstdlib>

#include "engine/log.h"
#include "framework/mix_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogToStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  MixFile pack;
  InitMixFile(&pack);
  const int32_t count = M_GetMixFile(&pack, data, static_cast<int32_t>(size));
  if (count < 0 || count > kMixMaxParts) std::abort();
  for (int32_t index = -1; index <= count; ++index) {
    int32_t length = -7;
    uint8_t* part = M_GetResFromMixFile(&pack, index, &length);
    if (part) {
      if (length < 0 || length > pack.dataSize) std::abort();
      std::free(part);
    }
  }
  M_CloseMixFile(&pack);
  return 0;
}
