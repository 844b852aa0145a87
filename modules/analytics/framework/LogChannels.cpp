#include "modules/analytics/framework/LogChannels.h"

namespace MirelModules::Analytics::detail {

void WriteToChannel(std::string_view prefix, engine::LogLevel level, std::string_view text) {
    // Modules log on every event; one buffer per thread keeps its capacity.
    thread_local std::string line;
    line.assign(prefix).append(text);
    switch (level) {
        case engine::LogLevel::Warning:
            engine::Log::Warning(line);
            break;
        case engine::LogLevel::Error:
        case engine::LogLevel::Exception:
            engine::Log::Error(line);
            break;
        case engine::LogLevel::Info:
            engine::Log::Info(line);
            break;
    }
}

}  // namespace MirelModules::Analytics::detail
