#include "world/stored_stream.h"

#include "framework/res_file.h"
#include "framework/sc_file.h"
#include "framework/wipi.h"

// The scrambled layer keeps one position for the open file (g_filePointer) and
// the size of the file last opened (__fileSize); only one stream is open at a time.
size_t SCFileReader::remaining() const {
    if (handle_ < 0 || handle_ >= kWipiHandleCount) return 0;
    long left = static_cast<long>(__fileSize) - static_cast<long>(g_filePointer);
    return left > 0 ? static_cast<size_t>(left) : 0;
}

bool SCFileReader::read(void* out, size_t n) {
    if (n > remaining()) return false;
    if (n == 0) return true;
    return SCFileRead(static_cast<int32_t>(handle_), out, static_cast<int32_t>(n)) == static_cast<int32_t>(n);
}

bool SCFileWriter::write(const void* data, size_t n) {
    if (n == 0) return true;
    return SCFileWrite(static_cast<int32_t>(handle_), data, static_cast<int32_t>(n)) == static_cast<int32_t>(n);
}

size_t ResFileReader::remaining() const {
    if (slot_ < 0 || slot_ >= kResFileSlots || !_resFile[slot_].inUse) return 0;
    long left = static_cast<long>(_resFile[slot_].size) - static_cast<long>(_resFile[slot_].position);
    return left > 0 ? static_cast<size_t>(left) : 0;
}

bool ResFileReader::read(void* out, size_t n) {
    if (n > remaining()) return false;
    if (n == 0) return true;
    return M_SCReadResFile(static_cast<int32_t>(slot_), out, static_cast<int32_t>(n)) == static_cast<int32_t>(n);
}
