// File calls that reach the system and are recorded in order, each with the path it was made on
// (a descriptor stands for the path it was opened from), and that can be told to fail instead.
#pragma once

#include <cerrno>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/platform/posix_file_system_calls.h"

namespace platform_test {

class RecordingFileCalls final : public engine::FileSystemCalls {
public:
    struct Call {
        std::string name;  // "open", "write", "fsync", "close", "rename", "renameNoReplace", ...
        std::string path;
        std::string to;  // the new name, for renames and links
        bool failed = false;
    };

    // Every later call named `name` fails with `error` without reaching the system.
    void Fail(std::string name, int error) { _failures[std::move(name)] = error; }
    void StopFailing() { _failures.clear(); }
    const std::vector<Call>& Calls() const { return _calls; }
    void Forget() { _calls.clear(); }

    int Open(const char* path, int flags, mode_t mode) override {
        const int fd = Make("open", path, {}, [&] { return _system.Open(path, flags, mode); });
        if (fd >= 0) {
            _opened[fd] = path;
        }
        return fd;
    }
    ssize_t Write(int fd, const void* bytes, size_t count) override {
        return Make("write", _opened[fd], {}, [&] { return _system.Write(fd, bytes, count); });
    }
    int Fsync(int fd) override {
        return Make("fsync", _opened[fd], {}, [&] { return _system.Fsync(fd); });
    }
    int Close(int fd) override {
        const std::string path = _opened[fd];
        _opened.erase(fd);
        return Make("close", path, {}, [&] { return _system.Close(fd); });
    }
    int Rename(const char* from, const char* to) override {
        return Make("rename", from, to, [&] { return _system.Rename(from, to); });
    }
    int RenameNoReplace(const char* from, const char* to) override {
        return Make("renameNoReplace", from, to, [&] { return _system.RenameNoReplace(from, to); });
    }
    int Link(const char* from, const char* to) override {
        return Make("link", from, to, [&] { return _system.Link(from, to); });
    }
    int Unlink(const char* path) override {
        return Make("unlink", path, {}, [&] { return _system.Unlink(path); });
    }
    int Mkdir(const char* path, mode_t mode) override {
        return Make("mkdir", path, {}, [&] { return _system.Mkdir(path, mode); });
    }
    int Stat(const char* path, struct stat& info) override {
        return Make("stat", path, {}, [&] { return _system.Stat(path, info); });
    }
    int Lstat(const char* path, struct stat& info) override {
        return Make("lstat", path, {}, [&] { return _system.Lstat(path, info); });
    }

private:
    template <class Real>
    std::invoke_result_t<const Real&> Make(const char* name, std::string path, std::string to,
                                           const Real& real) {
        std::invoke_result_t<const Real&> result;
        if (auto failure = _failures.find(name); failure != _failures.end()) {
            result = -1;
            errno = failure->second;
        } else {
            result = real();
        }
        const int error = errno;
        _calls.push_back({name, std::move(path), std::move(to), result < 0});
        errno = error;
        return result;
    }

    engine::PosixFileSystemCalls& _system = engine::PosixFileSystemCalls::Instance();
    std::vector<Call> _calls;
    std::map<int, std::string> _opened;
    std::map<std::string, int> _failures;
};

}  // namespace platform_test
