#pragma once
// mirel-analytics: developer tools of the analytics module. `collect` runs the local collector.
#include <ostream>
#include <string>
#include <vector>

namespace MirelTools {

// args without the program name. Exit codes: 0 stopped by a signal, 1 cannot listen or write,
// 2 a usage error.
int RunMirelAnalytics(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace MirelTools
