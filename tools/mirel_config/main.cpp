/*
 * Hands the arguments and standard streams to RunMirelConfig.
 */
#include <iostream>

#include "tools/mirel_config/MirelConfigTool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return MirelTools::RunMirelConfig(args, std::cout, std::cerr);
}
