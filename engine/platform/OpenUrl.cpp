/*
 * Checks a web address, then hands it to one process-wide opener that ScopedUrlOpener can swap; a
 * refusal or a failed start is logged and answered with false.
 */
#include "engine/platform/OpenUrl.h"

#include <cctype>
#include <utility>

#include "engine/platform/Log.h"
#include "engine/platform/internal/SystemOpener.h"

namespace engine {

namespace {

bool StartsWithCaseless(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> opener = OpenWithSystem;
    return opener;
}

}  // namespace

bool IsOpenableUrl(std::string_view url) {
    std::size_t rest = 0;
    if (StartsWithCaseless(url, "https://"))
        rest = 8;
    else if (StartsWithCaseless(url, "http://"))
        rest = 7;
    else
        return false;
    if (url.size() == rest) return false;
    for (const char c : url) {
        // Unsigned, so that UTF-8 bytes from 0x80 up do not compare as negative and get refused.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) return false;
    }
    return true;
}

bool OpenUrl(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Log::Error("Not opening \"" + std::string(url) + "\": only http and https addresses are opened");
        return false;
    }
    if (!Opener()(std::string(url))) {
        Log::Error("Could not open " + std::string(url));
        return false;
    }
    return true;
}

// Nested helpers must end in reverse order to restore the right opener.
ScopedUrlOpener::ScopedUrlOpener(std::function<bool(const std::string&)> opener) : m_previous(Opener()) {
    Opener() = std::move(opener);
}

ScopedUrlOpener::~ScopedUrlOpener() { Opener() = std::move(m_previous); }

}  // namespace engine
