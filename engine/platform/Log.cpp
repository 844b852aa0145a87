/*
 * Sends each message to one spdlog logger and then to the entry list of each live capture, so a
 * capture sees a message whatever level the terminal shows. The Log functions meet in Write;
 * RouteLog swaps the logger's sinks for a terminal sink and, when a path is given and opens, a
 * file sink. Info lines can sit in stream buffers until a warning, an error, Flush or a due
 * FlushWhenDue pushes them out. A capture registers its list on construction and withdraws it on
 * destruction, under the registry lock that Write and the queries share.
 */
#include "engine/platform/Log.h"

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>

#include "engine/platform/LogMarkup.h"

namespace engine {

// Lives on the heap, so the address of `entries` held by the registry stays fixed for the
// capture's life.
struct LogCapture::State {
    std::vector<LogEntry> entries;
};

namespace {

// One lock guards the list of live captures and their entries: messages come from any thread,
// and a capture may be destroyed while another thread logs.
struct CaptureRegistry {
    std::mutex mutex;
    std::vector<std::vector<LogEntry>*> captures;  // the entries of each live capture
};

// A function-local static is built on first use, with initialisation that is safe between threads,
// so logging works even from another file's static constructors.
CaptureRegistry& Registry() {
    static CaptureRegistry registry;
    return registry;
}

spdlog::logger& Logger() {
    // Not registered with spdlog's global registry, so no other spdlog user can replace or drop it.
    static const std::shared_ptr<spdlog::logger> logger = [] {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        auto created = std::make_shared<spdlog::logger>("siege", std::move(sink));
        // Formats only the sinks present now; the ones RouteLog puts in bring their own layout.
        created->set_pattern("%H:%M:%S.%e %^%l%$ %v");
        created->set_level(spdlog::level::info);
        // A warning or an error goes out at once with every line before it; info lines wait in the
        // sinks' buffers for Log::FlushWhenDue, so logging costs no system call per line.
        created->flush_on(spdlog::level::warn);
        return created;
    }();
    return *logger;
}

constexpr std::chrono::milliseconds kInfoFlushInterval{100};
// Steady-clock time of the last hand-over of info lines; zero: none since the log was routed.
std::atomic<std::chrono::steady_clock::rep> s_lastFlush{0};

// Exception has no spdlog level of its own and shares err, so a terminal level of Exception still
// lets plain errors through.
spdlog::level::level_enum SpdlogLevel(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
        case LogLevel::Exception:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

// Every message with date, time and level, the markup as written.
class FileSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    // Takes over the file, which the destructor closes. The buffer has to be set here, before
    // anything is written to the stream.
    explicit FileSink(std::FILE* file) : m_file(file) {
        // Room for the info lines of a busy tenth of a second, handed over together.
        std::setvbuf(m_file, nullptr, _IOFBF, 64 * 1024);
        set_formatter(std::make_unique<spdlog::pattern_formatter>("%Y-%m-%d %H:%M:%S.%e %l %v"));
    }
    ~FileSink() override { std::fclose(m_file); }
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

protected:
    // Called by base_sink with its mutex held, so lines from different threads do not mix. The
    // formatter ends the line itself, hence no newline here.
    void sink_it_(const spdlog::details::log_msg& message) override {
        spdlog::memory_buf_t line;
        formatter_->format(message, line);
        std::fwrite(line.data(), 1, line.size(), m_file);
    }
    void flush_() override { std::fflush(m_file); }

private:
    std::FILE* m_file;
};

// "level: message" lines for a person at a terminal; with colour, the level and the markup are
// coloured.
class TerminalSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    // Borrows the stream and does not close it: it may be stderr or a stream the caller still
    // uses.
    TerminalSink(std::FILE* stream, bool colour) : m_stream(stream), m_colour(colour) {}

protected:
    // Builds the line by hand instead of through the formatter, so it adds its own newline. An
    // uncoloured warning "low fuel" comes out as "warning: low fuel".
    void sink_it_(const spdlog::details::log_msg& message) override {
        const auto name = spdlog::level::to_string_view(message.level);
        const std::string_view level(name.data(), name.size());
        const std::string_view payload(message.payload.data(), message.payload.size());
        std::string line;
        if (m_colour) {
            line.append(message.level >= spdlog::level::err    ? "\x1b[31;1m"
                        : message.level == spdlog::level::warn ? "\x1b[33;1m"
                                                               : "\x1b[2m");
            // The last reset ends a colour whose closing tag is absent, so it cannot run on into
            // the next line.
            line.append(level).append(":\x1b[0m ").append(MarkupToAnsi(payload)).append("\x1b[0m\n");
        } else {
            line.append(level).append(": ").append(payload).append("\n");
        }
        std::fwrite(line.data(), 1, line.size(), m_stream);
    }
    void flush_() override { std::fflush(m_stream); }

private:
    std::FILE* m_stream;
    bool m_colour;
};

// Logs first, then records. The captured text is the one passed in: an exception with text "bad"
// is logged as "exception: bad" but captured as "bad" with level Exception.
void Write(LogLevel level, std::string_view text) {
    switch (level) {
        case LogLevel::Info:
            // The text goes in as an argument, not as the format, so braces in it are printed and
            // not parsed.
            Logger().info("{}", text);
            break;
        case LogLevel::Warning:
            Logger().warn("{}", text);
            break;
        case LogLevel::Error:
            Logger().error("{}", text);
            break;
        case LogLevel::Exception:
            Logger().error("exception: {}", text);
            break;
    }
    // Taken only after the logger call has returned, so this lock is not held during output. The
    // mutex is not recursive: code that holds it must not log.
    auto& registry = Registry();
    std::lock_guard lock(registry.mutex);
    for (auto* entries : registry.captures) entries->push_back({level, std::string(text)});
}

}  // namespace

// Builds the new sinks completely before swapping them in; a file that cannot be opened only
// leaves its sink out and fills in the returned text.
std::optional<std::string> RouteLog(const LogRouting& routing) {
    std::vector<spdlog::sink_ptr> sinks;
    const bool colour = routing.colour.value_or(::isatty(::fileno(routing.terminal)) == 1);
    auto terminal = std::make_shared<TerminalSink>(routing.terminal, colour);
    // Filters this sink alone. The file sink keeps spdlog's default level and so takes everything
    // the logger lets through.
    terminal->set_level(SpdlogLevel(routing.terminalLevel));
    sinks.push_back(std::move(terminal));
    std::optional<std::string> failure;
    if (!routing.filePath.empty()) {
        if (std::FILE* file = std::fopen(routing.filePath.c_str(), "w")) {
            sinks.push_back(std::make_shared<FileSink>(file));
        } else {
            failure = "Cannot write the log file " + routing.filePath + ": " + std::strerror(errno);
        }
    }
    // Drops the logger's hold on the previous sinks; a FileSink no longer held by anyone closes
    // its file, which also writes out what it had buffered.
    Logger().sinks() = std::move(sinks);
    // Makes the next FlushWhenDue flush whatever the time.
    s_lastFlush = 0;
    return failure;
}

namespace Log {

// A backslash is doubled, so a backslash and "n" already in the text stay distinct from an escaped
// newline. Byte 0x1b becomes \x1b: the high half, 1, and the low half, 11, each pick a digit.
std::string Printable(std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string printable;
    printable.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the `< 0x20` test
        // below, breaking UTF-8 text into escapes.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            printable += "\\n";
        } else if (c == '\r') {
            printable += "\\r";
        } else if (c == '\t') {
            printable += "\\t";
        } else if (c == '\\') {
            printable += "\\\\";
        } else if (byte < 0x20 || byte == 0x7f) {
            printable += "\\x";
            printable += kDigits[byte >> 4];
            printable += kDigits[byte & 0x0f];
        } else {
            printable += c;
        }
    }
    return printable;
}

void Flush() {
    Logger().flush();
    // The flush that a warning or error triggers inside spdlog does not pass here, so it leaves
    // this time as it was.
    s_lastFlush = std::chrono::steady_clock::now().time_since_epoch().count();
}

void FlushWhenDue() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto last = std::chrono::steady_clock::duration(s_lastFlush.load());
    // Zero is tested on its own because the steady clock's epoch is unspecified, and `now` could
    // itself be small. With a last flush at 5.00 s, a call at 5.06 s does nothing and one at 5.10
    // s flushes.
    if (last.count() == 0 || now - last >= kInfoFlushInterval) Flush();
}

void Info(std::string_view message) { Write(LogLevel::Info, message); }
void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Error(std::string_view message) { Write(LogLevel::Error, message); }
void Exception(const std::exception& error) { Write(LogLevel::Exception, error.what()); }

void Exception(std::exception_ptr error) {
    // Rethrowing a null exception_ptr is undefined, so it is answered before the try.
    if (!error) {
        Write(LogLevel::Exception, "(no exception)");
        return;
    }
    // An exception_ptr gives no access to its object; rethrowing is how the type is found. Nothing
    // derived from std::exception is lost to the second handler, since the first one is tried
    // before it.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        Write(LogLevel::Exception, caught.what());
    } catch (...) {
        Write(LogLevel::Exception, "unknown exception");
    }
}

}  // namespace Log

LogCapture::LogCapture() : m_state(new State) {
    auto& registry = Registry();
    std::lock_guard lock(registry.mutex);
    registry.captures.push_back(&m_state->entries);
}

LogCapture::~LogCapture() {
    {
        // The list must leave the registry before it is deleted, or a Write on another thread
        // could append to freed memory. Once the lock is released no Write can reach it.
        auto& registry = Registry();
        std::lock_guard lock(registry.mutex);
        std::erase(registry.captures, &m_state->entries);
    }
    delete m_state;
}

// Returns a copy made under the lock, so the caller can walk it while other threads keep logging.
std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(Registry().mutex);
    return m_state->entries;
}

bool LogCapture::Has(std::string_view text) const {
    std::lock_guard lock(Registry().mutex);
    return std::ranges::any_of(m_state->entries, [&](const LogEntry& entry) { return entry.text == text; });
}

// Level and text must match in the same entry; an Error entry with this text does not answer for
// Warning.
bool LogCapture::Has(LogLevel level, std::string_view text) const {
    std::lock_guard lock(Registry().mutex);
    return std::ranges::any_of(
        m_state->entries, [&](const LogEntry& entry) { return entry.level == level && entry.text == text; });
}

// An empty fragment is found in every text, so it answers true as soon as there is one entry.
bool LogCapture::HasFragment(std::string_view fragment) const {
    std::lock_guard lock(Registry().mutex);
    return std::ranges::any_of(m_state->entries, [&](const LogEntry& entry) {
        return entry.text.find(fragment) != std::string::npos;
    });
}

std::size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(Registry().mutex);
    return static_cast<std::size_t>(
        std::ranges::count_if(m_state->entries, [&](const LogEntry& entry) { return entry.level == level; }));
}

// Empties this capture only; it stays registered and goes on recording.
void LogCapture::Clear() {
    std::lock_guard lock(Registry().mutex);
    m_state->entries.clear();
}

}  // namespace engine
