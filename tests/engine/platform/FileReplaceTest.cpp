/*
 * Checks that ReplaceFile puts new contents in place of old ones as a whole or reports a
 * FileWriteError. Each test works on a path in its own scratch folder, then reads the file back
 * and, where leftovers matter, lists the folder. Links and devices get their own tests, since
 * replacing the path itself would destroy them.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "engine/platform/FileReplace.h"
#include "tests/engine/platform/ScratchDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Binary mode compares the bytes as stored. A file that can't be opened reads as empty, just like
// an empty one.
std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sorted because a directory is listed in no particular order.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class FileReplacing : public ::testing::Test {
protected:
    testing::ScratchDir m_scratch;
    const fs::path m_file = m_scratch.Path() / "record.json";
};

TEST_F(FileReplacing, ANewFileIsCreatedAndAnOldOneReplacedKeepingItsPermissions) {
    ReplaceFile(m_file, "first");
    EXPECT_EQ(Contents(m_file), "first");
    // Set between the two writes, so the mode checked below has to be carried over from the old
    // file.
    fs::permissions(m_file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ReplaceFile(m_file, "second, longer than the first");
    EXPECT_EQ(Contents(m_file), "second, longer than the first");
    EXPECT_EQ(fs::status(m_file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ReplaceFile(m_file, "");
    EXPECT_EQ(Contents(m_file), "");
    EXPECT_EQ(Names(m_scratch.Path()), std::vector<std::string>{"record.json"}) << "nothing left beside it";
}

// A full disk: the write of the new contents fails, and the old file is still whole. (A file size
// limit stands in for the full disk, in a child process so the limit stays there.)
TEST_F(FileReplacing, AFailedWriteLeavesTheOldFileWholeAndNothingBeside) {
    const std::string old(1000, 'o');
    ReplaceFile(m_file, old);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal would kill the child at the limit; ignored, it lets the write
        // fail with an error that can be reported.
        signal(SIGXFSZ, SIG_IGN);
        // The new contents are 4096 bytes, so the write runs into the limit after 512. The old
        // 1000 bytes were written before it applied.
        const rlimit limit{512, 512};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            ReplaceFile(m_file, std::string(4096, 'n'));
        } catch (const FileWriteError& failure) {
            const std::string message = failure.what();
            // _exit ends the child at once. Leaving the test normally would run the fixture's
            // destructor there too and carry on with the remaining tests in a second process.
            _exit(message.find(m_file.string()) != std::string::npos &&
                          message.find("File too large") != std::string::npos
                      ? 0
                      : 2);
        }
        // Reached only if ReplaceFile returned without throwing.
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no failure reported, 2: a message without the path or reason";
    EXPECT_EQ(Contents(m_file), old);
    EXPECT_EQ(Names(m_scratch.Path()), std::vector<std::string>{"record.json"});
}

TEST_F(FileReplacing, ALinkIsFollowedAndKept) {
    const fs::path real = m_scratch.Path() / "real.json";
    ReplaceFile(real, "old");
    fs::create_symlink(real, m_file);
    ReplaceFile(m_file, "new");
    // Renaming a new file over the link would leave a regular file here and the old text in
    // real.json.
    EXPECT_TRUE(fs::is_symlink(m_file));
    EXPECT_EQ(Contents(real), "new");
}

// A device is written where it is, never renamed over: the failure of its writes is reported.
TEST_F(FileReplacing, ADeviceIsWrittenInPlaceAndItsFailureReported) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    try {
        ReplaceFile("/dev/full", "bytes");
        ADD_FAILURE() << "a write to a full device was taken for done";
    } catch (const FileWriteError& failure) {
        EXPECT_STREQ(failure.what(), "Cannot write /dev/full: No space left on device");
    }
    // The path must still be the device, not a regular file put in its place.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_NO_THROW(ReplaceFile("/dev/null", "bytes"));
}

// The folder is not created on the way; the caller gets the same error type as for a failed write.
TEST_F(FileReplacing, AMissingFolderIsAFailure) {
    EXPECT_THROW(ReplaceFile(m_scratch.Path() / "missing" / "record.json", "x"), FileWriteError);
}

}  // namespace
}  // namespace engine
