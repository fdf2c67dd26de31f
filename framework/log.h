#pragma once
// The game's log lines go to the engine log. Failures begin ">> Fail!" or ">> !ERROR".

void MLog(const char* text);
void MLog1(const char* format, ...) __attribute__((format(printf, 1, 2)));
