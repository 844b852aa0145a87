#pragma once
// Writing JSON text directly, for stored forms that are rewritten often (the event queue).
#include <string>
#include <string_view>

namespace MirelModules::Analytics::JsonText {

// Appends the text as a JSON string literal. Bytes that are not valid UTF-8 become U+FFFD, so the
// result always reads back.
void AppendString(std::string& out, std::string_view text);

}  // namespace MirelModules::Analytics::JsonText
