#pragma once
// Opens a web address in the user's browser (on the desktop: xdg-open, started without a shell; in a
// browser page: a new tab).
// Only http and https addresses without blanks or control characters are opened: an address comes
// from settings, and anything else (a file, a script, an option for the opener) is refused.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Whether the address may be opened (see above).
bool IsOpenableUrl(std::string_view url);

// False, with an error logged, when the address is refused or the opener could not be started.
bool OpenUrl(std::string_view url);

// Replaces the opener for the helper's lifetime (tests): it gets the addresses OpenUrl lets through.
class ScopedUrlOpener {
public:
    explicit ScopedUrlOpener(std::function<bool(const std::string&)> opener);
    ~ScopedUrlOpener();
    ScopedUrlOpener(const ScopedUrlOpener&) = delete;
    ScopedUrlOpener& operator=(const ScopedUrlOpener&) = delete;

private:
    std::function<bool(const std::string&)> m_previous;
};

}  // namespace engine
