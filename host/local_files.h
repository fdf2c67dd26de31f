#pragma once
// Small whole-file helpers for the desktop host's own files. Writes go to a
// temporary file first and are renamed over the target, so a crash never
// leaves a half-written file.

#include <optional>
#include <string>

std::optional<std::string> ReadWholeFile(const std::string& path);
bool WriteFileAtomically(const std::string& path, const std::string& bytes);
bool CopyFileAtomically(const std::string& from, const std::string& to);
// Creates the directory and its missing parents.
bool MakeDirectory(const std::string& path);
