#pragma once
// A limit on how deeply a JSON text from outside (a settings file, a stored record, a service's
// answer) may nest arrays and objects. The parser itself keeps its own stack, but copying, printing
// and reading a parsed value recurse once per level: a text nested a hundred thousand deep would
// overflow the stack there. Such a text is refused before it is parsed, with this message.
#include <cstddef>
#include <string>
#include <string_view>

namespace MirelModules::Analytics::JsonNesting {

// Far deeper than any form these modules store or read (they nest a few levels).
inline constexpr int kMaxDepth = 100;

// Whether the text opens more than maxDepth arrays and objects inside one another. Brackets inside
// strings do not count; the text need not be valid JSON (the parser judges the rest).
inline bool TooDeep(std::string_view text, int maxDepth = kMaxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

inline std::string TooDeepMessage(int maxDepth = kMaxDepth) {
    return "the text nests arrays and objects deeper than " + std::to_string(maxDepth) + " levels";
}

}  // namespace MirelModules::Analytics::JsonNesting
