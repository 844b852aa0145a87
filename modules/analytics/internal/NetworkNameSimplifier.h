#pragma once
#include <optional>
#include <string>

namespace MirelModules::Analytics {

// Maps Adjust network names to the media sources conversion data names them with.
class NetworkNameSimplifier {
public:
    // The simplified name for a known network (exact, case-sensitive match), else the network
    // itself; none stays none.
    static std::optional<std::string> Simplify(const std::optional<std::string>& network);
};

}  // namespace MirelModules::Analytics
