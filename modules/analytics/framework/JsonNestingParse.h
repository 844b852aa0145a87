#pragma once
// Parsing a JSON text from outside with the nesting limit of JsonNesting.h counted by the parser
// itself as it opens arrays and objects, so the text is read once rather than scanned first.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "modules/analytics/framework/JsonNesting.h"

namespace MirelModules::Analytics::JsonNesting {

namespace detail {

// nlohmann's own DOM builder, stopped at the first array or object past the limit.
class DepthLimitedDomParser : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
public:
    DepthLimitedDomParser(nlohmann::json& result, int maxDepth)
        : json_sax_dom_parser(result), m_maxDepth(maxDepth) {}

    bool start_object(std::size_t size) { return Enter() && json_sax_dom_parser::start_object(size); }
    bool start_array(std::size_t size) { return Enter() && json_sax_dom_parser::start_array(size); }
    bool end_object() {
        --m_depth;
        return json_sax_dom_parser::end_object();
    }
    bool end_array() {
        --m_depth;
        return json_sax_dom_parser::end_array();
    }

    bool TooDeep() const { return m_tooDeep; }

private:
    bool Enter() {
        m_tooDeep = ++m_depth > m_maxDepth;
        return !m_tooDeep;
    }

    int m_maxDepth;
    int m_depth = 0;
    bool m_tooDeep = false;
};

}  // namespace detail

// The parsed value, or nothing when the text opens more than maxDepth arrays and objects inside one
// another. A text that does not parse throws nlohmann::json::parse_error, as nlohmann::json::parse
// does; of a text both too deep and malformed, whichever the parser meets first is reported.
inline std::optional<nlohmann::json> ParseWithinDepth(std::string_view text, int maxDepth = kMaxDepth) {
    nlohmann::json result;
    detail::DepthLimitedDomParser builder(result, maxDepth);
    nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    if (builder.TooDeep()) return std::nullopt;
    return result;
}

}  // namespace MirelModules::Analytics::JsonNesting
