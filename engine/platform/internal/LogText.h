#pragma once
// How a log record becomes text on a stream. Every line of a record carries the record's prefix
// (time, level), every character a terminal could act on is escaped, and the colour markup becomes
// colour on a terminal or goes.
#include <string>
#include <string_view>

namespace engine {

// Appends `text` with the escaping rule of Log::Printable.
void AppendPrintable(std::string& out, std::string_view text);

// Appends one line per line of `text` (a final line break opens no empty line): the prefix, the line
// made printable, then "\n". With `colour` the markup becomes ANSI colour and each line ends by
// restoring the default look; without it the markup is left out.
void AppendLogLines(std::string& out, std::string_view prefix, std::string_view text, bool colour);

}  // namespace engine
