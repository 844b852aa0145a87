#pragma once
// Replacing a whole file so that no failure can leave it empty or half written: the new contents
// go to a file beside it, are flushed, checked and synced, and only then renamed over the old one.
// A full disk, a refused write or a crash at any point leaves the old file as it was.
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace engine {

// A write that did not reach the file; what() names the file and the system's reason.
class FileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Makes `path` hold exactly `contents`. A link is followed (the file it names is replaced, the link
// stays); a path that is not a regular file (a device, a pipe) is written in place, every write
// checked. A new file gets the usual permissions, a replaced one keeps its own. The folder must
// exist. Throws FileWriteError; nothing is left beside the file then.
void ReplaceFile(const std::filesystem::path& path, std::string_view contents);

}  // namespace engine
