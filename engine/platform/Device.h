#pragma once
// Device and app facts as the platform reports them.
#include <filesystem>
#include <string>

namespace engine {

enum class RuntimePlatform { Desktop, Android, IPhone };

struct DeviceInfo {
    std::string productName = "Siegepath";
    std::string appVersion = "1.0.0";
    std::string deviceId;  // stable per machine; filled at start-up
    std::string operatingSystem;
    int screenWidth = 540;
    int screenHeight = 960;
    float screenDpi = 160.0f;
    RuntimePlatform platform = RuntimePlatform::Desktop;
};

const DeviceInfo& Device();
void SetDevice(DeviceInfo info);
// A stable identifier for this machine (from /etc/machine-id, or one kept in the data dir).
// The machine id itself is never handed out: the answer is a keyed hash of it for this app, as the
// machine id must not leave the machine. 32 lowercase hex digits either way.
std::string ReadMachineDeviceId(const std::string& dataDir);
// The same with the machine-id file named (tests).
std::string ReadMachineDeviceId(const std::string& dataDir, const std::filesystem::path& machineIdFile);

}  // namespace engine
