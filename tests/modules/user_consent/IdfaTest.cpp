/*
 * Tests IDFA against a fake device and a fake native part, so that a test sets the system version,
 * status, device flag and identifier as plain fields. The parsed version decides whether the
 * native status or the device flag answers, and whether a request may go out at all. A request
 * stays open until the native reply runs, which the tests trigger through the callback kept by the
 * fake. Version changes go through SetVersion, which also makes IDFA reload the version. The last
 * test does without the fakes and checks the defaults.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "ConsentTestSupport.h"
#include "modules/user_consent/IDFA.h"
#include "modules/user_consent/IosDevice.h"
#include "modules/user_consent/TrackingAuthorizationNative.h"

namespace {

using namespace MirelModules::UserConsent;
using Status = IDFA::TrackingAuthorizationStatus;

constexpr const char* kValidId = "38400000-8cf0-11bd-b23e-10b96e40000d";

// Starts with no version, no identifier and tracking off. The test writes the fields through its
// own shared pointer to the object that IosDevice asks.
struct FakeDevice final : IosDevice::IProvider {
    std::optional<std::string> version;
    bool trackingEnabled = false;
    std::optional<std::string> identifier;

    std::optional<std::string> SystemVersion() const override { return version; }
    bool AdvertisingTrackingEnabled() const override { return trackingEnabled; }
    std::optional<std::string> AdvertisingIdentifier() const override { return identifier; }
};

struct FakeNative final : ITrackingAuthorizationNative {
    // With no identifier on the device, this start value lets a request go out, so tests that need
    // one leave it alone.
    Status status = Status::NOT_DETERMINED;
    int requests = 0;
    Reply pendingReply = nullptr;
    bool failRequest = false;

    std::int32_t GetTrackingAuthorizationStatusExtern() override { return static_cast<std::int32_t>(status); }
    void RequestTrackingAuthorizationExtern(Reply reply) override {
        // Counted before the failure, so a failed request counts too: one failure and one retry
        // give 2. A throw leaves pendingReply as it was.
        ++requests;
        if (failRequest) throw std::runtime_error("native request failed");
        pendingReply = reply;
    }
};

class IdfaTest : public consent_tests::StoreAndLogTest {
protected:
    IdfaTest() : m_device(std::make_shared<FakeDevice>()), m_native(std::make_shared<FakeNative>()) {
        // The fakes go in before SetVersion, whose reload has to find the fake device.
        IosDevice::SetProvider(m_device);
        SetTrackingAuthorizationNative(m_native);
        // Past the 14.5 gate, so a test that sets no version of its own can make requests.
        SetVersion("15.2");
    }
    ~IdfaTest() override {
        // Let a request a test left open finish, so it cannot be joined by the next test.
        IDFA::OnTrackingAuthorizationReply();
        IosDevice::SetProvider(nullptr);
        SetTrackingAuthorizationNative(nullptr);
        // Comes after the provider is cleared, so the reload cannot pick up the fake's version
        // again and carry it into the next test.
        IDFA::ReloadSystemVersion();
    }
    void SetVersion(std::optional<std::string> version) {
        m_device->version = std::move(version);
        // Without the reload, IDFA could go on using the version it read before.
        IDFA::ReloadSystemVersion();
    }

    std::shared_ptr<FakeDevice> m_device;
    std::shared_ptr<FakeNative> m_native;
    IDFA m_idfa;
};

TEST_F(IdfaTest, SystemVersionParsing) {
    struct Case {
        std::optional<std::string> text;
        int major, minor;
        std::size_t further;
    };
    const Case cases[] = {
        {"14.5", 14, 5, 0},     {"15.0.2", 15, 0, 1},    {"16", 16, 0, 0},
        {"12.4.8.1", 12, 4, 2}, {std::nullopt, 0, 0, 0}, {"", 0, 0, 0},
        {"14.x", 0, 0, 0},      {"14..5", 0, 0, 0},      {"-3.1", 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto version = IDFA::SystemVersion::Parse(c.text);
        SCOPED_TRACE(c.text.value_or("none"));
        EXPECT_EQ(version.major, c.major);
        EXPECT_EQ(version.minor, c.minor);
        EXPECT_EQ(version.further.size(), c.further);
    }
}

// The gate compares whole versions: 15.0 passes although its minor number is below 5.
TEST_F(IdfaTest, AuthorizationGateStartsAtVersion14Point5) {
    // The bound itself passes. 13.7 fails although its minor number is above 5, the mirror case of
    // 15.0.
    const std::pair<const char*, bool> cases[] = {{"14.5", true},  {"14.5.1", true}, {"14.6", true},
                                                  {"15.0", true},  {"17.1", true},   {"14.4", false},
                                                  {"14.0", false}, {"13.7", false}};
    for (const auto& [text, passes] : cases) {
        EXPECT_EQ(IDFA::PassesAuthorizationGate(IDFA::SystemVersion::Parse(std::string(text))), passes)
            << text;
    }
}

TEST_F(IdfaTest, TrackingAllowedFollowsStatusFrom14OnAndTheDeviceFlagBefore) {
    struct Case {
        const char* version;
        Status status;
        bool deviceFlag;
        bool allowed;
    };
    // In each row the status and the device flag point to opposite answers, so the result tells
    // which of them was used. The status counts from 14.0 on, earlier than the 14.5 at which
    // requests begin.
    const Case cases[] = {
        {"14.0", Status::AUTHORIZED, false, true},     {"15.1", Status::DENIED, true, false},
        {"14.2", Status::NOT_DETERMINED, true, false}, {"14.2", Status::RESTRICTED, true, false},
        {"13.7", Status::DENIED, true, true},          {"13.7", Status::AUTHORIZED, false, false},
    };
    for (const auto& c : cases) {
        SetVersion(c.version);
        m_native->status = c.status;
        m_device->trackingEnabled = c.deviceFlag;
        EXPECT_EQ(m_idfa.IsTrackingAllowed(), c.allowed)
            << c.version << " status " << static_cast<int>(c.status);
    }
}

TEST_F(IdfaTest, NoRequestWhenTheDeviceHasAnIdentifierOrTheStatusIsKnownOrTheSystemIsOld) {
    struct Case {
        const char* label;
        const char* version;
        std::optional<std::string> identifier;
        Status status;
    };
    // Each row breaks one condition for a request and keeps the others met, so no row can pass for
    // another row's reason.
    const Case cases[] = {
        {"valid device identifier", "15.0", kValidId, Status::NOT_DETERMINED},
        {"already denied", "15.0", std::nullopt, Status::DENIED},
        {"already authorized", "15.0", std::nullopt, Status::AUTHORIZED},
        {"system before 14.5", "14.4", std::nullopt, Status::NOT_DETERMINED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SetVersion(c.version);
        m_device->identifier = c.identifier;
        m_native->status = c.status;
        // Completed with no reply and no frame run: the call has nothing to wait for.
        EXPECT_TRUE(m_idfa.RequestTrackingAuthorizationAsync().IsCompletedSuccessfully());
        EXPECT_EQ(m_native->requests, 0);
    }
}

TEST_F(IdfaTest, RequestWaitsForTheNativeReplyAndASecondCallJoinsIt) {
    // The invalid identifier counts as having none, so the request still goes out.
    m_device->identifier = std::string(AAdvertisingIdentifier::INVALID);
    auto first = m_idfa.RequestTrackingAuthorizationAsync();
    auto second = m_idfa.RequestTrackingAuthorizationAsync();
    EXPECT_EQ(m_native->requests, 1);
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_FALSE(second.IsCompleted());
    ASSERT_NE(m_native->pendingReply, nullptr);

    // Replies from a thread other than the main one. The join makes sure the reply has returned
    // before Frame runs the main thread's posted work, which is what completes both calls.
    std::thread nativeThread(m_native->pendingReply);
    nativeThread.join();
    Frame();
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(second.IsCompletedSuccessfully());

    // A later request (the status is still undetermined) asks again.
    auto third = m_idfa.RequestTrackingAuthorizationAsync();
    EXPECT_EQ(m_native->requests, 2);
    // On the main thread the reply completes the call directly, with no frame in between.
    m_native->pendingReply();
    EXPECT_TRUE(third.IsCompletedSuccessfully());
}

TEST_F(IdfaTest, FailingNativeRequestFailsTheCallAndTheNextCallAsksAgain) {
    m_native->failRequest = true;
    auto failed = m_idfa.RequestTrackingAuthorizationAsync();
    // The native exception ends up in the task and is not thrown out of the call; Result throws it
    // again.
    ASSERT_TRUE(failed.IsFaulted());
    EXPECT_THROW(failed.Result(), std::runtime_error);

    m_native->failRequest = false;
    auto retried = m_idfa.RequestTrackingAuthorizationAsync();
    EXPECT_EQ(m_native->requests, 2);
    // Still open, so the failed attempt left nothing for the retry to join or inherit. The
    // fixture's destructor finishes this request.
    EXPECT_FALSE(retried.IsCompleted());
}

TEST_F(IdfaTest, IdentifierComesFromTheDeviceAndNoneReadsAsInvalid) {
    m_device->identifier = kValidId;
    EXPECT_EQ(m_idfa.GetAsync().Result(), kValidId);

    // Empties the store so that the value checked there below must come from the second read, not
    // the first.
    Store().DeleteAll();
    m_device->identifier = std::nullopt;
    EXPECT_EQ(m_idfa.GetAsync().Result(), AAdvertisingIdentifier::INVALID);
    // A missing identifier is stored as well, as the invalid one, rather than leaving the key
    // unset.
    EXPECT_EQ(Store().GetString(AAdvertisingIdentifier::PREFS_KEY), AAdvertisingIdentifier::INVALID);
}

TEST(IdfaDefaults, WithoutTheNativePartTheStatusIsAClearError) {
    // The provider, the native part and the loaded version are shared by the whole process. This
    // test has no fixture, so it clears them itself and does not depend on what ran before.
    IosDevice::SetProvider(nullptr);
    SetTrackingAuthorizationNative(nullptr);
    IDFA::ReloadSystemVersion();
    EXPECT_EQ(IosDevice::SystemVersion(), std::nullopt);
    EXPECT_FALSE(IosDevice::AdvertisingTrackingEnabled());
    EXPECT_EQ(IosDevice::AdvertisingIdentifier(), std::nullopt);
    EXPECT_THROW(TrackingAuthorizationNative().GetTrackingAuthorizationStatusExtern(), std::logic_error);
    // No system version: the device flag answers, and no request is made.
    IDFA idfa;
    EXPECT_FALSE(idfa.IsTrackingAllowed());
    EXPECT_TRUE(idfa.RequestTrackingAuthorizationAsync().IsCompletedSuccessfully());
}

}  // namespace
