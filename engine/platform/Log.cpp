#include "engine/platform/Log.h"

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>

#include "engine/platform/internal/LogText.h"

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

// How a stream shows each line of a record: "level: text" for a person at a terminal (the level
// and the markup coloured when the stream is a terminal), "date time level text" in a file; the
// markup never reaches anything but a terminal.
struct LineForm {
    const char* timePattern = nullptr;  // spdlog pattern of the time in front of the level, or none
    std::string_view levelEnd = ": ";
    bool colour = false;
};

// Writes each record to a stream, one prefixed line per line of its text.
class StreamSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    StreamSink(std::FILE* stream, LineForm form, bool ownsStream)
        : m_stream(stream), m_form(form), m_ownsStream(ownsStream) {
        if (m_form.timePattern) {
            m_time = std::make_unique<spdlog::pattern_formatter>(m_form.timePattern,
                                                                 spdlog::pattern_time_type::local, "");
        }
    }
    ~StreamSink() override {
        if (m_ownsStream) std::fclose(m_stream);
    }
    StreamSink(const StreamSink&) = delete;
    StreamSink& operator=(const StreamSink&) = delete;

protected:
    void sink_it_(const spdlog::details::log_msg& message) override {
        std::string& prefix = m_prefix;
        prefix.clear();
        if (m_time) {
            m_timeText.clear();
            m_time->format(message, m_timeText);
            prefix.append(m_timeText.data(), m_timeText.size());
        }
        const auto name = spdlog::level::to_string_view(message.level);
        if (m_form.colour) {
            prefix.append(message.level >= spdlog::level::err    ? "\x1b[31;1m"
                          : message.level == spdlog::level::warn ? "\x1b[33;1m"
                                                                 : "\x1b[2m");
            prefix.append(name.data(), name.size()).append(m_form.levelEnd).append("\x1b[0m");
        } else {
            prefix.append(name.data(), name.size()).append(m_form.levelEnd);
        }
        m_lines.clear();
        AppendLogLines(m_lines, prefix, std::string_view(message.payload.data(), message.payload.size()),
                       m_form.colour);
        std::fwrite(m_lines.data(), 1, m_lines.size(), m_stream);
    }
    void flush_() override { std::fflush(m_stream); }

private:
    std::FILE* m_stream;
    LineForm m_form;
    bool m_ownsStream;
    std::unique_ptr<spdlog::pattern_formatter> m_time;
    // Kept, so a busy log reuses their capacity.
    spdlog::memory_buf_t m_timeText;
    std::string m_prefix;
    std::string m_lines;
};

bool IsTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

spdlog::logger& Logger() {
    // Not registered with spdlog's global registry, so no other spdlog user can replace or drop it.
    static const std::shared_ptr<spdlog::logger> logger = [] {
        auto sink = std::make_shared<StreamSink>(
            stderr, LineForm{.timePattern = "%H:%M:%S.%e ", .colour = IsTerminal(stderr)}, false);
        auto created = std::make_shared<spdlog::logger>("siege", std::move(sink));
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

std::optional<std::string> RouteLog(const LogRouting& routing) {
    std::vector<spdlog::sink_ptr> sinks;
    const bool colour = routing.colour.value_or(IsTerminal(routing.terminal));
    auto terminal = std::make_shared<StreamSink>(routing.terminal, LineForm{.colour = colour}, false);
    terminal->set_level(SpdlogLevel(routing.terminalLevel));
    sinks.push_back(std::move(terminal));
    std::optional<std::string> failure;
    if (!routing.filePath.empty()) {
        if (std::FILE* file = std::fopen(routing.filePath.c_str(), "w")) {
            // Room for the info lines of a busy tenth of a second, handed over together.
            std::setvbuf(file, nullptr, _IOFBF, 64 * 1024);
            sinks.push_back(std::make_shared<StreamSink>(
                file, LineForm{.timePattern = "%Y-%m-%d %H:%M:%S.%e ", .levelEnd = " "}, true));
        } else {
            failure = "Cannot write the log file " + routing.filePath + ": " + std::strerror(errno);
        }
    }
    Logger().sinks() = std::move(sinks);
    s_lastFlush = 0;
    return failure;
}

namespace Log {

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
