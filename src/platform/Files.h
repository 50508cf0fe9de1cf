#pragma once
#include <string>

namespace platform {

// Whole-file read; throws std::runtime_error naming the file when it cannot be read.
std::string ReadTextFile(const std::string& path);
// Writes through a temporary file and a rename, so a crash never leaves half a file.
void WriteTextFileAtomic(const std::string& path, const std::string& text);
bool FileExists(const std::string& path);
void MakeDirectories(const std::string& path);

}  // namespace platform
