// SafeFile: POSIX open without blocking, a check of what was opened, and a capped read.
#include "engine/core/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/text_escape.h"

namespace engine {
namespace {

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

// Why a file of this mode is not read, or empty for a regular file.
std::string KindProblem(mode_t mode) {
    if (S_ISREG(mode)) {
        return {};
    }
    if (S_ISDIR(mode)) {
        return "is a folder, not a file";
    }
    return "is not a regular file (a device, a FIFO or a socket)";
}

class Descriptor {
public:
    explicit Descriptor(int fd) : _fd(fd) {}
    ~Descriptor() {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    // A copy would close the same descriptor number a second time, possibly after the system has
    // given it to another file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return _fd; }

private:
    int _fd;
};

// Compares element by element rather than as text: /data/maps is a prefix of /data/maps/a.json but
// not of /data/maps2/a.json. Both paths must already be resolved, since ".." counts here as an
// ordinary element.
bool StartsWith(const std::filesystem::path& path, const std::filesystem::path& prefix) {
    auto [prefixEnd, pathEnd] =
        std::mismatch(prefix.begin(), prefix.end(), path.begin(), path.end());
    (void)pathEnd;
    return prefixEnd == prefix.end();
}

// The part of the path that exists has its links resolved and the rest is only normalized, so a
// missing file still gives a path and Read can report that it does not exist.
std::filesystem::path Resolved(const std::filesystem::path& path, std::error_code& error) {
    std::filesystem::path real = std::filesystem::weakly_canonical(path, error);
    // A trailing separator would show up as an empty last element and spoil prefix tests.
    if (!error && real.has_relative_path() && real.filename().empty()) {
        real = real.parent_path();
    }
    return real;
}

}  // namespace

SafeFile::Result SafeFile::Fail(std::string error) {
    Result result;
    result.error = std::move(error);
    return result;
}

std::string SafeFile::DescribeSize(size_t bytes) {
    constexpr size_t MEGABYTE = size_t{1} << 20;
    // 1048576 gives "1 MB", while 1572864 leaves a remainder and gives "1572864 bytes"; without
    // the first test 0 would read as "0 MB".
    if (bytes >= MEGABYTE && bytes % MEGABYTE == 0) {
        return std::to_string(bytes / MEGABYTE) + " MB";
    }
    return std::to_string(bytes) + " bytes";
}

SafeFile::Result SafeFile::Read(const std::filesystem::path& path, size_t maxBytes) {
    // Looked at before opening, so that opening a device never happens; checked again on the
    // open descriptor, which is what is read.
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) {
        const int error = errno;
        return Fail(error == ENOENT || error == ENOTDIR
                        ? "cannot open the file: it does not exist"
                        : "cannot open the file: " + ErrnoText(error));
    }
    if (std::string problem = KindProblem(before.st_mode); !problem.empty()) {
        return Fail(std::move(problem));
    }
    // O_NONBLOCK matters if a FIFO has taken the file's place since the stat: the open then
    // returns without waiting for a writer. ReadOpen only borrows the number, so the Descriptor
    // has to live until it returns.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) {
        return Fail("cannot open the file: " + ErrnoText(errno));
    }
    return ReadOpen(file.Get(), maxBytes);
}

SafeFile::Result SafeFile::ReadInside(const std::filesystem::path& folder,
                                      const std::filesystem::path& relative, size_t maxBytes) {
    std::error_code error;
    // Both sides go through Resolved, or a folder that is itself reached through a link would not
    // match the real path of its files.
    const std::filesystem::path root = Resolved(folder, error);
    // Skipped after a failure, since a second call would overwrite the first error. An absolute
    // `relative` replaces `folder` when joined, so it too has to pass the prefix test.
    const std::filesystem::path real =
        error ? std::filesystem::path() : Resolved(folder / relative, error);
    if (error) {
        return Fail("cannot open the file: " + error.message());
    }
    if (!StartsWith(real, root)) {
        return Fail("leads outside the folder " + TextEscape::Printable(root.string()) + " (to " +
                    TextEscape::Printable(real.string()) + ")");
    }
    return Read(real, maxBytes);
}

SafeFile::Result SafeFile::ReadOpen(int fd, size_t maxBytes) {
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) {
        return Fail("cannot read the file: " + ErrnoText(errno));
    }
    if (std::string problem = KindProblem(opened.st_mode); !problem.empty()) {
        return Fail(std::move(problem));
    }
    const std::string tooLarge =
        "is larger than " + DescribeSize(maxBytes) + ", the most such a file may have";
    if (opened.st_size > 0 && static_cast<uintmax_t>(opened.st_size) > maxBytes) {
        return Fail(tooLarge);
    }
    // The size is only a hint (files under /proc claim 0): read until the end, stopping one byte
    // past the limit.
    Result result;
    // The extra byte leaves room to see the end: with a limit of 100 and a claimed size of 10 the
    // buffer has 11 bytes, so the read after the tenth byte can return 0 without growing it.
    result.text.resize(
        std::min<size_t>(static_cast<size_t>(std::max<off_t>(opened.st_size, 0)), maxBytes) + 1);
    size_t used = 0;
    for (;;) {
        // A full buffer is either past the limit or has to grow, never beyond maxBytes + 1.
        // Growing first also keeps the count passed to read above zero; a count of 0 would return
        // 0 and look like the end of the file.
        if (used == result.text.size()) {
            if (used > maxBytes) {
                return Fail(tooLarge);
            }
            result.text.resize(std::min(std::max<size_t>(used * 2, 4096), maxBytes + 1));
        }
        const ssize_t got = ::read(fd, result.text.data() + used, result.text.size() - used);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Fail("cannot read the file: " + ErrnoText(errno));
        }
        used += static_cast<size_t>(got);
    }
    if (used > maxBytes) {
        return Fail(tooLarge);
    }
    result.text.resize(used);
    result.ok = true;
    return result;
}

}  // namespace engine
