/*
 * Answers analytics upload requests and keeps their events in an append-only file. Handle sorts
 * out path and method, then takes the lock and lets Collect work in a fixed order: refuse bad
 * requests, play the failures asked for, write the new events, answer. The file doubles as the
 * memory of the collector: the constructor reads it back to restore the count and the known insert
 * ids. Counters, ids, the random generator and the file are used under one mutex while requests
 * are handled.
 */
#include "tools/mirel_analytics/AnalyticsCollector.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

namespace MirelTools {

namespace {

using Json = nlohmann::json;

// The status is repeated in the body as "code". `body` must be an object, because a key is set on
// it.
CollectorAnswer JsonAnswer(int status, Json body) {
    CollectorAnswer answer;
    answer.status = status;
    body["code"] = status;
    answer.body = body.dump();
    return answer;
}

CollectorAnswer Missing(const char* field) {
    return JsonAnswer(400, {{"error", "Request missing required field"}, {"missing_field", field}});
}

// A field that is absent, of another type or empty counts as no text, so a numeric user_id is
// treated like a missing one.
bool IsText(const Json& event, const char* field) {
    auto it = event.find(field);
    return it != event.end() && it->is_string() && !it->get_ref<const std::string&>().empty();
}

// The faults of one event, in the lists of a 400 answer.
struct EventFaults {
    // Each list maps a field to the positions of the events at fault: if events 0 and 3 lack a
    // type, missingFields is {"event_type": [0, 3]}.
    Json invalidFields = Json::object();
    Json missingFields = Json::object();
    Json invalidIdLengths = Json::object();
    bool any = false;

    void Add(Json& list, const char* field, std::size_t position) {
        // A field's first fault creates its array: push_back turns the new null value into one.
        list[field].push_back(position);
        any = true;
    }

    void Check(const Json& event, std::size_t position) {
        // Anything but an object has no fields to look at, so this is its only fault.
        if (!event.is_object()) {
            Add(invalidFields, "event", position);
            return;
        }
        if (!IsText(event, "event_type")) Add(missingFields, "event_type", position);
        const bool hasUser = IsText(event, "user_id");
        const bool hasDevice = IsText(event, "device_id");
        // Either id is enough; when both are missing, only device_id is named.
        if (!hasUser && !hasDevice) Add(missingFields, "device_id", position);
        for (const char* id : {"user_id", "device_id"}) {
            // The length is in bytes: "abcd" is refused, "abcde" passes. IsText has to come first,
            // since reading an absent key of a const object is undefined.
            if (IsText(event, id) && event[id].get_ref<const std::string&>().size() < 5)
                Add(invalidIdLengths, id, position);
        }
        for (const char* number : {"time", "session_id"}) {
            // These fields may be left out, but if present must be integers: 12.0 and null are
            // both refused.
            if (auto it = event.find(number); it != event.end() && !it->is_number_integer())
                Add(invalidFields, number, position);
        }
        for (const char* object : {"event_properties", "user_properties"}) {
            if (auto it = event.find(object); it != event.end() && !it->is_object())
                Add(invalidFields, object, position);
        }
        // Keep reads insert_id as a string without asking again, and would throw on another type
        // if this check were dropped.
        if (auto it = event.find("insert_id"); it != event.end() && !it->is_string())
            Add(invalidFields, "insert_id", position);
    }
};

}  // namespace

AnalyticsCollector::AnalyticsCollector(std::filesystem::path dir, CollectorOptions options)
    : m_dir(std::move(dir)),
      m_options(options),
      m_random(options.seed != 0 ? options.seed : std::random_device{}()) {
    std::error_code ignored;  // a folder that cannot be made fails at the open below
    std::filesystem::create_directories(m_dir, ignored);
    const auto path = EventsFile();
    bool endsInNewline = true;
    if (std::ifstream earlier(path); earlier) {
        for (std::string line; std::getline(earlier, line);) {
            // Parsing without exceptions gives a discarded value for a broken line, which is not
            // an object and is skipped. One damaged line therefore does not stop the start.
            const Json event = Json::parse(line, nullptr, false);
            if (!event.is_object()) continue;
            // Events without an insert id count as kept too, though they cannot be recognized
            // later.
            ++m_kept;
            if (auto id = event.find("insert_id"); id != event.end() && id->is_string())
                m_insertIds.insert(id->get<std::string>());
        }
        // Reading to the end has set the stream's fail state, and the seeks would do nothing until
        // it is cleared.
        earlier.clear();
        earlier.seekg(0, std::ios::end);
        // An empty file has no last byte to look at and needs no newline added.
        if (earlier.tellg() > 0) {
            earlier.seekg(-1, std::ios::end);
            endsInNewline = earlier.get() == '\n';
        }
    }
    m_file = std::fopen(path.c_str(), "a");
    if (!m_file) throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
    // A line cut off by an earlier end stays a line of its own.
    if (!endsInNewline) std::fputc('\n', m_file);
}

AnalyticsCollector::~AnalyticsCollector() {
    if (m_file) std::fclose(m_file);
}

std::size_t AnalyticsCollector::Kept() const {
    std::lock_guard lock(m_mutex);
    return m_kept;
}

std::size_t AnalyticsCollector::Requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::size_t AnalyticsCollector::Duplicates() const {
    std::lock_guard lock(m_mutex);
    return m_duplicates;
}

void AnalyticsCollector::SetFailRate(double rate) {
    std::lock_guard lock(m_mutex);
    m_options.failRate = rate;
}

// Draws from [0, 1), so a rate of 1 always hits. A rate of 0 draws nothing and leaves the random
// sequence where it was. The caller holds the mutex, as the generator is shared.
bool AnalyticsCollector::Chance(double rate) {
    return rate > 0.0 && std::uniform_real_distribution<double>(0.0, 1.0)(m_random) < rate;
}

CollectorAnswer AnalyticsCollector::Handle(std::string_view method, std::string_view path,
                                           std::string_view body, double nowSeconds) {
    CollectorAnswer answer;
    // Wrong paths and methods are answered without the lock and do not count as requests.
    if (path != API_PATH) {
        answer = JsonAnswer(404, {{"error", "Not found"}});
    } else if (method != "POST") {
        answer = JsonAnswer(405, {{"error", "Method not allowed"}});
        answer.headers.emplace_back("Allow", "POST, OPTIONS");
    } else {
        // Held for the whole of Collect, so that looking up ids, writing and counting are one
        // step. Two copies of an event sent at once could otherwise both be kept.
        std::lock_guard lock(m_mutex);
        ++m_requests;
        answer = Collect(body, nowSeconds);
    }
    // The delay is only noted in the answer, not waited for here, so a slow answer does not hold
    // the lock.
    answer.delayMs = m_options.slowMs;
    // Puts the request in front of what Collect noted, as in "POST /2/httpapi 200 events=3 kept=2
    // ...".
    answer.logLine = std::string(method) + " " + std::string(path) + " " + std::to_string(answer.status) +
                     (answer.logLine.empty() ? "" : " " + answer.logLine);
    return answer;
}

std::optional<CollectorAnswer> AnalyticsCollector::Refusal(std::string_view body, const Json& request) const {
    // Has to be asked first: Collect does not parse an oversized body, and the null it passes
    // would be refused as invalid JSON with 400 instead of 413.
    if (body.size() > m_options.maxBodyBytes) return JsonAnswer(413, {{"error", "Payload too large"}});
    if (!request.is_object()) return JsonAnswer(400, {{"error", "Invalid JSON request body"}});
    if (!IsText(request, "api_key")) return Missing("api_key");
    const auto events = request.find("events");
    // An empty list is refused like a missing one.
    if (events == request.end() || !events->is_array() || events->empty()) return Missing("events");
    if (events->size() > m_options.maxEvents) return JsonAnswer(413, {{"error", "Payload too large"}});
    EventFaults faults;
    // Goes through all events before answering, so the client learns of every faulty position at
    // once. One faulty event refuses the whole batch.
    for (std::size_t i = 0; i < events->size(); ++i) faults.Check((*events)[i], i);
    if (!faults.any) return std::nullopt;
    Json answer = {{"error", "Invalid field values on some events"}};
    if (!faults.invalidFields.empty()) answer["events_with_invalid_fields"] = faults.invalidFields;
    if (!faults.missingFields.empty()) answer["events_with_missing_fields"] = faults.missingFields;
    if (!faults.invalidIdLengths.empty()) answer["events_with_invalid_id_lengths"] = faults.invalidIdLengths;
    CollectorAnswer refused = JsonAnswer(400, std::move(answer));
    refused.logLine = "events=" + std::to_string(events->size()) + " invalid";
    return refused;
}

std::optional<CollectorAnswer> AnalyticsCollector::Misbehaviour(std::size_t events, double nowSeconds,
                                                                bool& resets) {
    // The time runs from the last batch that got past this method, not from the last request.
    // m_lastTaken starts far in the past, so the first batch is not throttled.
    if (m_options.throttle && nowSeconds - m_lastTaken < 1.0) {
        CollectorAnswer busy = JsonAnswer(
            429, {{"error", "Too many requests for some devices and users"}, {"eps_threshold", 1}});
        busy.headers.emplace_back("Retry-After", "1");
        busy.logLine = "events=" + std::to_string(events) + " (throttled)";
        return busy;
    }
    const bool fails = Chance(m_options.failRate);
    // With a failRate of 0.2, about 0.1 of the requests end in the 500 below and 0.1 are reset. A
    // reset returns no answer here, so that Collect goes on and keeps the events.
    resets = fails && Chance(0.5);
    if (fails && !resets) {
        CollectorAnswer failed = JsonAnswer(500, {{"error", "Internal error (on purpose)"}});
        failed.logLine = "events=" + std::to_string(events) + " (failed on purpose)";
        return failed;
    }
    return std::nullopt;
}

// Gathers the whole batch in one string and writes it in one go. With "a" known, a batch of "a",
// "b", "b" and an event without an id keeps 2 and counts 2 duplicates.
std::optional<std::string> AnalyticsCollector::Keep(const Json& events, std::size_t& kept) {
    kept = 0;
    std::string lines;
    // Taken into the known ids only once written: a batch that fails to be written may come again.
    std::set<std::string, std::less<>> newIds;
    for (const Json& event : events) {
        if (auto id = event.find("insert_id"); id != event.end()) {
            const auto& text = id->get_ref<const std::string&>();
            // The first test finds copies from earlier batches, the second copies within this one.
            if (m_insertIds.contains(text) || !newIds.insert(text).second) continue;
        }
        // Indent -1 puts the event on one line, and line breaks inside strings are escaped, so one
        // line stays one event. Invalid UTF-8 is replaced instead of throwing.
        lines += event.dump(-1, ' ', false, Json::error_handler_t::replace);
        lines.push_back('\n');
        ++kept;
    }
    // Written before the answer: an event answered as taken is in the file.
    if (std::fwrite(lines.data(), 1, lines.size(), m_file) != lines.size() || std::fflush(m_file) != 0)
        return std::string("cannot write: ") + std::strerror(errno);
    // Reached only after a successful write, so a failed batch changes neither counters nor known
    // ids. A batch of nothing but copies writes zero bytes and succeeds.
    m_kept += kept;
    m_duplicates += events.size() - kept;
    m_insertIds.merge(newIds);
    return std::nullopt;
}

CollectorAnswer AnalyticsCollector::Collect(std::string_view body, double nowSeconds) {
    // Not read at all beyond the service's limit.
    const Json request = body.size() > m_options.maxBodyBytes ? Json() : Json::parse(body, nullptr, false);
    if (auto refused = Refusal(body, request)) return *refused;
    // Refusal has already made sure that this is a non-empty array.
    const Json& events = request.at("events");
    bool resets = false;
    if (auto misbehaving = Misbehaviour(events.size(), nowSeconds, resets)) return *misbehaving;
    // Set before the write, so a batch that cannot be written still uses up its second. A failure
    // on purpose returns earlier and does not.
    m_lastTaken = nowSeconds;
    std::size_t kept = 0;
    if (auto error = Keep(events, kept)) {
        CollectorAnswer failed = JsonAnswer(500, {{"error", *error}});
        failed.logLine = "events=" + std::to_string(events.size()) + " (not written)";
        return failed;
    }

    // Wall-clock time for the client, apart from `nowSeconds`, which serves the throttle alone.
    const auto uploadTime = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
    // Copies count as ingested: three events with one copy answer 3, and only the log line tells
    // kept=2 duplicates=1.
    CollectorAnswer answer = JsonAnswer(200, {{"events_ingested", events.size()},
                                              {"payload_size_bytes", body.size()},
                                              {"server_upload_time", uploadTime}});
    // The events are in the file by now, so a client that sends them again after the reset has
    // those with an insert id dropped as copies.
    answer.resetBeforeAnswer = resets;
    answer.logLine = "events=" + std::to_string(events.size()) + " kept=" + std::to_string(kept) +
                     " duplicates=" + std::to_string(events.size() - kept) +
                     " bytes=" + std::to_string(body.size()) +
                     (resets ? " (kept, then reset on purpose)" : "");
    return answer;
}

}  // namespace MirelTools
