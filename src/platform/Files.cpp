#include "platform/Files.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace platform {

std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error(path + ": cannot be read");
    }
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteTextFileAtomic(const std::string& path, const std::string& text) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            throw std::runtime_error(temp + ": cannot be written");
        }
        out << text;
        if (!out.flush()) {
            throw std::runtime_error(temp + ": write failed");
        }
    }
    std::filesystem::rename(temp, path);
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

void MakeDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) {
        throw std::runtime_error(path + ": cannot create directory: " + ec.message());
    }
}

}  // namespace platform
