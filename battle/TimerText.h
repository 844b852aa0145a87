#pragma once
#include <string>

namespace game {

// "MM:SS" with at least two digits each; larger minute counts keep all their digits ("100:00").
std::string FormatMinutesSeconds(int minutes, int seconds);

}  // namespace game
