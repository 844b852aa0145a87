/*
 * Passes the arguments after the program name to RunMirelAnalytics and returns its code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/mirel_analytics/MirelAnalyticsTool.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return MirelTools::RunMirelAnalytics(args, std::cout, std::cerr);
}
