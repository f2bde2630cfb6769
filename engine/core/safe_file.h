// Reading a whole file that data names, safely: only a regular file is read (never a folder, a
// device, a FIFO or a socket), the open can never block (a FIFO without a writer, a terminal),
// at most a given number of bytes are read whatever the file claims, and a file named inside a
// folder must really be there, not reached through a symbolic link that leads out of it. Every
// loader of the engine reads its files through this.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

class SafeFile {
public:
    struct Result {
        bool ok = false;
        // The file's bytes when ok.
        std::string text;
        // Why not, to follow "<file>: ": "cannot open the file: it does not exist", "is a folder,
        // not a file", "is larger than 16 MB, the most this file may have", ...
        std::string error;
    };

    // Reads `path` if it is a regular file of at most `maxBytes` bytes.
    static Result Read(const std::filesystem::path& path, size_t maxBytes);
    // Reads `relative` under `folder` the same way, refusing a path that leads outside `folder`
    // (through "..", or a symbolic link that points out of it; links that stay inside are fine).
    static Result ReadInside(const std::filesystem::path& folder,
                             const std::filesystem::path& relative, size_t maxBytes);

    // "16 MB" for a whole number of megabytes, otherwise the bytes.
    static std::string DescribeSize(size_t bytes);

private:
    static Result Fail(std::string error);
    // Reads the open descriptor `fd` (checked to be a regular file) up to `maxBytes`.
    static Result ReadOpen(int fd, size_t maxBytes);
};

}  // namespace engine
