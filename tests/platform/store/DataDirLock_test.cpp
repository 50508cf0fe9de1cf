#include "platform/store/DataDirLock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "support/TestHost.h"

namespace {

// Another process's hold on the lock file: flock locks belong to an open file, so a second
// open of the file stands for another game.
struct OtherGame {
    int fd = -1;
    explicit OtherGame(const std::string& dir) {
        fd = ::open((dir + "/quibble.lock").c_str(), O_RDWR | O_CREAT, 0644);
    }
    bool Lock() { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }
    ~OtherGame() { ::close(fd); }
};

TEST(DataDirLockTest, SecondGameIsRefusedAndTheFirstKeepsItsLock) {
    const std::string dir = MakeTempDir("quibble-lock-");
    {
        auto mine = platform::DataDirLock::Acquire(dir);
        EXPECT_EQ(platform::DataDirLock::Acquire(dir), mine) << "hosts of one process share it";
        OtherGame other(dir);
        EXPECT_FALSE(other.Lock());
    }
    OtherGame other(dir);
    ASSERT_TRUE(other.Lock()) << "released with its last holder";
    try {
        platform::DataDirLock::Acquire(dir);
        FAIL() << "took a directory another game holds";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(dir + ": the game data is in use by another Quibble"),
                  std::string::npos)
            << e.what();
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
