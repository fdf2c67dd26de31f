// Fuzzes the scrambled stream readers (writable-directory files and packaged
// resource files) with any file contents and any sequence of read lengths:
// reads must stay inside the caller's buffer and the key must stay in step.
//
// Input: one byte n (number of reads, at most 16), n 16-bit read lengths
// (signed, little-endian), then the file's bytes.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "framework/res_file.h"
#include "framework/sc_file.h"
#include "framework/wipi.h"

namespace {

std::string s_dir;

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  if (size) std::fwrite(data, 1, size, file);
  std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogToStderr(false);
  char pattern[] = "/tmp/varnholt-fuzz-XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  s_dir = pattern;
  engine::FileUtils::instance().setWritablePath(s_dir);
  engine::FileUtils::instance().setAssetRoot(s_dir);
  InitWipi();
  InitFileSystem();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t reads = data[0] % 17;
  if (size < 1 + 2 * reads) return 0;
  std::vector<int32_t> lengths;
  for (size_t i = 0; i < reads; ++i) {
    lengths.push_back(static_cast<int16_t>(data[1 + 2 * i] | (data[2 + 2 * i] << 8)));
  }
  const uint8_t* contents = data + 1 + 2 * reads;
  const size_t contentSize = size - 1 - 2 * reads;
  writeFile(s_dir + "/stream.dat", contents, contentSize);

  const int32_t handle = SCFileOpen("stream.dat", 0);
  if (handle >= 0) {
    int32_t expectedPosition = 0;
    for (int32_t length : lengths) {
      std::vector<uint8_t> buffer(length > 0 ? static_cast<size_t>(length) : 1);
      const int32_t got = SCFileRead(handle, buffer.data(), length);
      if (got < 0 || got > (length > 0 ? length : 0)) std::abort();
      if (length > 0) expectedPosition += length;
      if (sfs.position != expectedPosition) std::abort();
    }
    SCFileReadInt(handle);
    SCFileClose(handle);
  }

  const int32_t slot = M_OpenResFile("stream.dat");
  if (slot >= 0) {
    for (int32_t length : lengths) {
      std::vector<uint8_t> buffer(length > 0 ? static_cast<size_t>(length) : 1);
      const int32_t got = M_SCReadResFile(slot, buffer.data(), length);
      if (got < 0 || got > (length > 0 ? length : 0)) std::abort();
    }
    M_SCReadResFileInt(slot);
    M_CloseResFile(slot);
  }
  return 0;
}
