// Linux implementation of the crash-safe file replacement: temporary file, full write, fsync,
// rename over the target, fsync of the folder.
#include "engine/platform/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/platform/posix_file_system_calls.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Describe(std::string_view what, const fs::path& path, int osError) {
    std::string text(what);
    text += ' ';
    text += path.string();
    text += ": ";
    text += std::strerror(osError);
    return text;
}

fs::path FolderOf(const fs::path& file) {
    fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// A name no other writer uses: the process id keeps processes apart (and lets a later start
// tell a dead writer's leftover from a live one's), the counter keeps this process's writes apart,
// and the clock keeps a forked child apart from its parent. O_EXCL catches anything left.
std::string TemporaryName(const fs::path& file, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    auto ticks = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    char suffix[96];
    std::snprintf(suffix, sizeof(suffix), "%ld-%u-%llx-%u", static_cast<long>(::getpid()),
                  counter.fetch_add(1, std::memory_order_relaxed), ticks, attempt);
    return AtomicFile::TemporaryPrefix(file) + suffix;
}

}  // namespace

AtomicFile::AtomicFile() : AtomicFile(PosixFileSystemCalls::Instance()) {}

std::string AtomicFile::TemporaryPrefix(const fs::path& file) {
    return file.filename().string() + ".tmp-";
}

// On Linux the descriptor is gone whatever close() answers, and a retry could close a
// descriptor another thread has just been given.
int AtomicFile::CloseOnce(int fd) const {
    return _calls->Close(fd) == 0 ? 0 : errno;
}

// Filesystems that cannot fsync a folder answer EINVAL; there is nothing more to do on those.
int AtomicFile::SyncFolder(const fs::path& folder) const {
    int fd = _calls->Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) {
        return errno;
    }
    int result = 0;
    if (_calls->Fsync(fd) != 0 && errno != EINVAL) {
        result = errno;
    }
    CloseOnce(fd);
    return result;
}

// The folder holds the player's private data, hence 0700. A folder made here is synced into its
// parent, so the file written into it cannot vanish with its folder.
int AtomicFile::CreateFolders(const fs::path& folder, fs::path& failedPath) const {
    if (_calls->Mkdir(folder.c_str(), 0700) == 0) {
        SyncFolder(FolderOf(folder));
        return 0;
    }
    int error = errno;
    if (error == EEXIST) {
        struct stat info {};
        if (_calls->Stat(folder.c_str(), info) == 0 && S_ISDIR(info.st_mode)) {
            return 0;
        }
        failedPath = folder;
        return ENOTDIR;
    }
    if (error == ENOENT && folder.has_parent_path() && folder.parent_path() != folder) {
        int parentError = CreateFolders(folder.parent_path(), failedPath);
        if (parentError != 0) {
            return parentError;
        }
        if (_calls->Mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) {
            SyncFolder(FolderOf(folder));
            return 0;
        }
        error = errno;
    }
    failedPath = folder;
    return error;
}

int AtomicFile::WriteAll(int fd, std::string_view bytes) const {
    const char* next = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = _calls->Write(fd, next, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (written == 0) {
            // A regular file only accepts nothing when it cannot grow; retrying would spin.
            return ENOSPC;
        }
        next += written;
        left -= static_cast<size_t>(written);
    }
    return 0;
}

int AtomicFile::OpenTemporary(const fs::path& file, fs::path& temporary, std::string& error) const {
    const fs::path folder = FolderOf(file);
    bool madeFolders = false;
    constexpr unsigned MAX_NAME_ATTEMPTS = 100;
    for (unsigned attempt = 0;; ++attempt) {
        temporary = folder / TemporaryName(file, attempt);
        int fd = _calls->Open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            return fd;
        }
        int openError = errno;
        if (openError == EEXIST && attempt + 1 < MAX_NAME_ATTEMPTS) {
            continue;
        }
        if (openError == ENOENT && !madeFolders) {
            madeFolders = true;
            fs::path failedPath;
            int folderError = CreateFolders(folder, failedPath);
            if (folderError != 0) {
                error = Describe("creating the folder", failedPath, folderError);
                return -1;
            }
            continue;
        }
        if (openError == EINTR) {
            continue;
        }
        error = Describe("creating the temporary file", temporary, openError);
        return -1;
    }
}

bool AtomicFile::Write(const fs::path& file, std::string_view bytes, std::string& error) const {
    fs::path temporary;
    const int fd = OpenTemporary(file, temporary, error);
    if (fd < 0) {
        return false;
    }
    auto abandon = [&](std::string_view what, const fs::path& path, int osError) {
        error = Describe(what, path, osError);
        _calls->Unlink(temporary.c_str());
        return false;
    };
    if (int writeError = WriteAll(fd, bytes); writeError != 0) {
        CloseOnce(fd);
        return abandon("writing", temporary, writeError);
    }
    // The data must be on the disk before the rename makes it the real file; otherwise a power
    // cut could leave the new name pointing at an empty or partial file.
    if (_calls->Fsync(fd) != 0) {
        int syncError = errno;
        CloseOnce(fd);
        return abandon("flushing", temporary, syncError);
    }
    if (int closeError = CloseOnce(fd); closeError != 0) {
        return abandon("closing", temporary, closeError);
    }
    if (_calls->Rename(temporary.c_str(), file.c_str()) != 0) {
        return abandon("replacing", file, errno);
    }
    // The new content is in place now; syncing the folder makes the rename itself survive a
    // power cut. If it fails the file is still whole (old or new), but not known to be durable.
    const fs::path folder = FolderOf(file);
    if (int syncError = SyncFolder(folder); syncError != 0) {
        error = Describe("flushing the folder", folder, syncError);
        return false;
    }
    return true;
}

void AtomicFile::RemoveStaleTemporaries(const fs::path& file) const {
    const std::string prefix = TemporaryPrefix(file);
    std::error_code ec;
    fs::directory_iterator it(FolderOf(file), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        // The writer's process id follows the prefix; anything else is not ours to remove.
        const char* digits = name.c_str() + prefix.size();
        char* end = nullptr;
        long pid = std::strtol(digits, &end, 10);
        if (end == digits || *end != '-' || pid <= 0 || pid == static_cast<long>(::getpid())) {
            continue;
        }
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            _calls->Unlink(it->path().c_str());
        }
    }
}

int AtomicFile::RenameWithoutReplacing(const fs::path& from, const fs::path& to) const {
    if (_calls->RenameNoReplace(from.c_str(), to.c_str()) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // The filesystem cannot refuse to replace on rename; a hard link can (it fails on an
    // existing name), and dropping the old name then completes the move.
    if (_calls->Link(from.c_str(), to.c_str()) == 0) {
        _calls->Unlink(from.c_str());
        return 0;
    }
    if (errno == EEXIST) {
        return EEXIST;
    }
    // No hard links here either (or `from` is a folder): check, then rename. Only a writer racing
    // us in this folder could slip in between, and nothing else writes these names.
    struct stat info {};
    if (_calls->Lstat(to.c_str(), info) == 0) {
        return EEXIST;
    }
    return _calls->Rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace engine
