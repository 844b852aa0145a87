/*
 * Drops the program name and allows the progress bar only when stderr is a terminal.
 */
#include <unistd.h>

#include <iostream>

#include "tools/siegepath_balance/BalanceTool.h"

int main(int argc, char** argv) {
    return balance::RunBalanceTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr,
                                   ::isatty(STDERR_FILENO) == 1);
}
