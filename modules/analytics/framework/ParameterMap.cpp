#include "modules/analytics/framework/ParameterMap.h"

#include "engine/platform/TextForm.h"

namespace MirelModules::Analytics {

std::string ParameterText(const ParameterValue& value) {
    return std::visit(
        [](const auto& content) -> std::string {
            using T = std::decay_t<decltype(content)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else
                return engine::TextForm::Of(content);
        },
        value);
}

}  // namespace MirelModules::Analytics
