#pragma once
// Device and app facts as the platform reports them.
#include <filesystem>
#include <string>

namespace engine {

enum class RuntimePlatform { Desktop, Android, IPhone };

struct DeviceInfo {
    // The app's name; the running program's file name until the app names itself.
    std::string productName;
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
// The machine id itself is never handed out: the answer is a hash of it keyed by the app's product
// name (Device().productName), as the machine id must not leave the machine and two apps on one
// machine must not share an id. 32 lowercase hex digits either way.
std::string ReadMachineDeviceId(const std::string& dataDir);
// The same with the machine-id file named (tests).
std::string ReadMachineDeviceId(const std::string& dataDir, const std::filesystem::path& machineIdFile);

}  // namespace engine
