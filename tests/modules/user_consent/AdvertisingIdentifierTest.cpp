/*
 * Checks how an advertising identifier is judged, fetched and cached. GetAsync returns a valid
 * stored identifier directly; otherwise it asks the installed platform request, whose callback
 * delivers an identifier, a tracking flag and an error text. The outcome is stored even when it is
 * INVALID, but a stored INVALID does not count as a hit. Most requests here answer before they
 * return, so the task is finished at once. An answer from another thread needs a frame on the main
 * thread, and a request that throws fails the task without storing anything.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "ConsentTestSupport.h"
#include "modules/user_consent/AdvertisingIdRequest.h"
#include "modules/user_consent/GAID.h"
#include "modules/user_consent/IDFA.h"
#include "modules/user_consent/IosDevice.h"
#include "modules/user_consent/TrackingAuthorizationNative.h"
#include "modules/user_consent/UnsupportedAdId.h"

namespace {

using namespace MirelModules::UserConsent;
using consent_tests::ConsentLog;
using engine::LogLevel;

constexpr const char* kValidId = "38400000-8cf0-11bd-b23e-10b96e40000d";
constexpr const char* kOtherId = "6ba7b810-9dad-11d1-80b4-00c04fd430c8";

// A platform request that answers at once with fixed values and counts how often it was asked.
struct AnsweringPlatform {
    // The defaults describe a usable answer, so a test names only the part that it wants to spoil.
    explicit AnsweringPlatform(std::optional<std::string> id, bool tracking = true,
                               std::optional<std::string> errorText = std::nullopt)
        : identifier(std::move(id)), trackingEnabled(tracking), error(std::move(errorText)) {}

    std::optional<std::string> identifier;
    bool trackingEnabled;
    std::optional<std::string> error;
    int asked = 0;

    AdvertisingIdRequest Request() {
        // The function keeps a pointer to this object, so the platform must outlive the installed
        // request; the tests declare it first for that reason. The fields are read at each call,
        // so changing one alters the next answer.
        return [this](const AdvertisingIdCallback& callback) {
            ++asked;
            callback(identifier, trackingEnabled, error);
            return true;
        };
    }
};

class AdvertisingIdentifierTest : public consent_tests::StoreAndLogTest {};

TEST_F(AdvertisingIdentifierTest, ValidityRules) {
    struct Case {
        std::optional<std::string> value;
        bool valid;
    };
    // Text that is empty or only whitespace is not valid, but spaces around other text do no harm.
    // The last row also shows that the usual identifier format is not required.
    const Case cases[] = {
        {std::nullopt, false}, {"", false},   {" \t\n", false}, {AAdvertisingIdentifier::INVALID, false},
        {kValidId, true},      {" x ", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AAdvertisingIdentifier::IsValid(c.value), c.valid)
            << (c.value ? '"' + *c.value + '"' : "none");
    }
}

// A cache that is absent, invalid or blank makes GetAsync ask the platform and cache its answer.
TEST_F(AdvertisingIdentifierTest, CacheThatIsNotValidIsTreatedAsAbsent) {
    const std::optional<std::string> caches[] = {std::nullopt, std::string(AAdvertisingIdentifier::INVALID),
                                                 "", "   "};
    for (const auto& cache : caches) {
        Store().DeleteAll();
        // The row without a value writes nothing, which leaves the key absent as on a fresh
        // install.
        if (cache) Store().SetString(AAdvertisingIdentifier::PREFS_KEY, *cache);
        AnsweringPlatform platform(kValidId);
        ScopedAdvertisingIdRequest installed(platform.Request());
        GAID gaid;
        auto task = gaid.GetAsync();
        // The platform calls back inside the request, so the task is complete without running a
        // frame.
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        EXPECT_EQ(task.Result(), kValidId);
        EXPECT_EQ(platform.asked, 1);
        EXPECT_EQ(Store().GetString(AAdvertisingIdentifier::PREFS_KEY), kValidId);
    }
}

TEST_F(AdvertisingIdentifierTest, ValidCacheIsReturnedWithoutAskingThePlatform) {
    Store().SetString(AAdvertisingIdentifier::PREFS_KEY, kValidId);
    // The platform would answer with a different identifier, so asking it by mistake would show in
    // the result as well as in the count.
    AnsweringPlatform platform(kOtherId);
    ScopedAdvertisingIdRequest installed(platform.Request());
    GAID gaid;
    EXPECT_EQ(gaid.GetAsync().Result(), kValidId);
    EXPECT_EQ(gaid.GetAsync().Result(), kValidId);
    EXPECT_EQ(platform.asked, 0);
}

// Each answer the platform gives that is not a usable identifier ends as INVALID, cached, and only a
// non-empty error text is logged.
TEST_F(AdvertisingIdentifierTest, UnusableAnswersGiveInvalid) {
    struct Case {
        const char* label;
        std::optional<std::string> identifier;
        bool trackingEnabled;
        std::optional<std::string> error;
        std::optional<std::string> logged;
    };
    // Every row must end as INVALID. The first and the last carry a valid identifier, which shows
    // that a tracking flag that is off, or an error text, overrides it.
    const Case cases[] = {
        {"limited ad tracking", kValidId, false, std::nullopt, std::nullopt},
        {"no identifier", std::nullopt, true, std::nullopt, std::nullopt},
        {"all-zero identifier", std::string(AAdvertisingIdentifier::INVALID), true, "", std::nullopt},
        {"error text", kValidId, true, "x", "Error while getting Advertising Identifier:\nx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Store().DeleteAll();
        // The log is emptied for each row because the checks below depend on its exact number of
        // entries.
        m_log.Clear();
        AnsweringPlatform platform(c.identifier, c.trackingEnabled, c.error);
        ScopedAdvertisingIdRequest installed(platform.Request());
        GAID gaid;
        EXPECT_EQ(gaid.GetAsync().Result(), AAdvertisingIdentifier::INVALID);
        EXPECT_EQ(Store().GetString(AAdvertisingIdentifier::PREFS_KEY), AAdvertisingIdentifier::INVALID);
        // GAID reports tracking as allowed in every row, even where the platform answered that it
        // is limited, so this call does not reflect the last answer.
        EXPECT_TRUE(gaid.IsTrackingAllowed());
        if (c.logged) {
            EXPECT_TRUE(m_log.Has(LogLevel::Error, ConsentLog(*c.logged)));
            EXPECT_EQ(m_log.Entries().size(), 1u);
        } else {
            EXPECT_TRUE(m_log.Entries().empty());
        }
    }
}

TEST_F(AdvertisingIdentifierTest, InvalidCacheDoesNotStopTheNextCallFromAsking) {
    AnsweringPlatform platform(kValidId, false);
    ScopedAdvertisingIdRequest installed(platform.Request());
    GAID gaid;
    EXPECT_EQ(gaid.GetAsync().Result(), AAdvertisingIdentifier::INVALID);
    // The installed request reads this field when it is called, so the second answer is usable.
    // The stored INVALID is passed over, which makes two calls to the platform.
    platform.trackingEnabled = true;
    EXPECT_EQ(gaid.GetAsync().Result(), kValidId);
    EXPECT_EQ(platform.asked, 2);
}

TEST_F(AdvertisingIdentifierTest, DesktopPlatformCannotProvideAnIdentifier) {
    // No request is installed here, so the result comes from the platform's own default, and the
    // lack of an identifier is not logged as an error.
    GAID gaid;
    auto task = gaid.GetAsync();
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), AAdvertisingIdentifier::INVALID);
    EXPECT_EQ(Store().GetString(AAdvertisingIdentifier::PREFS_KEY), AAdvertisingIdentifier::INVALID);
    EXPECT_TRUE(m_log.Entries().empty());
}

// The platform answers later, from a thread of its own: the result arrives on the main thread.
TEST_F(AdvertisingIdentifierTest, AnswerFromAnotherThreadCompletesOnTheMainThread) {
    AdvertisingIdCallback pending;
    // Keeps the callback for later and returns without answering, which leaves GetAsync waiting.
    ScopedAdvertisingIdRequest installed([&](const AdvertisingIdCallback& callback) {
        pending = callback;
        return true;
    });
    GAID gaid;
    std::optional<std::string> received;
    bool onMainThread = false;
    // Named, so that the captures outlive the coroutine's suspension.
    auto wait = [&]() -> engine::Task<void> {
        received = co_await gaid.GetAsync();
        onMainThread = engine::MainThread::IsCurrent();
    };
    auto waiter = wait();
    // The coroutine has already run up to its wait, so the callback is set before the thread below
    // uses it.
    EXPECT_FALSE(waiter.IsCompleted());
    std::thread platformThread([&] {
        pending(std::string(kValidId), true, std::nullopt);
        pending(std::string(kOtherId), true, std::nullopt);  // a second answer changes nothing
    });
    platformThread.join();
    // The join guarantees that both answers were given, yet nothing has arrived: the result waits
    // for the main thread until Frame() runs.
    EXPECT_FALSE(received.has_value());
    Frame();
    ASSERT_TRUE(waiter.IsCompletedSuccessfully());
    EXPECT_EQ(received, kValidId);
    EXPECT_TRUE(onMainThread);
    // The first answer is the one stored; the second must not overwrite it later.
    EXPECT_EQ(Store().GetString(AAdvertisingIdentifier::PREFS_KEY), kValidId);
}

TEST_F(AdvertisingIdentifierTest, FailingPlatformCallFailsGetAsyncAndCachesNothing) {
    ScopedAdvertisingIdRequest installed([](const AdvertisingIdCallback&) -> bool {
        throw std::runtime_error("advertising service unavailable");
    });
    GAID gaid;
    auto task = gaid.GetAsync();
    // The exception does not leave GetAsync itself. The task holds it and Result() throws it
    // again.
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::runtime_error);
    // With no key written, a failure that may be temporary is not recorded as an answer.
    EXPECT_FALSE(Store().HasKey(AAdvertisingIdentifier::PREFS_KEY));
}

TEST_F(AdvertisingIdentifierTest, UnsupportedProviderCachesInvalidOnAFreshInstall) {
    UnsupportedAdId unsupported;
    EXPECT_EQ(unsupported.GetAsync().Result(), AAdvertisingIdentifier::INVALID);
    EXPECT_EQ(Store().GetString(AAdvertisingIdentifier::PREFS_KEY), AAdvertisingIdentifier::INVALID);
    // This provider differs from GAID here: tracking is reported as not allowed, and the
    // authorization request finishes at once without waiting for a user.
    EXPECT_FALSE(unsupported.IsTrackingAllowed());
    EXPECT_TRUE(unsupported.RequestTrackingAuthorizationAsync().IsCompletedSuccessfully());
}

}  // namespace
