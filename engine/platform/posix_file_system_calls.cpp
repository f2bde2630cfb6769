/*
 * Forwards file operations straight to POSIX, so results, `errno` and partial outcomes reach the
 * caller unchanged: nothing here retries after EINTR or finishes a short write. Only the
 * no-replace rename depends on the platform.
 */
#include "engine/platform/posix_file_system_calls.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

PosixFileSystemCalls& PosixFileSystemCalls::Instance() {
    static PosixFileSystemCalls calls;
    return calls;
}

int PosixFileSystemCalls::Open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

ssize_t PosixFileSystemCalls::Write(int fd, const void* bytes, size_t count) {
    return ::write(fd, bytes, count);
}

int PosixFileSystemCalls::Fsync(int fd) {
    return ::fsync(fd);
}

int PosixFileSystemCalls::Close(int fd) {
    return ::close(fd);
}

int PosixFileSystemCalls::Rename(const char* from, const char* to) {
    return ::rename(from, to);
}

int PosixFileSystemCalls::RenameNoReplace(const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
    // The kernel checks and renames in one step, failing with EEXIST if `to` exists; AT_FDCWD
    // resolves relative paths as plain rename does.
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#else
    // Linux's call (the browser build's C library has none): the caller falls back to a link.
    (void)from;
    (void)to;
    errno = ENOSYS;
    return -1;
#endif
}

// Unlike rename, fails with EEXIST when `to` exists, and `from` stays until it is unlinked.
int PosixFileSystemCalls::Link(const char* from, const char* to) {
    return ::link(from, to);
}

int PosixFileSystemCalls::Unlink(const char* path) {
    return ::unlink(path);
}

int PosixFileSystemCalls::Mkdir(const char* path, mode_t mode) {
    return ::mkdir(path, mode);
}

int PosixFileSystemCalls::Stat(const char* path, struct stat& info) {
    return ::stat(path, &info);
}

// Describes a symbolic link itself, where Stat follows it.
int PosixFileSystemCalls::Lstat(const char* path, struct stat& info) {
    return ::lstat(path, &info);
}

}  // namespace engine
