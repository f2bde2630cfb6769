// The system's own file calls, made as they are (see file_system_calls.h).
#pragma once

#include "engine/platform/file_system_calls.h"

namespace engine {

class PosixFileSystemCalls final : public FileSystemCalls {
public:
    // The one instance there needs to be: it holds no state.
    static PosixFileSystemCalls& Instance();

    int Open(const char* path, int flags, mode_t mode) override;
    ssize_t Write(int fd, const void* bytes, size_t count) override;
    int Fsync(int fd) override;
    int Close(int fd) override;
    int Rename(const char* from, const char* to) override;
    int RenameNoReplace(const char* from, const char* to) override;
    int Link(const char* from, const char* to) override;
    int Unlink(const char* path) override;
    int Mkdir(const char* path, mode_t mode) override;
    int Stat(const char* path, struct stat& info) override;
    int Lstat(const char* path, struct stat& info) override;
};

}  // namespace engine
