/*
 * Holds the process's one DeviceInfo and derives the machine's device id. The id comes from a
 * keyed hash of the machine-id file when that holds a well-formed id, else from a random id kept
 * in the data directory. The hash key is built from the current product name, so SetDevice must
 * have set the name before ReadMachineDeviceId is called, or the id differs.
 */
#include "engine/platform/Device.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "engine/platform/FileReplace.h"
#include "engine/platform/Log.h"
#include "engine/platform/Sha256.h"

namespace engine {

namespace {

// The key of the machine id's hash: the app's name, so the same machine gives other apps other ids.
std::string AppIdKey() {
    std::string name = Device().productName;
    // Lowercased so that a change of capitals in the product name keeps the id; any other change
    // of the name gives a new one.
    std::ranges::transform(name, name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name + ".device-id.v1";
}

std::string ProgramName() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("app") : executable.filename().string();
}
constexpr const char* kDeviceIdFileName = "device-id";
constexpr std::size_t kIdLength = 32;

std::string OperatingSystemName() {
    utsname names{};
    if (uname(&names) != 0) return "Linux";
    return std::string(names.sysname) + " " + names.release;
}

// Filled on first use. SetDevice assigns into this same object, so a reference from Device() stays
// valid but shows the new values.
DeviceInfo& CurrentDevice() {
    static DeviceInfo device = [] {
        DeviceInfo info;
        info.productName = ProgramName();
        info.operatingSystem = OperatingSystemName();
        return info;
    }();
    return device;
}

std::string ReadFirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    // A missing or unreadable file leaves the line empty, which IsHexId then refuses, so callers
    // need no separate error check.
    if (in) std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return line;
}

bool IsHexId(std::string_view text) {
    return text.size() == kIdLength && std::ranges::all_of(text, [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c)) != 0;
           });
}

std::string GenerateId() {
    std::random_device entropy;
    std::array<std::uint8_t, kIdLength / 2> bytes{};
    // Each byte becomes two hex digits: 16 bytes give the 32 that IsHexId expects when the stored
    // id is read back.
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(entropy() & 0xff);
    return crypto::ToHex(bytes.data(), bytes.size());
}

// Replaced whole, so a crash or a full disk never leaves half an id behind. Empty when written,
// else why not.
std::string WriteIdFile(const std::filesystem::path& file, const std::string& id) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    try {
        ReplaceFile(file, id + "\n");
        return {};
    } catch (const FileWriteError& failure) {
        return failure.what();
    }
}

std::string StoredOrNewId(const std::string& dataDir) {
    if (dataDir.empty()) {
        Log::Warning("No data dir for the device id; using one for this run only");
        return GenerateId();
    }
    const std::filesystem::path file = std::filesystem::path(dataDir) / kDeviceIdFileName;
    std::string id = ReadFirstLine(file);
    std::ranges::transform(id, id.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // A missing, cut short or otherwise malformed id is replaced by a new one below; a good one is
    // returned without touching the file.
    if (IsHexId(id)) return id;
    id = GenerateId();
    // A failed write is not fatal: the id is still returned, but the next run finds none stored
    // and makes another.
    if (const std::string failure = WriteIdFile(file, id); !failure.empty()) {
        Log::Warning("Could not store the device id (" + failure + "); using one for this run only");
    }
    return id;
}

}  // namespace

const DeviceInfo& Device() { return CurrentDevice(); }

void SetDevice(DeviceInfo info) { CurrentDevice() = std::move(info); }

std::string ReadMachineDeviceId(const std::string& dataDir) {
    return ReadMachineDeviceId(dataDir, "/etc/machine-id");
}

std::string ReadMachineDeviceId(const std::string& dataDir, const std::filesystem::path& machineIdFile) {
    const std::string machineId = ReadFirstLine(machineIdFile);
    if (IsHexId(machineId)) {
        const auto digest = crypto::HmacSha256(machineId, AppIdKey());
        // Only the first 16 bytes of the 32-byte digest are used, giving 32 digits, the same
        // length as a stored id.
        return crypto::ToHex(digest.data(), kIdLength / 2);
    }
    return StoredOrNewId(dataDir);
}

}  // namespace engine
