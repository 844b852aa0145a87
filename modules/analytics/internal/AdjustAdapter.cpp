/*
 * Sends events to the Adjust client and carries the attributions it reports back to a callback.
 * TrackEvent asks MaySend first, turns a price into revenue and the remaining parameters into
 * callback parameters, and records progression events in memory and in the preferences so that a
 * later call or run can tell they were sent. Attributions take another path: Deliver puts each one
 * into a shared channel, and a coroutine started by Initialize picks it up and hands it on. The
 * channel's mutex guards its fields, and its stop flag, set by the destructor, ends the coroutine.
 */
#include "modules/analytics/internal/AdjustAdapter.h"

#include <charconv>
#include <mutex>

#include "engine/async/Awaitables.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/platform/Preferences.h"
#include "modules/analytics/AnalyticsModuleTracker.h"
#include "modules/analytics/framework/EProgressionEvent.h"
#include "modules/analytics/framework/LogChannels.h"
#include "modules/analytics/internal/JsonListUtility.h"

namespace MirelModules::Analytics {

// Shared by the client's callback (any thread) and the main-thread loop.
struct AdjustAdapter::AttributionChannel {
    std::mutex mutex;
    // Replaced at the start of each round of the loop, so one source serves one wait.
    engine::TaskCompletionSource arrived;
    // One slot, not a queue: if A and then B arrive before the loop takes A, only B is handed on.
    std::optional<AdjustAttribution> latest;
    AttributionChanged onAttributionChanged;
    bool stopped = false;
};

namespace {

// Compares with the texts of these three values only, so a further progression event must be
// listed here to fall under the limits in MaySend.
bool IsProgressionEvent(const std::string& eventName) {
    for (auto value : {EProgressionEvent::D3PROGRESSION_TOP_5, EProgressionEvent::D3PROGRESSION_TOP_20,
                       EProgressionEvent::D3PROGRESSION_TOP_50}) {
        if (eventName == ToString(value)) return true;
    }
    return false;
}

std::optional<double> Price(const ParameterValue& value) {
    if (auto number = std::get_if<double>(&value)) return *number;
    if (auto number = std::get_if<float>(&value)) return static_cast<double>(*number);
    if (auto number = std::get_if<std::int32_t>(&value)) return static_cast<double>(*number);
    // A queued event carries its values as text.
    if (auto text = std::get_if<std::string>(&value)) {
        double number = 0.0;
        const auto result = std::from_chars(text->data(), text->data() + text->size(), number);
        // The whole text must be used up: "4.99" gives 4.99, while "4.99 USD" stops at the space
        // and gives no price.
        if (result.ec == std::errc() && result.ptr == text->data() + text->size()) return number;
    }
    return std::nullopt;
}

// A missing key and a value that is none look the same to the caller: both give nullopt.
std::optional<std::string> TextOrNone(const ParameterMap& parameters, const char* key) {
    auto it = parameters.find(key);
    if (it == parameters.end() || IsNone(it->second)) return std::nullopt;
    return ParameterText(it->second);
}

std::vector<std::string> StoredProgressionEvents() {
    const std::string text =
        engine::Preferences().GetString(AdjustAdapter::PROGRESSION_EVENTS_TRACKED_KEY, "{}");
    try {
        return JsonListUtility<std::string>::FromJson(text);
    } catch (const std::exception& error) {
        // An unreadable list counts as empty, so construction goes on, and progression events sent
        // earlier can go out again while the day limit allows it.
        AnalyticsDebug::LogError(std::string("The list of progression events sent could not be read: ") +
                                 error.what());
        return {};
    }
}

}  // namespace

AdjustAdapter::AdjustAdapter(std::shared_ptr<const AnalyticsModuleSettings> settings,
                             AnalyticsModuleTracker& analyticsTracker)
    : m_settings(std::move(settings)),
      m_analyticsTracker(analyticsTracker),
      m_progressionEventsTracked(StoredProgressionEvents()),
      m_attributionChangedCompletion(std::make_shared<AttributionChannel>()) {}

AdjustAdapter::~AdjustAdapter() {
    // The loop outlives nothing it must not touch: it sees the stop and ends at its next resume.
    engine::TaskCompletionSource arrived;
    {
        std::lock_guard lock(m_attributionChangedCompletion->mutex);
        // Set before the waiter is woken: woken first, the loop could see no stop and settle into
        // another wait that nothing ends.
        m_attributionChangedCompletion->stopped = true;
        m_attributionChangedCompletion->onAttributionChanged = nullptr;
        arrived = m_attributionChangedCompletion->arrived;
    }
    // Completed unlocked: a waiter on this thread may resume at once and take the lock itself.
    arrived.TrySetCompleted();
}

void AdjustAdapter::Initialize(AttributionChanged onAttributionChanged) {
    if (!m_settings->enableAdjust) return;
    AdjustConfig config;
    config.appToken = m_settings->AdjustAppToken();
    config.environment = m_settings->adjustEnvironment;
    config.allowSuppressLogLevel = true;
    config.logLevel = m_settings->adjustLogLevel;
    config.sendInBackground = true;
    config.eventBuffering = true;
    config.urlStrategy = "india";
    config.needsCost = true;
    // The client may keep the delegate longer than the adapter lives. Through the weak pointer a
    // late call finds the channel gone and does nothing.
    std::weak_ptr<AttributionChannel> channel = m_attributionChangedCompletion;
    config.attributionChangedDelegate = [channel](const AdjustAttribution& attribution) {
        if (auto open = channel.lock()) Deliver(*open, attribution);
    };
    config.receiverName = RECEIVER_NAME;
    {
        std::lock_guard lock(m_attributionChangedCompletion->mutex);
        m_attributionChangedCompletion->onAttributionChanged = std::move(onAttributionChanged);
    }
    // The callback is stored and the loop started before the client, so an attribution reported
    // during Start already has a receiver.
    m_attributionLoop = SynchronizeAttributionChangedWithMainThread(
        m_attributionChangedCompletion, m_settings->simulateDelayForInstallParameters);
    ServiceClients::Adjust().Start(config);
}

void AdjustAdapter::AttributionChangedDelegate(const AdjustAttribution& attribution) {
    Deliver(*m_attributionChangedCompletion, attribution);
}

void AdjustAdapter::Deliver(AttributionChannel& channel, const AdjustAttribution& attribution) {
    engine::TaskCompletionSource arrived;
    {
        std::lock_guard lock(channel.mutex);
        channel.latest = attribution;
        arrived = channel.arrived;
    }
    // Completed unlocked: a waiter on this thread may resume at once and take the lock itself.
    arrived.TrySetCompleted();
}

engine::Task<> AdjustAdapter::SynchronizeAttributionChangedWithMainThread(
    std::shared_ptr<AttributionChannel> channel, float simulatedDelaySeconds) {
    for (;;) {
        engine::Task<> arrived;
        {
            std::lock_guard lock(channel->mutex);
            // A stop may have come while the last attribution was handed on. The destructor
            // completed the old source, so a wait on a fresh one would not end.
            if (channel->stopped) co_return;
            channel->arrived = engine::TaskCompletionSource();
            // One that came while the previous was being handed on is waiting already.
            if (channel->latest) channel->arrived.TrySetCompleted();
            arrived = channel->arrived.task();
        }
        co_await arrived;
        std::optional<AdjustAttribution> attribution;
        {
            std::lock_guard lock(channel->mutex);
            if (channel->stopped) co_return;
            // Taking the attribution empties the slot, so it is not handed on twice, and one that
            // arrives during the delay below is kept for the next round.
            attribution = std::exchange(channel->latest, std::nullopt);
        }
        if (!attribution) continue;
        // Seconds become whole milliseconds: 1.5 waits 1500.
        co_await engine::WaitMilliseconds(static_cast<int>(simulatedDelaySeconds * 1000.0f));
        AttributionChanged handOn;
        {
            std::lock_guard lock(channel->mutex);
            if (channel->stopped) co_return;
            // Copied so that the call runs without the lock; the callback may lead back to
            // Deliver, which takes the same mutex.
            handOn = channel->onAttributionChanged;
        }
        if (handOn) handOn(*attribution);
    }
}

// Ordinary events need only the enable switch. A progression event must also be absent from the
// sent list and come no later than day 3: a count of 3 passes, 4 does not.
bool AdjustAdapter::MaySend(const std::string& eventName) {
    if (!m_settings->enableAdjust) return false;
    if (!IsProgressionEvent(eventName)) return true;
    return m_analyticsTracker.DaysAfterInstall() <= 3 &&
           std::find(m_progressionEventsTracked.begin(), m_progressionEventsTracked.end(), eventName) ==
               m_progressionEventsTracked.end();
}

void AdjustAdapter::TrackEvent(const std::string& eventName, ParameterMap* parameters,
                               const std::string& insertId) {
    if (!MaySend(eventName)) return;
    AdjustEvent event;
    event.eventToken = eventName;
    event.insertId = insertId;
    if (parameters) {
        // Only a price starts the revenue handling. Without one, "currency" and "transactionId"
        // stay in the map and go out as plain callback parameters.
        if (auto price = parameters->find("price"); price != parameters->end()) {
            if (auto amount = Price(price->second)) {
                event.SetRevenue(*amount, TextOrNone(*parameters, "currency"));
                event.SetTransactionId(TextOrNone(*parameters, "transactionId"));
            } else {
                AnalyticsDebug::LogError("The price of the event '" + eventName +
                                         "' is not a number; the event is sent without revenue.");
            }
            // This changes the caller's map, and does so even when the price could not be read, so
            // none of the three keys reaches the loop below.
            parameters->erase("price");
            parameters->erase("currency");
            parameters->erase("transactionId");
        }
        for (const auto& [key, value] : *parameters) {
            event.AddCallbackParameter(key, IsNone(value) ? std::string("null") : ParameterText(value));
        }
    }
    ServiceClients::Adjust().TrackEvent(event);
    // Noted only after the client was given the event. MaySend has turned away repeats, so no name
    // is added twice here.
    if (IsProgressionEvent(eventName)) {
        m_progressionEventsTracked.push_back(eventName);
        engine::Preferences().SetString(
            PROGRESSION_EVENTS_TRACKED_KEY,
            JsonListUtility<std::string>::ToJson(m_progressionEventsTracked, false));
    }
}

}  // namespace MirelModules::Analytics
