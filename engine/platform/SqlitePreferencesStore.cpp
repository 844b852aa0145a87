// The preferences store in one SQLite file. WAL journal: the sets of a frame are one transaction,
// committed at the frame's end (CommitFrame), which an app crash cannot undo; a Save() during the
// frame then syncs the journal, which puts everything committed so far on the disk: one sync
// however many parts of the app asked for it. SQLite moves the journal into the database
// file on its own (at its size limit and when the store closes). A file that is not a usable store
// is moved aside (kept for inspection) and a fresh one started, once; when no file can be used at
// all the store keeps working in memory.
//
// What happens to a file that cannot be opened for writing depends on why:
//   it cannot be written here and now: held by another live process (busy, locked), the disk or
//   the folder (full, I/O, read-only, cannot create), a file that is read-only or was last written
//   by a newer SQLite (a header write version above 2)
//       -> its values are read into memory and used for this run; the file is left as it is
//   anything about the file itself: damaged pages, keys out of order, an unsupported format, a
//   header that forbids reading, a table of another shape -> moved aside, started afresh
#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"

namespace engine {

namespace {

constexpr int kKindText = 0;
constexpr int kKindInteger = 1;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " text_value TEXT,"
    " int_value INTEGER) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT kind, text_value, int_value FROM preferences WHERE key = ?1";
constexpr const char* kUpsertText =
    "INSERT INTO preferences (key, kind, text_value, int_value) VALUES (?1, 0, ?2, NULL)"
    " ON CONFLICT (key) DO UPDATE SET kind = 0, text_value = excluded.text_value, int_value = NULL";
constexpr const char* kUpsertInteger =
    "INSERT INTO preferences (key, kind, text_value, int_value) VALUES (?1, 1, NULL, ?2)"
    " ON CONFLICT (key) DO UPDATE SET kind = 1, text_value = NULL, int_value = excluded.int_value";
constexpr const char* kDelete = "DELETE FROM preferences WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM preferences";

bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Failures that say nothing against the file: another process holds it, the disk or the folder
// cannot be used right now, or the file may be read but not written. Moving the file aside for them
// would lose the user's store.
bool IsOutsideTheFile(int code) {
    switch (code & 0xff) {
        case SQLITE_READONLY:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_NOMEM:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_INTERRUPT:
            return true;
        default:
            return false;
    }
}

// A failed step of opening: the code tells a file that is itself unusable (moved aside) from one
// that cannot be used here and now (see the table at the top), which stays where it is.
struct OpenFailure {
    int code;
    std::string message;
};

// A path as a "file:" URI: every byte that could mean something in a URI is %-escaped.
std::string FileUri(const std::string& path, std::string_view parameters) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xf];
        }
    }
    return uri + "?" + std::string(parameters);
}

std::string TimestampSuffix() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(m_statement); }

    int Prepare(sqlite3* db, const char* sql) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr);
    }
    void Finalize() {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
    sqlite3_stmt* Get() const { return m_statement; }

private:
    sqlite3_stmt* m_statement = nullptr;
};

// Binds, steps and resets on every path, so a statement never stays busy or holds a read lock.
class Use {
public:
    explicit Use(const Statement& statement) : m_statement(statement.Get()) {}
    ~Use() {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

    void BindText(int index, std::string_view text) {
        sqlite3_bind_text64(m_statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    void BindInt(int index, int value) { sqlite3_bind_int64(m_statement, index, value); }
    int Step() { return sqlite3_step(m_statement); }
    sqlite3_stmt* Get() const { return m_statement; }

private:
    sqlite3_stmt* m_statement;
};

class SqlitePreferencesStore final : public IPreferencesStore {
public:
    explicit SqlitePreferencesStore(std::string path) : m_path(std::move(path)) { OpenOrRecover(); }
    ~SqlitePreferencesStore() override {
        CommitFrame();
        Close();
    }

    bool HasKey(std::string_view key) const override {
        bool found = false;
        Read(key, [&](sqlite3_stmt*) { found = true; });
        return found;
    }

    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        std::string value(defaultValue);
        Read(key, [&](sqlite3_stmt* row) {
            if (sqlite3_column_int(row, 0) != kKindText) return;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
            value.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 1)));
        });
        return value;
    }

    int GetInt(std::string_view key, int defaultValue) const override {
        int value = defaultValue;
        Read(key, [&](sqlite3_stmt* row) {
            if (sqlite3_column_int(row, 0) != kKindInteger) return;
            const sqlite3_int64 stored = sqlite3_column_int64(row, 2);
            if (stored >= std::numeric_limits<int>::min() && stored <= std::numeric_limits<int>::max()) {
                value = static_cast<int>(stored);
            }
        });
        return value;
    }

    void SetString(std::string_view key, std::string_view value) override {
        Write("store preference", key, m_upsertText, [&](Use& use) {
            use.BindText(1, key);
            use.BindText(2, value);
        });
    }

    void SetInt(std::string_view key, int value) override {
        Write("store preference", key, m_upsertInteger, [&](Use& use) {
            use.BindText(1, key);
            use.BindInt(2, value);
        });
    }

    void DeleteKey(std::string_view key) override {
        Write("delete preference", key, m_delete, [&](Use& use) { use.BindText(1, key); });
    }

    void DeleteAll() override {
        Write("delete all preferences", std::nullopt, m_deleteAll, [](Use&) {});
    }

    std::vector<PreferenceEntry> Entries() const override {
        std::vector<PreferenceEntry> entries;
        if (!m_db) return entries;
        sqlite3_stmt* all = nullptr;
        if (sqlite3_prepare_v2(m_db, "SELECT key, kind, text_value, int_value FROM preferences ORDER BY key",
                               -1, &all, nullptr) != SQLITE_OK) {
            Log::Error("Could not list the preferences of " + m_path + ": " + sqlite3_errmsg(m_db));
            sqlite3_finalize(all);
            return entries;
        }
        int code = SQLITE_ROW;
        while ((code = sqlite3_step(all)) == SQLITE_ROW) {
            const auto text = [&](int column) {
                const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(all, column));
                return std::string(bytes ? bytes : "",
                                   static_cast<std::size_t>(sqlite3_column_bytes(all, column)));
            };
            PreferenceEntry entry{text(0), {}};
            if (sqlite3_column_int(all, 1) == kKindInteger) {
                const sqlite3_int64 stored = sqlite3_column_int64(all, 3);
                if (stored < std::numeric_limits<int>::min() || stored > std::numeric_limits<int>::max())
                    continue;
                entry.value = static_cast<int>(stored);
            } else {
                entry.value = text(2);
            }
            entries.push_back(std::move(entry));
        }
        if (code != SQLITE_DONE)
            Log::Error("Could not list the preferences of " + m_path + ": " + sqlite3_errmsg(m_db));
        sqlite3_finalize(all);
        return entries;
    }

    bool HasFailedToWrite() const override { return m_inMemory || m_failedToWrite; }

    void Save() override { m_saveAsked = true; }

    void CommitFrame() override {
        if (!m_db) return;
        const bool save = std::exchange(m_saveAsked, false);
        if (m_inTransaction) {
            m_inTransaction = false;
            if (Exec("COMMIT") == SQLITE_OK) {
                m_writesFailing = false;
            } else {
                // A full disk fails every frame: said once, until a commit works again.
                if (!m_writesFailing) {
                    Log::Error("Could not store preferences in " + m_path + ": " + sqlite3_errmsg(m_db) +
                               "; this frame's changes are lost, and later frames that fail the same way "
                               "are not logged");
                }
                m_writesFailing = true;
                m_failedToWrite = true;
                if (!sqlite3_get_autocommit(m_db)) Exec("ROLLBACK");
            }
        }
        if (!save || !m_unsynced) return;
        if (!SyncJournal()) Checkpoint();
        m_unsynced = false;
    }

private:
    // Commits are not synced (an app crash cannot undo them; a power loss can), so every frame
    // committed so far sits in the write-ahead journal: one sync of it puts them all on the disk,
    // as a commit with full syncs would. False when there is no journal file to sync, or it failed.
    bool SyncJournal() {
        sqlite3_file* journal = nullptr;
        if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &journal) != SQLITE_OK ||
            journal == nullptr || journal->pMethods == nullptr)
            return false;
        return journal->pMethods->xSync(journal, SQLITE_SYNC_NORMAL) == SQLITE_OK;
    }

    // Moves the journal into the database file with full syncs.
    void Checkpoint() {
        Exec("PRAGMA synchronous = FULL");
        sqlite3_stmt* checkpoint = nullptr;
        int code = sqlite3_prepare_v2(m_db, "PRAGMA wal_checkpoint(FULL)", -1, &checkpoint, nullptr);
        if (code == SQLITE_OK) code = sqlite3_step(checkpoint);
        if (code == SQLITE_ROW && sqlite3_column_int(checkpoint, 0) != 0) {
            Log::Warning("Preferences checkpoint of " + m_path + " was blocked by another reader");
        } else if (code != SQLITE_ROW) {
            m_failedToWrite = true;
            Log::Error("Could not save preferences to " + m_path + ": " + sqlite3_errmsg(m_db));
        }
        sqlite3_finalize(checkpoint);
        Exec("PRAGMA synchronous = NORMAL");
    }

    // The frame's transaction starts with its first write (IMMEDIATE: the write lock is taken now,
    // not halfway through). Without one, the write commits on its own, as before.
    void BeginFrameTransaction() {
        if (m_inTransaction || m_inMemory) return;
        if (Exec("BEGIN IMMEDIATE") == SQLITE_OK) m_inTransaction = true;
    }

    struct StepResult {
        int code;
        std::string message;
    };

    // The statement is reset before a failure is handled: recovery finalizes every statement.
    template <typename OnRow>
    void Read(std::string_view key, OnRow onRow) const {
        for (int attempt = 0; attempt < 2 && m_db; ++attempt) {
            const StepResult result = [&] {
                Use use(m_select);
                use.BindText(1, key);
                const int code = use.Step();
                if (code == SQLITE_ROW) onRow(use.Get());
                return StepResult{code,
                                  code == SQLITE_ROW || code == SQLITE_DONE ? "" : sqlite3_errmsg(m_db)};
            }();
            if (result.code == SQLITE_ROW || result.code == SQLITE_DONE) return;
            if (!const_cast<SqlitePreferencesStore*>(this)->Failed("read preference", key, result)) return;
        }
    }

    template <typename Bind>
    void Write(const char* what, std::optional<std::string_view> key, const Statement& statement, Bind bind) {
        for (int attempt = 0; attempt < 2 && m_db; ++attempt) {
            BeginFrameTransaction();
            const StepResult result = [&] {
                Use use(statement);
                bind(use);
                const int code = use.Step();
                return StepResult{code, code == SQLITE_DONE ? "" : sqlite3_errmsg(m_db)};
            }();
            if (result.code == SQLITE_DONE) {
                // Inside the frame's transaction only the commit tells whether it reached the file.
                if (!m_inTransaction) m_writesFailing = false;
                m_unsynced = true;
                return;
            }
            const bool retry = Failed(what, key, result, !m_writesFailing);
            m_writesFailing = !IsDamage(result.code);
            m_failedToWrite = m_failedToWrite || m_writesFailing;
            if (!retry) return;
        }
    }

    // Logs a failed statement (unless told it was already said); on damage starts afresh and
    // answers true, so the caller retries once.
    bool Failed(const char* what, std::optional<std::string_view> key, const StepResult& result,
                bool log = true) {
        std::string subject = what;
        if (key) subject += " \"" + std::string(*key) + "\"";
        if (log) {
            Log::Error("Could not " + subject + " in " + m_path + ": " + result.message +
                       (IsDamage(result.code) ? "" : "; later writes that fail the same way are not logged"));
        }
        if (!IsDamage(result.code) || m_inMemory) return false;
        Recover(result.message);
        return true;
    }

    void OpenOrRecover() {
        std::error_code ignored;
        const std::filesystem::path parent = std::filesystem::path(m_path).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ignored);

        auto failure = Open(m_path);
        if (!failure) return;
        if (!std::filesystem::is_regular_file(m_path, ignored)) {
            FallBackToMemory(failure->message);
            return;
        }
        if (!IsOutsideTheFile(failure->code)) {
            Recover(failure->message);
            return;
        }
        // The file may still hold the user's store: the run goes on with its values, in memory.
        auto unread = OpenCopyInMemory(failure->message);
        if (!unread) return;
        if (!IsOutsideTheFile(unread->code)) {
            Recover(unread->message);
            return;
        }
        FallBackToMemory(failure->message);
    }

    // Reads the file without writing to it and continues in memory from a copy of its values.
    // nullopt once that works; the failure of reading otherwise (nothing open then).
    std::optional<OpenFailure> OpenCopyInMemory(const std::string& whyNotWritable) {
        bool walSkipped = false;
        auto failure = OpenForReading(walSkipped);
        if (failure) return failure;
        if (auto damage = CheckIntegrity()) return damage;
        if (const int code = m_select.Prepare(m_db, kSelect); code != SQLITE_OK)
            return Abandon((code & 0xff) == SQLITE_ERROR ? SQLITE_CORRUPT : code);
        m_select.Finalize();
        sqlite3* disk = std::exchange(m_db, nullptr);
        failure = Open(":memory:");
        if (!failure) failure = CopyRows(disk);
        sqlite3_close_v2(disk);
        if (failure) {
            Close();
            return failure;
        }
        m_inMemory = true;
        Log::Warning("Preferences database " + m_path + " cannot be written (" + whyNotWritable +
                     "); its values are read and changes are kept in memory for this run" +
                     (walSkipped ? " (its latest changes, in " + m_path + "-wal, could not be read)" : "") +
                     "; the file is left as it is");
        return std::nullopt;
    }

    // Read-only; where even that needs a write (a write-ahead journal's index on a full disk or in a
    // folder that cannot be written), the file alone is read as it stands.
    std::optional<OpenFailure> OpenForReading(bool& walSkipped) {
        std::optional<OpenFailure> failure;
        for (const char* parameters : {"mode=ro", "immutable=1"}) {
            const int code = sqlite3_open_v2(FileUri(m_path, parameters).c_str(), &m_db,
                                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
            failure = code == SQLITE_OK ? std::nullopt : std::optional(Abandon(code));
            if (!failure) {
                sqlite3_extended_result_codes(m_db, 1);
                sqlite3_busy_timeout(m_db, 2000);
                failure = Probe("SELECT COUNT(*) FROM sqlite_schema");
            }
            if (!failure) {
                std::error_code ignored;
                walSkipped = parameters == std::string_view("immutable=1") &&
                             std::filesystem::file_size(m_path + "-wal", ignored) > 0 && !ignored;
                return std::nullopt;
            }
            if (!IsOutsideTheFile(failure->code)) return failure;
        }
        return failure;
    }

    std::optional<OpenFailure> Probe(const char* sql) {
        if (const int code = Exec(sql); code != SQLITE_OK) return Abandon(code);
        return std::nullopt;
    }

    std::optional<OpenFailure> CopyRows(sqlite3* disk) {
        sqlite3_stmt* all = nullptr;
        sqlite3_stmt* insert = nullptr;
        int code = sqlite3_prepare_v2(disk, "SELECT key, kind, text_value, int_value FROM preferences", -1,
                                      &all, nullptr);
        if (code == SQLITE_OK)
            code = sqlite3_prepare_v2(m_db, "INSERT INTO preferences VALUES (?1, ?2, ?3, ?4)", -1, &insert,
                                      nullptr);
        if (code == SQLITE_OK) code = Exec("BEGIN");
        while (code == SQLITE_OK && (code = sqlite3_step(all)) == SQLITE_ROW) {
            for (int column = 0; column < 4; ++column)
                sqlite3_bind_value(insert, column + 1, sqlite3_column_value(all, column));
            code = sqlite3_step(insert) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(m_db);
            sqlite3_reset(insert);
        }
        if (code == SQLITE_DONE) code = Exec("COMMIT");
        sqlite3_finalize(all);
        sqlite3_finalize(insert);
        if (code == SQLITE_OK) return std::nullopt;
        return OpenFailure{code, std::string("reading its values: ") + sqlite3_errstr(code)};
    }

    // Moves the file aside and opens a fresh one; a fresh file that fails too is not moved again.
    void Recover(const std::string& reason) {
        Close();
        const std::optional<std::string> aside = MoveAside();
        if (!aside) {
            FallBackToMemory(reason + "; it could not be moved aside");
            return;
        }
        Log::Error("Preferences database " + m_path + " is damaged (" + reason + "); moved it to " + *aside +
                   " and started afresh");
        if (auto failure = Open(m_path)) FallBackToMemory(failure->message);
    }

    void FallBackToMemory(const std::string& reason) {
        Log::Error("Could not open preferences database " + m_path + " (" + reason +
                   "); preferences are kept in memory for this run");
        m_inMemory = true;
        if (auto failure = Open(":memory:")) {
            Log::Error("Could not open an in-memory preferences database: " + failure->message);
        }
    }

    // Keeps the damaged file (and its journal, which must not be replayed onto a fresh file).
    // nullopt when the file stays where it is (a folder that cannot be written).
    std::optional<std::string> MoveAside() {
        const std::string base = m_path + ".damaged-" + TimestampSuffix();
        std::string aside = base;
        for (int n = 2; std::filesystem::exists(aside); ++n) aside = base + "-" + std::to_string(n);
        std::error_code error;
        std::filesystem::rename(m_path, aside, error);
        if (error) return std::nullopt;
        std::filesystem::rename(m_path + "-wal", aside + "-wal", error);
        if (error) std::filesystem::remove(m_path + "-wal", error);
        std::filesystem::remove(m_path + "-shm", error);
        return aside;
    }

    std::optional<OpenFailure> Open(const std::string& path) {
        const int openCode =
            sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (openCode != SQLITE_OK) return Abandon(openCode);
        sqlite3_extended_result_codes(m_db, 1);
        sqlite3_busy_timeout(m_db, 2000);

        for (const char* setup : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL", kSchema}) {
            if (const int code = Exec(setup); code != SQLITE_OK) return Abandon(code);
        }
        if (auto damage = CheckIntegrity()) return damage;
        // A header can forbid writing while every read works: find out now, not at the first set.
        // (Taking the write lock is not enough: only a statement that would change the table asks.)
        for (const char* probe : {"BEGIN IMMEDIATE", "DELETE FROM preferences WHERE 0", "ROLLBACK"}) {
            if (const int code = Exec(probe); code != SQLITE_OK) return Abandon(code);
        }

        const std::pair<Statement*, const char*> statements[] = {{&m_select, kSelect},
                                                                 {&m_upsertText, kUpsertText},
                                                                 {&m_upsertInteger, kUpsertInteger},
                                                                 {&m_delete, kDelete},
                                                                 {&m_deleteAll, kDeleteAll}};
        for (const auto& [statement, sql] : statements) {
            // A file whose table has another shape is not a store this code can use: treat as damage.
            if (const int code = statement->Prepare(m_db, sql); code != SQLITE_OK) {
                const int reported = (code & 0xff) == SQLITE_ERROR ? SQLITE_CORRUPT : code;
                return Abandon(reported);
            }
        }
        return std::nullopt;
    }

    // The full check, not quick_check: only it sees keys out of order, which make one key's read
    // answer another's value. On a store of preferences it costs little (see the open benchmark).
    std::optional<OpenFailure> CheckIntegrity() {
        sqlite3_stmt* check = nullptr;
        int code = sqlite3_prepare_v2(m_db, "PRAGMA integrity_check(1)", -1, &check, nullptr);
        std::string verdict;
        if (code == SQLITE_OK && (code = sqlite3_step(check)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            verdict = text ? text : "";
            // The first finding says enough; a heading line ("*** in database main ***") says nothing.
            while (verdict.starts_with("***") && verdict.find('\n') != std::string::npos) {
                verdict.erase(0, verdict.find('\n') + 1);
            }
            verdict = verdict.substr(0, verdict.find('\n'));
        }
        sqlite3_finalize(check);
        if (code != SQLITE_ROW) return Abandon(code);
        if (verdict != "ok") {
            Close();
            return OpenFailure{SQLITE_CORRUPT, "integrity check: " + verdict};
        }
        return std::nullopt;
    }

    int Exec(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        int code = sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr);
        if (code == SQLITE_OK) {
            while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
            }
            if (code == SQLITE_DONE) code = SQLITE_OK;
        }
        sqlite3_finalize(statement);
        return code;
    }

    OpenFailure Abandon(int code) {
        OpenFailure failure{code, m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code)};
        if (failure.message.empty() || failure.message == "not an error")
            failure.message = sqlite3_errstr(code);
        Close();
        return failure;
    }

    void Close() {
        for (Statement* statement : {&m_select, &m_upsertText, &m_upsertInteger, &m_delete, &m_deleteAll}) {
            statement->Finalize();
        }
        if (m_db) sqlite3_close_v2(m_db);
        m_db = nullptr;
        m_inTransaction = false;
    }

    std::string m_path;
    bool m_inMemory = false;       // the file could not be used; nothing is ever moved aside then
    bool m_failedToWrite = false;  // some write or Save since the open did not reach the file
    bool m_writesFailing = false;  // the last write failed and was logged: a full disk is said once
    bool m_inTransaction = false;  // this frame's writes are open, committed by CommitFrame
    bool m_saveAsked = false;      // Save() was called this frame
    bool m_unsynced = false;       // written since the last sync
    sqlite3* m_db = nullptr;
    Statement m_select;
    Statement m_upsertText;
    Statement m_upsertInteger;
    Statement m_delete;
    Statement m_deleteAll;
};

}  // namespace

std::unique_ptr<IPreferencesStore> MakeSqlitePreferencesStore(const std::string& path) {
    return std::make_unique<SqlitePreferencesStore>(path);
}

}  // namespace engine
