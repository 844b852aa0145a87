#pragma once
// Writing JSON text directly, for stored forms that are rewritten often (the event queue) and for
// what goes out once per event (the analytics log, the events sent to a service).
#include <string>
#include <string_view>

#include "modules/analytics/framework/ParameterMap.h"

namespace MirelModules::Analytics::JsonText {

// Appends the text as a JSON string literal. Bytes that are not valid UTF-8 become U+FFFD, so the
// result always reads back.
void AppendString(std::string& out, std::string_view text);

// A value: text as a string, numbers in their shortest exact form (floats always with a fraction or
// an exponent; infinities and NaN as null, which JSON lacks), booleans, none as null.
void AppendValue(std::string& out, const ParameterValue& value);
// The map as a JSON object, in the map's order.
void AppendMap(std::string& out, const ParameterMap& map);

}  // namespace MirelModules::Analytics::JsonText
