/*
 * Hands the command line to the game and returns its exit code.
 */
#include "app/SiegeApp.h"

int main(int argc, char** argv) { return game::RunSiegepath(argc, argv); }
