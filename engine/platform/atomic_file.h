// Crash-safe file replacement on Linux: the new bytes go to a private temporary file beside the
// target, are flushed to the disk, and only then take the target's name. Whatever moment the
// process dies at, the target holds either its old bytes or the new ones, never a mix.
//
// The system calls go through a FileSystemCalls (file_system_calls.h): the system's own by
// default, a recording or failing one in tests.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/file_system_calls.h"

namespace engine {

class AtomicFile {
public:
    // Through the system's own calls.
    AtomicFile();
    // Through `calls`, which must outlive this object.
    explicit AtomicFile(FileSystemCalls& calls) : _calls(&calls) {}

    // Replaces `file` with `bytes` (creating it, and its missing folders with mode 0700, if
    // needed). Blocks until the data and the folder entry are on the disk: the temporary file is
    // written whole and fsynced, then renamed over `file`, then the folder is fsynced. On failure
    // returns false, leaves `file` as it was, removes the temporary file and puts a one-line
    // reason ("what failed, on which path: OS error") into `error`.
    bool Write(const std::filesystem::path& file, std::string_view bytes, std::string& error) const;

    // Removes temporary files that an earlier `Write` to `file` left behind because its process
    // died mid-write. Files of processes that are still running are left alone, so two programs
    // sharing one file do not break each other's writes. Never fails; leftovers it cannot remove
    // are simply kept.
    void RemoveStaleTemporaries(const std::filesystem::path& file) const;

    // Renames `from` to `to` only when nothing named `to` exists; an existing `to` is never
    // replaced. Returns 0, or the OS error (EEXIST when `to` is taken).
    int RenameWithoutReplacing(const std::filesystem::path& from,
                               const std::filesystem::path& to) const;

    // The name prefix of `file`'s temporary files ("preferences.json.tmp-").
    static std::string TemporaryPrefix(const std::filesystem::path& file);

private:
    // Opens the temporary file beside `file`, making the missing folders on the way.
    int OpenTemporary(const std::filesystem::path& file, std::filesystem::path& temporary,
                      std::string& error) const;
    // Flushes a folder's entries (a rename or a new name in it) to the disk.
    int SyncFolder(const std::filesystem::path& folder) const;
    // mkdir -p with mode 0700; each folder made is made durable by syncing its parent.
    int CreateFolders(const std::filesystem::path& folder, std::filesystem::path& failedPath) const;
    int WriteAll(int fd, std::string_view bytes) const;
    // close() that is not retried on EINTR; 0 or the OS error.
    int CloseOnce(int fd) const;

    FileSystemCalls* _calls;
};

}  // namespace engine
