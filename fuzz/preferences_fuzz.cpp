// The preferences store opened on an arbitrary file: it never crashes and never throws, and
// whatever it found (a store, damage it moved aside, a file it could not use) it then keeps what
// is written to it.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/Preferences.h"
#include "fuzz/FuzzSupport.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // On tmpfs where there is one: the store syncs at every Save, which a disk makes slow.
    static const fs::path dir =
        (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
        ("preferences_fuzz_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path path = dir / "prefs.db";
    {
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        const auto store = engine::MakeSqlitePreferencesStore(path.string());
        (void)store->GetString("AnalyticsModule_User_Data");
        (void)store->GetInt("level");
        (void)store->HasKey("key 1");
        store->SetString("written", "kept");
        store->SetInt("level", 7);
        store->DeleteKey("key 1");
        if (store->GetString("written") != "kept" || store->GetInt("level") != 7) std::abort();
        store->Save();
    }
    fs::remove_all(dir);
    return 0;
}
