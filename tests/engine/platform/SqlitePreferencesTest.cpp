#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <utility>

#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "tests/engine/platform/ScratchDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class SqlitePreferences : public ::testing::Test {
protected:
    std::vector<fs::path> FilesMovedAside() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(m_dir)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("prefs.db.damaged-") && !name.ends_with("-wal"))
                found.push_back(entry.path());
        }
        return found;
    }

    void WriteBytes(const std::string& bytes) const { std::ofstream(m_path, std::ios::binary) << bytes; }

    testing::ScratchDir m_scratch;
    const fs::path& m_dir = m_scratch.Path();
    const std::string m_path = (m_dir / "prefs.db").string();
};

TEST_F(SqlitePreferences, ValuesSurviveAReopen) {
    {
        auto store = MakeSqlitePreferencesStore(m_path);
        store->SetString("text", "kept");
        store->SetInt("number", 41);
        store->SetInt("number", 42);
        store->SetString("gone", "x");
        store->DeleteKey("gone");
    }
    auto reopened = MakeSqlitePreferencesStore(m_path);
    EXPECT_EQ(reopened->GetString("text"), "kept");
    EXPECT_EQ(reopened->GetInt("number"), 42);
    EXPECT_FALSE(reopened->HasKey("gone"));
}

TEST_F(SqlitePreferences, CreatesMissingFolders) {
    const std::string nested = (m_dir / "a" / "b" / "prefs.db").string();
    MakeSqlitePreferencesStore(nested)->SetInt("k", 1);
    EXPECT_EQ(MakeSqlitePreferencesStore(nested)->GetInt("k"), 1);
}

// A writer that dies without closing the store (killed, or leaving without destructors) has still
// committed every frame before the one it died in; that frame's sets are lost together.
TEST_F(SqlitePreferences, EveryFrameSurvivesAnAbruptEndOfTheWriterButTheLast) {
    for (const bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "SIGKILL" : "_exit");
        fs::remove(m_path);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto* store = MakeSqlitePreferencesStore(m_path).release();
            for (int i = 0; i < 50; ++i) store->SetInt("counter", i);
            store->SetString("last words", "written");
            store->CommitFrame();
            store->SetInt("counter", 99);
            store->SetString("unfinished", "frame");
            if (killed) raise(SIGKILL);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (killed) {
            ASSERT_TRUE(WIFSIGNALED(status));
        } else {
            ASSERT_TRUE(WIFEXITED(status));
        }
        EXPECT_TRUE(fs::exists(m_path + "-wal")) << "the writer did not get to close the store";

        auto reopened = MakeSqlitePreferencesStore(m_path);
        EXPECT_EQ(reopened->GetInt("counter", -1), 49);
        EXPECT_EQ(reopened->GetString("last words"), "written");
        EXPECT_FALSE(reopened->HasKey("unfinished"));
    }
}

int RowsSeenByAnotherConnection(const std::string& path) {
    sqlite3* db = nullptr;
    int rows = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* count = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM preferences", -1, &count, nullptr) == SQLITE_OK &&
            sqlite3_step(count) == SQLITE_ROW)
            rows = sqlite3_column_int(count, 0);
        sqlite3_finalize(count);
    }
    sqlite3_close(db);
    return rows;
}

// The sets of a frame are one transaction: read back at once, committed together at its end.
TEST_F(SqlitePreferences, AFramesSetsAreCommittedTogetherAtItsEnd) {
    auto store = MakeSqlitePreferencesStore(m_path);
    store->SetString("a", "1");
    store->SetInt("b", 2);
    store->Save();
    store->SetString("c", "3");
    EXPECT_EQ(store->GetString("a"), "1");
    EXPECT_EQ(store->GetInt("b"), 2);
    EXPECT_EQ(RowsSeenByAnotherConnection(m_path), 0) << "nothing is committed before the frame ends";
    store->CommitFrame();
    EXPECT_EQ(RowsSeenByAnotherConnection(m_path), 3);
    store->DeleteKey("a");
    EXPECT_FALSE(store->HasKey("a"));
    store->CommitFrame();
    EXPECT_EQ(RowsSeenByAnotherConnection(m_path), 2);
    EXPECT_FALSE(store->HasFailedToWrite());
}

// A kind of file's own methods, and the copy of them that counts its syncs.
struct CountedMethods {
    const sqlite3_io_methods* real = nullptr;
    sqlite3_io_methods counted{};
};

// Counts the syncs SQLite asks of the files it opens while installed (as the default VFS, which the
// store opens its file with).
class SyncCounter {
public:
    SyncCounter() {
        s_real = sqlite3_vfs_find(nullptr);
        m_vfs = *s_real;
        m_vfs.zName = "sync-counter";
        m_vfs.xOpen = &Open;
        sqlite3_vfs_register(&m_vfs, 1);
        s_syncs = 0;
    }
    ~SyncCounter() {
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(s_real, 1);
    }
    SyncCounter(const SyncCounter&) = delete;
    SyncCounter& operator=(const SyncCounter&) = delete;

    // Syncs since the last call.
    static int Take() { return std::exchange(s_syncs, 0); }

private:
    // The file is the real VFS's; only its sync goes through here first. The real VFS gives
    // database files and journals methods of their own: each kind gets a counted copy.
    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        const int code = s_real->xOpen(s_real, name, file, flags, outFlags);
        if (code != SQLITE_OK || file->pMethods == nullptr) return code;
        for (CountedMethods& kind : s_kinds) {
            if (kind.real == nullptr) {
                kind.real = file->pMethods;
                kind.counted = *file->pMethods;
                kind.counted.xSync = &Sync;
            }
            if (kind.real == file->pMethods) {
                file->pMethods = &kind.counted;
                break;
            }
        }
        return code;
    }
    static int Sync(sqlite3_file* file, int flags) {
        ++s_syncs;
        for (const CountedMethods& kind : s_kinds) {
            if (&kind.counted == file->pMethods) return kind.real->xSync(file, flags);
        }
        return SQLITE_IOERR_FSYNC;
    }

    sqlite3_vfs m_vfs{};
    static inline sqlite3_vfs* s_real = nullptr;
    static inline CountedMethods s_kinds[4];
    static inline int s_syncs = 0;
};

// Frames are committed without a sync (an app crash cannot undo a commit); a frame in which Save
// was asked, however often, syncs the journal once, which puts it and every frame before it on the
// disk (the values a reopened store reads are ValuesSurviveAReopen's).
TEST_F(SqlitePreferences, ASavedFrameSyncsOnceAndOtherFramesNever) {
    SyncCounter counter;
    auto store = MakeSqlitePreferencesStore(m_path);
    store->SetString("first", "frame");
    store->CommitFrame();
    SyncCounter::Take();
    for (int frame = 0; frame < 5; ++frame) {
        store->SetInt("counter", frame);
        store->CommitFrame();
    }
    EXPECT_EQ(SyncCounter::Take(), 0) << "frames without a Save";
    store->SetString("saved", "yes");
    store->Save();
    store->SetInt("level", 9);
    store->Save();
    store->Save();
    store->CommitFrame();
    EXPECT_EQ(SyncCounter::Take(), 1) << "one frame with three Saves";
    store->Save();
    store->CommitFrame();
    EXPECT_EQ(SyncCounter::Take(), 0) << "a Save with nothing written since the last one";
    store->SetInt("counter", 6);
    store->CommitFrame();
    store->Save();
    store->CommitFrame();
    EXPECT_EQ(SyncCounter::Take(), 1) << "a Save in a frame without writes still syncs the frames before";
    EXPECT_FALSE(store->HasFailedToWrite());
}

std::string ValidDatabaseBytes(const fs::path& scratch) {
    {
        auto store = MakeSqlitePreferencesStore(scratch.string());
        for (int i = 0; i < 400; ++i) store->SetString("key " + std::to_string(i), std::string(60, 'v'));
        store->Save();
    }
    std::ifstream in(scratch, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string WithByte(std::string bytes, std::size_t offset, char value) {
    if (offset < bytes.size()) bytes[offset] = value;
    return bytes;
}

// "key 17" becomes "key 15": it now sorts before its neighbour "key 16" (a check of page contents
// alone does not see that).
std::string KeyOrderBroken(std::string bytes) {
    const std::size_t at = bytes.find("key 17");
    EXPECT_NE(at, std::string::npos);
    bytes[at + 5] ^= 0x02;
    return bytes;
}

std::string ForeignDatabaseBytes(const fs::path& scratch) {
    sqlite3* db = nullptr;
    sqlite3_open(scratch.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE preferences (name TEXT, payload BLOB)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::ifstream in(scratch, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(SqlitePreferences, ADamagedFileIsMovedAsideAndAFreshStoreStarted) {
    std::string pagesOverwritten = ValidDatabaseBytes(m_dir / "valid.db");
    ASSERT_GT(pagesOverwritten.size(), 3 * 4096u);
    for (std::size_t i = 4096; i < pagesOverwritten.size(); ++i)
        pagesOverwritten[i] = static_cast<char>(i * 7);

    const std::string valid = ValidDatabaseBytes(m_dir / "valid.db");
    const struct {
        const char* name;
        std::string bytes;
    } damaged[] = {
        {"not a database", std::string(5000, 'x')},
        {"header intact, pages overwritten", pagesOverwritten},
        {"truncated header", pagesOverwritten.substr(0, 40)},
        {"a table of another shape", ForeignDatabaseBytes(m_dir / "foreign.db")},
        // The four-byte schema format number at offset 44 holds 5, a format no reader knows.
        {"unsupported schema format", WithByte(valid, 47, 5)},
        {"header forbids reading", WithByte(valid, 19, 3)},
        // One bit of one key: the keys are out of order, so a lookup can find another key's row.
        {"one flipped bit in a key", KeyOrderBroken(valid)},
    };
    for (const auto& fixture : damaged) {
        SCOPED_TRACE(fixture.name);
        for (const auto& old : FilesMovedAside()) fs::remove(old);
        WriteBytes(fixture.bytes);
        LogCapture capture;
        {
            auto store = MakeSqlitePreferencesStore(m_path);
            EXPECT_TRUE(capture.HasFragment("is damaged"));
            EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
            EXPECT_FALSE(store->HasKey("key 1"));
            store->SetString("fresh", "start");
        }
        const auto aside = FilesMovedAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fs::file_size(aside[0]), fixture.bytes.size()) << "the damaged file is kept as it was";
        LogCapture reopening;
        EXPECT_EQ(MakeSqlitePreferencesStore(m_path)->GetString("fresh"), "start");
        EXPECT_EQ(reopening.Count(LogLevel::Error), 0u) << "the fresh store is used from then on";
        EXPECT_EQ(FilesMovedAside().size(), 1u);
    }
}

// The reference the damage cases are judged against: the same bytes unharmed open as they are, and
// so does a store last written with a rollback journal (header versions 1), which is taken over.
TEST_F(SqlitePreferences, AnUndamagedCopyOpensWithItsValues) {
    const std::string valid = ValidDatabaseBytes(m_dir / "valid.db");
    std::string rollbackHeader = valid;
    rollbackHeader[18] = rollbackHeader[19] = 1;
    const std::pair<const char*, const std::string*> cases[] = {{"as written", &valid},
                                                                {"rollback journal header", &rollbackHeader}};
    for (const auto& [name, fixture] : cases) {
        const std::string& bytes = *fixture;
        SCOPED_TRACE(name);
        WriteBytes(bytes);
        LogCapture capture;
        auto store = MakeSqlitePreferencesStore(m_path);
        EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
        EXPECT_EQ(store->GetString("key 17"), std::string(60, 'v'));
        store->SetString("key 17", "changed");
        store.reset();
        EXPECT_EQ(MakeSqlitePreferencesStore(m_path)->GetString("key 17"), "changed");
        EXPECT_TRUE(FilesMovedAside().empty());
    }
}

enum class Unwritable { NewerWriteVersion, ReadOnlyFile, ReadOnlyFolder, FullDisk };

// Opens the store of `path` as a process for which it cannot be written; the exit status is 0 when
// the store behaves (values read, one warning, the caller told, changes kept for the run), else
// the sum of what failed: 1 values not read, 2 not one warning, 4 the caller not told, 8 changes
// not kept, 10 privileges not dropped.
[[noreturn]] void OpenUnwritable(const std::string& path, Unwritable cause) {
    const bool readOnly = cause == Unwritable::ReadOnlyFile || cause == Unwritable::ReadOnlyFolder;
    if (readOnly && geteuid() == 0 && setuid(65534) != 0) _exit(10);
    if (cause == Unwritable::FullDisk) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{0, 0};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    LogCapture capture;
    auto store = MakeSqlitePreferencesStore(path);
    int failures = 0;
    if (store->GetString("key 17") != std::string(60, 'v')) failures |= 1;
    if (capture.Count(LogLevel::Warning) != 1 || capture.Count(LogLevel::Error) != 0 ||
        !capture.HasFragment("kept in memory"))
        failures |= 2;
    if (!store->HasFailedToWrite()) failures |= 4;
    store->SetString("key 17", "changed for this run");
    store->Save();
    if (store->GetString("key 17") != "changed for this run") failures |= 8;
    _exit(failures);
}

// A store that can be read but not written is not damage: this run goes on with its values (the
// player's progress, consent and analytics identity) in memory, says so once, and leaves the file
// as it is. Each case runs in a child process: a file size limit of 0 stands in for a full disk,
// and a root test run drops to an unprivileged user so that read-only files are read-only.
TEST_F(SqlitePreferences, AStoreThatCannotBeWrittenIsReadAndLeftInPlace) {
    const std::string valid = ValidDatabaseBytes(m_dir / "valid.db");
    fs::remove(m_dir / "valid.db");
    constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    constexpr fs::perms kReadOnlyFolder =
        kReadOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    const struct {
        const char* name;
        Unwritable cause;
        fs::perms file;
        fs::perms folder;
    } cases[] = {
        // A write version above 2: a newer SQLite wrote it; every read works, every write is refused.
        {"newer write version", Unwritable::NewerWriteVersion, fs::perms::owner_read | fs::perms::owner_write,
         fs::perms::all},
        {"read-only file", Unwritable::ReadOnlyFile, kReadOnly, fs::perms::all},
        {"read-only file in a read-only folder", Unwritable::ReadOnlyFolder, kReadOnly, kReadOnlyFolder},
        {"full disk", Unwritable::FullDisk, fs::perms::owner_read | fs::perms::owner_write, fs::perms::all},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = c.cause == Unwritable::NewerWriteVersion ? WithByte(valid, 18, 3) : valid;
        WriteBytes(bytes);
        fs::permissions(m_path, c.file);
        fs::permissions(m_dir, c.folder);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) OpenUnwritable(m_path, c.cause);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        fs::permissions(m_dir, fs::perms::all);
        fs::permissions(m_path, fs::perms::owner_read | fs::perms::owner_write);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "see OpenUnwritable for what failed";
        std::ifstream in(m_path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes) << "the file is left as it is";
        EXPECT_TRUE(FilesMovedAside().empty());
        for (const char* journal : {"-wal", "-shm"}) fs::remove(m_path + journal);
    }
}

// A store another live process is writing is not damage: it is left as it is and this run keeps
// its preferences in memory.
TEST_F(SqlitePreferences, AStoreLockedByAnotherProcessIsLeftInPlace) {
    MakeSqlitePreferencesStore(m_path)->SetString("kept", "yes");
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(m_path.c_str(), &db);
        const bool locked = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        const char answer = locked ? 'y' : 'n';
        (void)!write(ready[1], &answer, 1);
        char done = 0;
        (void)!read(release[0], &done, 1);
        _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    {
        LogCapture capture;
        auto store = MakeSqlitePreferencesStore(m_path);
        EXPECT_TRUE(capture.HasFragment("kept in memory"));
        EXPECT_FALSE(capture.HasFragment("is damaged"));
        EXPECT_EQ(store->GetString("kept"), "yes") << "the values are read all the same";
    }
    ASSERT_EQ(write(release[1], "x", 1), 1);
    waitpid(child, nullptr, 0);
    for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
    EXPECT_TRUE(FilesMovedAside().empty());
    EXPECT_EQ(MakeSqlitePreferencesStore(m_path)->GetString("kept"), "yes");
}

// Damage found while running (another program overwrote the file) is handled like damage found at
// opening: the read answers the default, the file is moved aside and the store goes on.
TEST_F(SqlitePreferences, DamageFoundWhileRunningStartsAfresh) {
    {
        auto writer = MakeSqlitePreferencesStore(m_path);
        for (int i = 0; i < 400; ++i) writer->SetString("key " + std::to_string(i), std::string(60, 'v'));
    }  // closed: everything is in the database file, none of it in the journal
    auto store = MakeSqlitePreferencesStore(m_path);
    {
        std::fstream file(m_path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(4096);  // every page after the first, which holds the schema
        const std::string garbage(static_cast<std::size_t>(fs::file_size(m_path)) - 4096, '\x5a');
        file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    // A write by another connection makes the store drop its cached pages and read the file again.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(m_path.c_str(), &other), SQLITE_OK);
    sqlite3_exec(other, "CREATE TABLE unrelated (x)", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    LogCapture capture;
    EXPECT_EQ(store->GetString("key 1", "default"), "default");
    EXPECT_TRUE(capture.HasFragment("is damaged"));
    EXPECT_EQ(FilesMovedAside().size(), 1u);
    store->SetInt("after", 1);
    EXPECT_EQ(store->GetInt("after"), 1);
    store.reset();
    EXPECT_EQ(MakeSqlitePreferencesStore(m_path)->GetInt("after"), 1);
}

// Writes on a full disk fail: the first failure is logged, the rest of the same run of failures
// (frame after frame) are not, and the store tells its caller. (A file size limit stands in for the full
// disk.)
TEST_F(SqlitePreferences, FailingWritesAreLoggedOnceAndReported) {
    MakeSqlitePreferencesStore(m_path)->Save();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        auto store = MakeSqlitePreferencesStore(m_path);
        const bool failedBefore = store->HasFailedToWrite();
        const rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        LogCapture capture;
        // Three frames of writes that cannot reach the file.
        for (int frame = 0; frame < 3; ++frame) {
            for (int i = 0; i < 40; ++i) store->SetString("key " + std::to_string(i), std::string(8000, 'v'));
            store->CommitFrame();
        }
        const bool logsOnce =
            capture.Count(LogLevel::Error) == 1 && capture.HasFragment("Could not store preference");
        _exit(!failedBefore && logsOnce && store->HasFailedToWrite() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "not one error, or no failure reported";
    EXPECT_FALSE(MakeSqlitePreferencesStore(m_path)->HasFailedToWrite());
}

TEST_F(SqlitePreferences, AnEmptyFileIsAnEmptyStoreNotDamage) {
    WriteBytes("");
    LogCapture capture;
    auto store = MakeSqlitePreferencesStore(m_path);
    store->SetInt("k", 1);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
    EXPECT_TRUE(FilesMovedAside().empty());
    EXPECT_EQ(store->GetInt("k"), 1);
}

TEST_F(SqlitePreferences, AnUnusablePathKeepsPreferencesInMemory) {
    fs::create_directories(m_path);  // a folder where the file should be
    LogCapture capture;
    auto store = MakeSqlitePreferencesStore(m_path);
    EXPECT_TRUE(capture.HasFragment("kept in memory"));
    EXPECT_TRUE(store->HasFailedToWrite()) << "a caller can tell nothing reaches the disk";
    store->SetString("k", "v");
    store->Save();
    EXPECT_EQ(store->GetString("k"), "v");
    EXPECT_TRUE(fs::is_directory(m_path)) << "nothing is moved aside when the file is not damaged";
}

}  // namespace
}  // namespace engine
