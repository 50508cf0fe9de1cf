#include "platform/Files.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace platform {

std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        throw std::runtime_error(path + ": cannot be read");
    }
    // One read of the whole file: streaming it through a string stream copies it piece by
    // piece, which was a tenth of the browser's boot.
    const std::streamoff size = in.tellg();
    if (size > 0) {
        std::string text(static_cast<size_t>(size), '\0');
        in.seekg(0);
        in.read(text.data(), static_cast<std::streamsize>(size));
        if (in.bad()) {
            throw std::runtime_error(path + ": cannot be read");
        }
        text.resize(static_cast<size_t>(in.gcount()));
        return text;
    }
    // No size known (a pipe, or a file that says 0 and has more): read it as it comes.
    in.clear();
    in.seekg(0);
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

int64_t FileStamp(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        return -1;
    }
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec +
           static_cast<int64_t>(st.st_size);
}

}  // namespace platform
