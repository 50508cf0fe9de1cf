#pragma once
#include <cstdint>
#include <string>

namespace platform {

// Whole-file read; throws std::runtime_error naming the file when it cannot be read.
std::string ReadTextFile(const std::string& path);
// Writes through a temporary file and a rename, so a crash never leaves half a file.
void WriteTextFileAtomic(const std::string& path, const std::string& text);
bool FileExists(const std::string& path);
void MakeDirectories(const std::string& path);
// Changes whenever the file is written again (its modification time and size); -1 while it is
// missing.
int64_t FileStamp(const std::string& path);

}  // namespace platform
