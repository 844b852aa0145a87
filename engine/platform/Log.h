#pragma once
// The platform log: every message of the game and the modules ends here (spdlog underneath).
// Tests attach a LogCapture to read back exactly what was logged.
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

namespace Log {
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
// An exception report: the exception's what() text at error level, marked as an exception.
void Exception(const std::exception& error);
void Exception(std::exception_ptr error);
// Hands every line logged so far to the system. Warnings and errors are handed over at once, with
// every line before them; info lines wait for this or for FlushWhenDue.
void Flush();
// Flush, unless the last hand-over is less than 0.1 s old (the first one after routing is always
// due). The frame loop calls it at the end of every frame: a run killed outright loses at most the
// last 0.1 s of info lines, and a frame pays no system call for its log most of the time.
void FlushWhenDue();
// The one escaping rule for text from outside (a service's answer, a file, a command line): valid
// UTF-8 printable characters stay as they are; line breaks, tabs and carriage returns become \n, \t
// and \r, other control bytes and every byte of invalid UTF-8 \xNN, and the C1 controls, line
// separators and bidirectional overrides \uNNNN. Backslashes stay, so escaping twice changes
// nothing. Every line the log writes goes through it too; a caller escapes an outside text itself
// so that a line break in it cannot start a line of its own.
std::string Printable(std::string_view text);
}  // namespace Log

// Where the platform log goes. Until RouteLog is called every message goes to standard error with
// its time and level. Every line of a message is written with the message's time and level in front,
// and the colour markup (LogMarkup.h) is shown as colour on a terminal and left out everywhere else.
struct LogRouting {
    // Every message, with date, time and level, without the markup; empty: no file. The file is
    // started afresh.
    std::string filePath;
    // The least level shown on the terminal stream.
    LogLevel terminalLevel = LogLevel::Info;
    // The terminal stream (standard error unless a test gives its own).
    std::FILE* terminal = stderr;
    // Colour markup becomes colour (otherwise it is left out); unset: when the terminal stream is a
    // terminal.
    std::optional<bool> colour;
};

// Routes the log from now on (call it before other threads log). Returns the failure, naming the
// path and the system's reason, when the file cannot be opened; the terminal routing holds anyway.
std::optional<std::string> RouteLog(const LogRouting& routing);

struct LogEntry {
    LogLevel level;
    std::string text;
};

// While alive, records every message of the platform log (messages still reach spdlog).
// Captures nest: each records from its own construction on. Main thread and worker threads alike.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    // True when some entry has exactly this text (and this level, when given).
    bool Has(std::string_view text) const;
    bool Has(LogLevel level, std::string_view text) const;
    // True when some entry's text contains the fragment.
    bool HasFragment(std::string_view fragment) const;
    std::size_t Count(LogLevel level) const;
    void Clear();

private:
    struct State;
    State* m_state;
};

}  // namespace engine
