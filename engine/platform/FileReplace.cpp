#include "engine/platform/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace engine {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, int error) {
    throw FileWriteError("Cannot write " + path.string() + ": " + std::strerror(error));
}

// 0 when every byte was written, else the system's error number.
int WriteAll(int fd, std::string_view contents) {
    std::size_t done = 0;
    while (done < contents.size()) {
        const ssize_t wrote = ::write(fd, contents.data() + done, contents.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return wrote < 0 ? errno : ENOSPC;
        done += static_cast<std::size_t>(wrote);
    }
    return 0;
}

void WriteInPlace(const std::filesystem::path& path, std::string_view contents) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) Fail(path, errno);
    const int error = WriteAll(fd, contents);
    const int closed = ::close(fd) == 0 ? 0 : errno;
    if (error != 0 || closed != 0) Fail(path, error != 0 ? error : closed);
}

// Beside the file, so the rename stays on one file system; unique per process and call.
std::filesystem::path TemporaryBeside(const std::filesystem::path& target) {
    static std::atomic<unsigned> next{0};
    std::filesystem::path temporary = target;
    temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(next.fetch_add(1));
    return temporary;
}

// The rename is on the disk only once the folder is: a crash right after it could otherwise bring
// back the old file. A folder that cannot be synced does not undo the write that was made.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void ReplaceFile(const std::filesystem::path& path, std::string_view contents) {
    std::error_code error;
    std::filesystem::path target = path;
    if (std::filesystem::is_symlink(path, error)) {
        target = std::filesystem::weakly_canonical(path, error);
        if (error) Fail(path, error.value());
    }
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        WriteInPlace(target, contents);
        return;
    }

    const std::filesystem::path temporary = TemporaryBeside(target);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) Fail(path, errno);
    int failure = exists && ::fchmod(fd, existing.st_mode & 07777) != 0 ? errno : 0;
    if (failure == 0) failure = WriteAll(fd, contents);
    if (failure == 0 && ::fsync(fd) != 0) failure = errno;
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) failure = errno;
    if (failure != 0) {
        ::unlink(temporary.c_str());
        Fail(path, failure);
    }
    SyncFolder(target.parent_path());
}

}  // namespace engine
