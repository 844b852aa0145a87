#pragma once
// The failure of a data file to say what its reader expects. Its message names the file, the field
// (a dotted path, "bursts.HitSparks.count", with [i] for list items) and what was expected, so a
// designer who edited the file knows what to fix without a debugger.
#include <stdexcept>
#include <string>

namespace engine {

class DataError : public std::runtime_error {
public:
    // `field` empty: the file as a whole (missing, or not JSON).
    DataError(std::string file, std::string field, std::string expected, std::string found);

    const std::string& File() const { return m_file; }
    const std::string& Field() const { return m_field; }
    const std::string& Expected() const { return m_expected; }

private:
    std::string m_file;
    std::string m_field;
    std::string m_expected;
};

}  // namespace engine
