#pragma once
#include <stdexcept>

namespace MirelModules::GameConfiguration {

// A configuration text that does not read: malformed JSON, or a value of the wrong kind for its
// field. The message is the reader's.
class ConfigFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace MirelModules::GameConfiguration
