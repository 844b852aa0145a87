#include "engine/platform/internal/SystemOpener.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

extern char** environ;

namespace engine {

// The desktop's opener, started directly with the address as its one argument. Not waited for:
// the browser may stay open; the child is reaped by SIGCHLD's default or at exit.
bool OpenWithSystem(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int error = posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ);
    return error == 0;
}

}  // namespace engine
