#include "engine/platform/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace engine {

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

CaptureRegistry& Registry() {
    static CaptureRegistry registry;
    return registry;
}

spdlog::logger& Logger() {
    // Not registered with spdlog's global registry, so no other spdlog user can replace or drop it.
    static const std::shared_ptr<spdlog::logger> logger = [] {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        auto created = std::make_shared<spdlog::logger>("siege", std::move(sink));
        created->set_pattern("%H:%M:%S.%e %^%l%$ %v");
        created->set_level(spdlog::level::info);
        return created;
    }();
    return *logger;
}

void Write(LogLevel level, std::string_view text) {
    switch (level) {
        case LogLevel::Info:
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
    auto& registry = Registry();
    std::lock_guard lock(registry.mutex);
    for (auto* entries : registry.captures) entries->push_back({level, std::string(text)});
}

}  // namespace

namespace Log {

std::string Printable(std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string printable;
    printable.reserve(text.size());
    for (const char c : text) {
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

void Info(std::string_view message) { Write(LogLevel::Info, message); }
void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Error(std::string_view message) { Write(LogLevel::Error, message); }
void Exception(const std::exception& error) { Write(LogLevel::Exception, error.what()); }

void Exception(std::exception_ptr error) {
    if (!error) {
        Write(LogLevel::Exception, "(no exception)");
        return;
    }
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
        auto& registry = Registry();
        std::lock_guard lock(registry.mutex);
        std::erase(registry.captures, &m_state->entries);
    }
    delete m_state;
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(Registry().mutex);
    return m_state->entries;
}

bool LogCapture::Has(std::string_view text) const {
    std::lock_guard lock(Registry().mutex);
    return std::ranges::any_of(m_state->entries, [&](const LogEntry& entry) { return entry.text == text; });
}

bool LogCapture::Has(LogLevel level, std::string_view text) const {
    std::lock_guard lock(Registry().mutex);
    return std::ranges::any_of(
        m_state->entries, [&](const LogEntry& entry) { return entry.level == level && entry.text == text; });
}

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

void LogCapture::Clear() {
    std::lock_guard lock(Registry().mutex);
    m_state->entries.clear();
}

}  // namespace engine
