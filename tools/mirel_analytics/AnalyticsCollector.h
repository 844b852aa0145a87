#pragma once
// A local collector for development and tests: it takes batches in the form of the Amplitude HTTP
// API (v2), checks them and answers as the service does, drops events whose insert id it has seen,
// and appends each new event to DIR/events.jsonl as one JSON line. It can misbehave on purpose
// (fail, answer slowly, throttle) so that a client's retries can be watched. The logic is apart
// from the HTTP server, so tests run it in-process behind the fake web transport.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace MirelTools {

struct CollectorOptions {
    // The share of requests that fail: half of them answer 500 without keeping anything, half keep
    // the events and then reset the connection before the answer (the client cannot tell).
    double failRate = 0.0;
    // Every answer waits this long.
    int slowMs = 0;
    // At most one batch a second is taken; the others are answered 429 with Retry-After: 1.
    bool throttle = false;
    std::uint64_t seed = 0;  // 0: a random seed
    // The service's limits: a larger body or more events are answered 413.
    std::size_t maxBodyBytes = 20 * 1024 * 1024;
    std::size_t maxEvents = 2000;
};

struct CollectorAnswer {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    int delayMs = 0;
    // The events were kept; the connection is reset instead of answering.
    bool resetBeforeAnswer = false;
    // The request's line for the collector's log.
    std::string logLine;
};

class AnalyticsCollector {
public:
    static constexpr const char* API_PATH = "/2/httpapi";
    static constexpr const char* EVENTS_FILE = "events.jsonl";

    // Takes up the insert ids of DIR/events.jsonl, so a collector started again still drops
    // copies of what it kept before. Throws std::runtime_error when the file cannot be opened.
    AnalyticsCollector(std::filesystem::path dir, CollectorOptions options = {});
    ~AnalyticsCollector();
    AnalyticsCollector(const AnalyticsCollector&) = delete;
    AnalyticsCollector& operator=(const AnalyticsCollector&) = delete;

    // One request; `nowSeconds` is any steady clock (for the throttle). Any thread.
    CollectorAnswer Handle(std::string_view method, std::string_view path, std::string_view body,
                           double nowSeconds);

    // Events kept so far (this run and earlier ones).
    std::size_t Kept() const;
    // Requests handled so far, and of their events those dropped as copies.
    std::size_t Requests() const;
    std::size_t Duplicates() const;
    void SetFailRate(double rate);
    std::filesystem::path EventsFile() const { return m_dir / EVENTS_FILE; }

private:
    CollectorAnswer Collect(std::string_view body, double nowSeconds);
    // The answer that refuses the request as the service would; none when it is sound.
    std::optional<CollectorAnswer> Refusal(std::string_view body, const nlohmann::json& request) const;
    // The answer of a failure on purpose; none when the request goes through (`resets`: it is kept,
    // then the connection reset).
    std::optional<CollectorAnswer> Misbehaviour(std::size_t events, double nowSeconds, bool& resets);
    // Appends the events not seen before; the reason when they cannot be written.
    std::optional<std::string> Keep(const nlohmann::json& events, std::size_t& kept);
    bool Chance(double rate);

    std::filesystem::path m_dir;
    CollectorOptions m_options;
    mutable std::mutex m_mutex;
    std::set<std::string, std::less<>> m_insertIds;
    std::size_t m_kept = 0;
    std::size_t m_requests = 0;
    std::size_t m_duplicates = 0;
    std::FILE* m_file = nullptr;
    std::mt19937_64 m_random;
    double m_lastTaken = -1e300;
};

}  // namespace MirelTools
