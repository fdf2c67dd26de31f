#pragma once
// The words the database tables write in their symbolic columns and the numbers
// the code compares them with.

constexpr int kDefineWordCount = 54;

// The value of the first word equal to `text` (exact, case-sensitive), else 0.
int GetDefineInt(const char* text);
