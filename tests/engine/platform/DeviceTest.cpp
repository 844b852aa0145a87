/*
 * Checks the device id, the replaceable device facts and the hash functions. An id is derived from
 * a machine id file when that is usable; otherwise one is generated and kept in the data
 * directory. The tests pass their own file and directory inside a scratch folder, so the real
 * machine id plays no part. Device facts are global to the process, so a test that changes them
 * puts the old ones back.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/platform/Sha256.h"
#include "tests/engine/platform/ScratchDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class DeviceIdTest : public ::testing::Test {
protected:
    // The temporary stream closes at the end of its statement, so the text is on disk before the
    // path is returned.
    fs::path WriteMachineId(const std::string& text) {
        const fs::path file = m_dir / "machine-id";
        std::ofstream(file) << text;
        return file;
    }

    // Must stay declared before m_dir, which refers to its path: members are initialised in order
    // of declaration.
    testing::ScratchDir m_scratch;
    const fs::path& m_dir = m_scratch.Path();
};

// Exactly 32 characters, none outside the lower-case hex digits; an empty id fails on its length.
bool IsLowerHexId(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The id must depend on the machine and the app but not on the data directory: two directories
// give the same id, while another machine id or product name gives a different one.
TEST_F(DeviceIdTest, DerivesAStableIdThatIsNotTheMachineId) {
    const std::string machineId = "0123456789abcdef0123456789abcdef";
    const fs::path file = WriteMachineId(machineId + "\n");
    const std::string id = ReadMachineDeviceId((m_dir / "data").string(), file);
    EXPECT_TRUE(IsLowerHexId(id)) << id;
    EXPECT_NE(id, machineId);
    EXPECT_EQ(ReadMachineDeviceId((m_dir / "other").string(), file), id);
    EXPECT_FALSE(fs::exists(m_dir / "data" / "device-id")) << "nothing is stored when the machine has an id";

    const fs::path otherMachine = m_dir / "other-machine-id";
    std::ofstream(otherMachine) << "fedcba9876543210fedcba9876543210\n";
    EXPECT_NE(ReadMachineDeviceId(m_dir.string(), otherMachine), id);

    // Another app on the same machine gets an id of its own.
    const DeviceInfo previous = Device();
    DeviceInfo otherApp = previous;
    otherApp.productName = previous.productName + " Two";
    SetDevice(otherApp);
    EXPECT_NE(ReadMachineDeviceId((m_dir / "data").string(), file), id);
    // Expectations don't leave the test on failure, so this line is reached and later tests see
    // the old facts.
    SetDevice(previous);
}

TEST_F(DeviceIdTest, WithoutAUsableMachineIdAGeneratedIdIsKeptInTheDataDir) {
    for (const std::string& machineText :
         {std::string("uninitialized\n"), std::string(""), std::string("abc")}) {
        const fs::path file = WriteMachineId(machineText);
        const fs::path dataDir = m_dir / "data";
        // Each round must start without a stored id, or the one kept by the round before would be
        // returned and nothing generated.
        fs::remove_all(dataDir);
        const std::string first = ReadMachineDeviceId(dataDir.string(), file);
        EXPECT_TRUE(IsLowerHexId(first)) << first;
        EXPECT_TRUE(fs::exists(dataDir / "device-id"));
        EXPECT_EQ(ReadMachineDeviceId(dataDir.string(), file), first);
        // With the machine file gone altogether the stored id still answers, so it doesn't depend
        // on the unusable text.
        EXPECT_EQ(ReadMachineDeviceId(dataDir.string(), m_dir / "missing"), first);
    }
}

TEST_F(DeviceIdTest, ADamagedStoredIdIsReplaced) {
    const fs::path dataDir = m_dir / "data";
    fs::create_directories(dataDir);
    std::ofstream(dataDir / "device-id") << "not an id\n";
    const std::string id = ReadMachineDeviceId(dataDir.string(), m_dir / "missing");
    EXPECT_TRUE(IsLowerHexId(id)) << id;
    // The second call shows that the replacement was stored: an id made afresh each time would
    // differ.
    EXPECT_EQ(ReadMachineDeviceId(dataDir.string(), m_dir / "missing"), id);
}

TEST_F(DeviceIdTest, AnUnusableDataDirStillGivesAnIdAndSaysSo) {
    const fs::path notAFolder = m_dir / "file";
    std::ofstream(notAFolder) << "x";
    LogCapture capture;
    // Neither can hold a file: one path is a regular file, the other is empty. Each call still
    // returns an id and logs one warning, hence 2 below.
    for (const std::string& dataDir : {notAFolder.string(), std::string()}) {
        EXPECT_TRUE(IsLowerHexId(ReadMachineDeviceId(dataDir, m_dir / "missing"))) << dataDir;
    }
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2u);
}

TEST(Device, SetDeviceReplacesTheFacts) {
    const DeviceInfo previous = Device();
    EXPECT_FALSE(previous.operatingSystem.empty());
    // Until an app names itself it is the running program, never another app's name.
    EXPECT_EQ(previous.productName, "engine_platform_tests");
    DeviceInfo info = previous;
    info.deviceId = "abc";
    info.screenWidth = 1080;
    SetDevice(info);
    EXPECT_EQ(Device().deviceId, "abc");
    EXPECT_EQ(Device().screenWidth, 1080);
    SetDevice(previous);
}

TEST(Sha256, MatchesPublishedVectors) {
    const auto hex = [](const crypto::Digest256& digest) {
        return crypto::ToHex(digest.data(), digest.size());
    };
    EXPECT_EQ(hex(crypto::Sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(hex(crypto::Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // These 56 bytes no longer fit one 64-byte block with the padding byte and the 8-byte length,
    // so a second block is hashed.
    EXPECT_EQ(hex(crypto::Sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // RFC 4231 test cases 2 and 6 (a key longer than one block).
    EXPECT_EQ(hex(crypto::HmacSha256("Jefe", "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // The key has 131 bytes against a block of 64, so HMAC hashes it down first; the short key
    // above is padded instead.
    EXPECT_EQ(hex(crypto::HmacSha256(std::string(131, '\xaa'),
                                     "Test Using Larger Than Block-Size Key - Hash Key First")),
              "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}

}  // namespace
}  // namespace engine
