/*
 * Formats a data failure into one line naming file, field, expectation and finding; the finding
 * survives only in that text.
 */
#include "engine/data/DataError.h"

namespace engine {

namespace {

std::string Message(const std::string& file, const std::string& field, const std::string& expected,
                    const std::string& found) {
    std::string text = file + ": ";
    if (!field.empty()) text += "field \"" + field + "\": ";
    text += "expected " + expected;
    if (!found.empty()) text += ", found " + found;
    return text;
}

}  // namespace

// The base is initialised first, so Message reads the strings before the members move them away.
DataError::DataError(std::string file, std::string field, std::string expected, std::string found)
    : std::runtime_error(Message(file, field, expected, found)),
      m_file(std::move(file)),
      m_field(std::move(field)),
      m_expected(std::move(expected)) {}

}  // namespace engine
