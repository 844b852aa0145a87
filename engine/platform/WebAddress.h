#pragma once
// The parts of an http(s) address that the web layer decides on: which origin a redirect goes to,
// and the path and query a local service answers.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct WebAddress {
    std::string scheme;  // lower case: "http" or "https"
    std::string host;    // lower case
    int port = 0;        // the scheme's default when the address names none
    std::string path;    // "/" when the address has none
    std::string query;   // after "?", before any "#", still percent-encoded

    // nullopt for anything but an absolute http or https address with a host and a valid port.
    static std::optional<WebAddress> Parse(std::string_view url);

    // The query's name=value pairs, percent-decoded ("+" stays "+"); a name without "=" has "".
    std::multimap<std::string, std::string> QueryValues() const;
};

// Same scheme, host and port: a redirect between the two addresses stays with one service.
bool SameOrigin(const WebAddress& a, const WebAddress& b);

// Decodes %XX escapes; a malformed escape stays as it is.
std::string PercentDecode(std::string_view text);

}  // namespace engine
