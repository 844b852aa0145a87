/*
 * Holds the one host sink that all channels share; the header's templates offer it each line first
 * and write the tagged platform line only when it returns false.
 */
#include "modules/analytics/framework/LogChannels.h"

namespace MirelModules::Analytics {

namespace {
HostLogSink& Sink() {
    // Built on first use, so a sink set during another file's static initialisation is kept.
    static HostLogSink sink;
    return sink;
}
}  // namespace

void SetHostLogSink(HostLogSink sink) { Sink() = std::move(sink); }

namespace detail {

bool WriteToHostSink(engine::LogLevel level, std::string_view channel, std::string_view text) {
    const HostLogSink& sink = Sink();
    if (!sink) return false;
    sink(level, channel, text);
    return true;
}

std::string ExceptionText(const std::exception_ptr& error) {
    try {
        // Only a rethrow reveals what the pointer holds; a null one must not be rethrown and, like
        // a non-std::exception, ends in the fallback text.
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
    }
    return "unknown exception";
}

void WriteTaggedLine(std::string_view prefix, engine::LogLevel level, std::string_view text) {
    // Modules log on every event; one buffer per thread keeps its capacity.
    thread_local std::string line;
    line.assign(prefix).append(text);
    switch (level) {
        case engine::LogLevel::Warning:
            engine::Log::Warning(line);
            break;
        case engine::LogLevel::Error:
        // LogException does not come through here, so this level is written as a plain error line.
        case engine::LogLevel::Exception:
            engine::Log::Error(line);
            break;
        case engine::LogLevel::Info:
            engine::Log::Info(line);
            break;
    }
}

}  // namespace detail

}  // namespace MirelModules::Analytics
