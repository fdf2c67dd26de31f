#pragma once
// Times as the screens show them: "mm:ss", or "hh:mm:ss" from one hour on.

extern char __strTime[128];

// Writes the time of `seconds` to `buffer` (at least 48 bytes).
void SetTimeStr(char* buffer, int seconds);
// The text in __strTime (overwritten by every call); negative counts as 0.
const char* GetTimeStr(int seconds);
