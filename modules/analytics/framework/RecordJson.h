#pragma once
// The JSON form of a stored record: one object with a key per persisted field, named exactly as
// the field, in the order the record lists them. Missing texts are written as "", 64-bit integers
// in full. On reading, unknown keys are ignored and missing keys keep the value the record had.
#include <string>
#include <string_view>

#include "modules/analytics/framework/RecordFields.h"

namespace MirelModules::Analytics::RecordJson {

// Compact JSON text of the record.
std::string Write(const ISerializableRecord& record);
// The same text into out (replacing what it held), so a caller can reuse one buffer.
void Write(const ISerializableRecord& record, std::string& out);

// Fills the record from the text. False (and the reason in *error when given) when the text is not
// a JSON object, is JSON null ("yields nothing"), or a field has a value of the wrong kind; the
// record may then be partly filled and should be thrown away.
bool Read(std::string_view text, ISerializableRecord& record, std::string* error = nullptr);

}  // namespace MirelModules::Analytics::RecordJson
