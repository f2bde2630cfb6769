// The few system calls that crash-safe file writing makes (AtomicFile), behind an interface so
// that a test can record the order they are made in, or make one of them fail, without touching
// file permissions. PosixFileSystemCalls makes the real calls; nothing else in the engine needs
// another implementation.
//
// Each call keeps the contract of the POSIX call it stands for: the same arguments and results,
// with -1 returned and errno set on failure.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace engine {

class FileSystemCalls {
public:
    FileSystemCalls() = default;
    FileSystemCalls(const FileSystemCalls&) = delete;
    FileSystemCalls& operator=(const FileSystemCalls&) = delete;
    virtual ~FileSystemCalls() = default;

    virtual int Open(const char* path, int flags, mode_t mode) = 0;
    virtual ssize_t Write(int fd, const void* bytes, size_t count) = 0;
    virtual int Fsync(int fd) = 0;
    virtual int Close(int fd) = 0;
    // rename(2): replaces `to` if it exists.
    virtual int Rename(const char* from, const char* to) = 0;
    // renameat2(2) with RENAME_NOREPLACE: fails with EEXIST when `to` exists.
    virtual int RenameNoReplace(const char* from, const char* to) = 0;
    virtual int Link(const char* from, const char* to) = 0;
    virtual int Unlink(const char* path) = 0;
    virtual int Mkdir(const char* path, mode_t mode) = 0;
    virtual int Stat(const char* path, struct stat& info) = 0;
    virtual int Lstat(const char* path, struct stat& info) = 0;
};

}  // namespace engine
