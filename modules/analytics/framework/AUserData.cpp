/*
 * Gives user-data records their text forms: JSON for the store and a readable type name for logs.
 * Save writes under the record's own prefsKey, so that field must be set first.
 */
#include "modules/analytics/framework/AUserData.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/platform/Preferences.h"
#include "modules/analytics/framework/RecordJson.h"
#include "modules/analytics/framework/UserDataLoader.h"

namespace MirelModules::Analytics {

namespace {

// "MirelModules::Analytics::InstallParameters" reads as "MirelModules.Analytics.InstallParameters".
std::string QualifiedTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter. If it fails, the
    // raw type name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
    std::string dotted;
    dotted.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Only a double colon becomes a dot, and the extra increment skips its second half: "A::B"
        // gives "A.B", while a single colon is copied as it is.
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted.push_back('.');
            ++i;
        } else {
            dotted.push_back(name[i]);
        }
    }
    return dotted;
}

}  // namespace

// AUserData is polymorphic, so typeid(*this) names the derived record and not this base.
std::string AUserData::DebugText() const { return QualifiedTypeName(typeid(*this)); }

std::string AUserData::ToJson() const { return RecordJson::Write(*this); }

void AUserData::Save() const {
    // Records are saved on the main thread at every event; one buffer per thread keeps its capacity.
    thread_local std::string text;
    RecordJson::Write(*this, text);
    engine::Preferences().SetString(prefsKey, text);
}

void UserDataLoader::LogCreated(std::string_view prefsKey, const AUserData& record) {
    std::string message = "Creating new user (";
    message.append(prefsKey).append(")\n").append(record.DebugText());
    AnalyticsDebug::Log(message);
}

}  // namespace MirelModules::Analytics
