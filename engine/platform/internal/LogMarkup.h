#pragma once
// Log messages may carry colour markup, "<color=#RRGGBB>text</color>", as the module channels write
// it. A terminal shows it as colour; files and pipes get the text without it.
#include <string>
#include <string_view>

namespace engine {

// The text with each well-formed colour tag turned into an ANSI 24-bit colour sequence and each
// closing tag into the sequence that restores the default colour; anything else stays as it is.
std::string MarkupToAnsi(std::string_view text);

// The text with each well-formed colour tag and each closing tag left out; anything else stays.
std::string WithoutMarkup(std::string_view text);

// The same two, appended to `out`.
void AppendMarkupAsAnsi(std::string& out, std::string_view text);
void AppendWithoutMarkup(std::string& out, std::string_view text);

}  // namespace engine
