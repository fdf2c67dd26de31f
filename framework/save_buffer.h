#pragma once
// An in-memory save buffer in one WIPI memory block: bytes are appended plain
// or scrambled (with the running key position of `sfs`).

#include <cstdint>

extern int32_t saveID;
extern int32_t saveSize;

int32_t OpenSaveBuf(int32_t size);  // the block's handle, 0 when none is free
void CloseSaveBuf();
// Bytes appended; an append that would pass the block's end is refused (0).
int32_t SaveBuf(const void* data, int32_t length);
int32_t SCSaveBuf(const void* data, int32_t length);
int32_t GetSaveID();
uint8_t* GetSaveBuf();
int32_t GetSaveBufSize();
