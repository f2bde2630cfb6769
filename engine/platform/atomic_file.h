// Crash-safe file replacement on Linux: the new bytes go to a private temporary file beside the
// target, are flushed to the disk, and only then take the target's name. Whatever moment the
// process dies at, the target holds either its old bytes or the new ones, never a mix.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
public:
    // Replaces `file` with `bytes` (creating it, and its missing folders with mode 0700, if
    // needed). Blocks until the data and the folder entry are on the disk. On failure returns
    // false, leaves `file` as it was, removes the temporary file and puts a one-line reason
    // ("what failed, on which path: OS error") into `error`.
    static bool Write(const std::filesystem::path& file, std::string_view bytes,
                      std::string& error);

    // Removes temporary files that an earlier `Write` to `file` left behind because its process
    // died mid-write. Files of processes that are still running are left alone, so two programs
    // sharing one file do not break each other's writes. Never fails; leftovers it cannot remove
    // are simply kept.
    static void RemoveStaleTemporaries(const std::filesystem::path& file);

    // Renames `from` to `to` only when nothing named `to` exists; an existing `to` is never
    // replaced. Returns 0, or the OS error (EEXIST when `to` is taken).
    static int RenameWithoutReplacing(const std::filesystem::path& from,
                                      const std::filesystem::path& to);

    // The name prefix of `file`'s temporary files ("preferences.json.tmp-").
    static std::string TemporaryPrefix(const std::filesystem::path& file);
};

}  // namespace engine
