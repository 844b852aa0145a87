/*
 * Splits an http or https address into its parts and takes queries and percent escapes apart.
 * Parse works from left to right: scheme, fragment cut off, authority with its optional port, then
 * path and query. Scheme and host are lowered and the port is filled in there, so SameOrigin can
 * compare fields directly. The query stays encoded until QueryValues has split it.
 */
#include "engine/platform/WebAddress.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace engine {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 0x7F can have.
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<WebAddress> WebAddress::Parse(std::string_view url) {
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return std::nullopt;
    WebAddress address;
    address.scheme = Lower(url.substr(0, schemeEnd));
    if (address.scheme != "http" && address.scheme != "https") return std::nullopt;
    std::string_view rest = url.substr(schemeEnd + 3);
    if (const std::size_t fragment = rest.find('#'); fragment != std::string_view::npos) {
        rest = rest.substr(0, fragment);
    }
    const std::size_t authorityEnd = rest.find_first_of("/?");
    std::string_view authority = rest.substr(0, authorityEnd);
    rest = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
    // Credentials in an address are refused: they would be a secret in every log line.
    if (authority.find('@') != std::string_view::npos) return std::nullopt;

    address.port = address.scheme == "https" ? 443 : 80;
    std::string_view host = authority;
    const std::size_t colon = authority.rfind(':');
    const bool bracketed = !authority.empty() && authority.front() == '[';
    // A colon inside brackets belongs to an IPv6 host. In "[::1]" the last colon comes before "]"
    // and no port is read; in "[::1]:8080" it comes after, and the host keeps its brackets.
    if (colon != std::string_view::npos && (!bracketed || colon > authority.find(']'))) {
        host = authority.substr(0, colon);
        const std::string_view port = authority.substr(colon + 1);
        int value = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
        // from_chars stops at the first character that is no digit, so the end check is what
        // refuses "80x"; an overflowing number sets error.
        if (port.empty() || error != std::errc() || end != port.data() + port.size() || value <= 0 ||
            value > 65535) {
            return std::nullopt;
        }
        address.port = value;
    }
    if (host.empty()) return std::nullopt;
    address.host = Lower(host);

    const std::size_t question = rest.find('?');
    const std::string_view path = rest.substr(0, question);
    address.path.assign(path.empty() ? std::string_view("/") : path);
    if (question != std::string_view::npos) address.query = std::string(rest.substr(question + 1));
    return address;
}

std::multimap<std::string, std::string> WebAddress::QueryValues() const {
    std::multimap<std::string, std::string> values;
    std::string_view rest = query;
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        if (pair.empty()) continue;
        const std::size_t equals = pair.find('=');
        // Split before decoding, so an escaped "%26" or "%3D" ends up inside a name or value
        // instead of separating. Only the first "=" counts: "a=b=c" gives "a" and "b=c".
        const std::string_view name = pair.substr(0, equals);
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
        values.emplace(PercentDecode(name), PercentDecode(value));
    }
    return values;
}

bool SameOrigin(const WebAddress& a, const WebAddress& b) {
    return a.scheme == b.scheme && a.host == b.host && a.port == b.port;
}

std::string PercentDecode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text: "%41" becomes "A", while a trailing "%4" is copied
        // as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                decoded.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        decoded.push_back(text[i]);
    }
    return decoded;
}

}  // namespace engine
