/*
 * Builds an event as JSON by appending text to one string. Both line builders start with Begin,
 * which opens the object and writes the shared fields, then add their own fields and the closing
 * brace. The Append helpers put a comma before their key, so they only work once Begin has written
 * the first field.
 */
#include "modules/analytics/AmplitudeEventJson.h"

#include "modules/analytics/internal/JsonText.h"

namespace MirelModules::Analytics {

namespace {

// The key is not escaped, so it must be a literal that needs no escaping. "time" gives ,"time":
// and the caller must append a value next.
void AppendKey(std::string& out, const char* key) {
    out.push_back(',');
    out.push_back('"');
    out.append(key);
    out.append("\":");
}

void AppendText(std::string& out, const char* key, const std::string& value) {
    AppendKey(out, key);
    JsonText::AppendString(out, value);
}

void AppendInteger(std::string& out, const char* key, std::int64_t value) {
    AppendKey(out, key);
    out.append(std::to_string(value));
}

// Opens the object with the fields of every event.
void Begin(std::string& out, const AmplitudeEventContext& context, const std::string& eventType,
           const std::string& insertId, std::int64_t timeMs) {
    out.append("{\"event_type\":");
    JsonText::AppendString(out, eventType);
    // Without a user id the field is left out, not written as null or as empty text.
    if (context.userId) AppendText(out, "user_id", *context.userId);
    AppendText(out, "device_id", context.deviceId);
    AppendInteger(out, "time", timeMs);
    AppendInteger(out, "session_id", context.sessionId);
    AppendText(out, "insert_id", insertId);
    if (!context.appVersion.empty()) AppendText(out, "app_version", context.appVersion);
    if (!context.osName.empty()) AppendText(out, "os_name", context.osName);
    if (!context.platform.empty()) AppendText(out, "platform", context.platform);
    if (context.sendIpAddress) AppendText(out, "ip", "$remote");
}

}  // namespace

std::string AmplitudeEventLine(const AmplitudeEventContext& context, const std::string& eventType,
                               const ParameterMap* eventProperties, const std::string& userPropertiesJson,
                               const std::string& insertId, std::int64_t timeMs) {
    std::string out;
    out.reserve(256 + userPropertiesJson.size());
    Begin(out, context, eventType, insertId, timeMs);
    AppendKey(out, "event_properties");
    if (eventProperties)
        JsonText::AppendMap(out, *eventProperties);
    else
        out.append("{}");
    AppendKey(out, "user_properties");
    // The text goes in unescaped and unchecked, so it must already be a whole JSON object. Empty
    // text becomes {} because a key without a value would break the line.
    out.append(userPropertiesJson.empty() ? std::string_view("{}") : std::string_view(userPropertiesJson));
    out.push_back('}');
    return out;
}

std::string AmplitudeRevenueLine(const AmplitudeEventContext& context, const std::string& productId,
                                 std::int32_t quantity, double price, const std::string& insertId,
                                 std::int64_t timeMs) {
    std::string out;
    Begin(out, context, AMPLITUDE_REVENUE_EVENT, insertId, timeMs);
    AppendText(out, "productId", productId);
    AppendInteger(out, "quantity", quantity);
    AppendKey(out, "price");
    JsonText::AppendValue(out, price);
    AppendKey(out, "revenue");
    // The quantity is converted to double before the multiplication, so the product cannot
    // overflow an integer: 2.5 times 3 gives 7.5.
    JsonText::AppendValue(out, price * quantity);
    out.append(",\"event_properties\":{},\"user_properties\":{}}");
    return out;
}

}  // namespace MirelModules::Analytics
