#pragma once
// The platform's way of showing a web address OpenUrl has let through (desktop/ and web/).
#include <string>

namespace engine {

// False when the opener could not be started.
bool OpenWithSystem(const std::string& url);

}  // namespace engine
