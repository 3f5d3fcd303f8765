#pragma once
// Small-file and folder access for the host statistics readers: plain POSIX calls into stack buffers,
// so that a reading allocates nothing. Paths are built in fixed buffers and refused when too long.

#include <QtGlobal>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string_view>

namespace platform::hostStatistics::files {

// A path assembled from parts without allocating; `ok()` turns false once a part does not fit.
class Path {
public:
    Path() = default;
    explicit Path(std::string_view part) { append(part); }

    Path& append(std::string_view part) {
        if (!fits || part.size() >= sizeof(text) - length) {
            fits = false;
            return *this;
        }
        std::memcpy(text + length, part.data(), part.size());
        length += part.size();
        text[length] = '\0';
        return *this;
    }
    bool ok() const { return fits; }
    const char* c_str() const { return text; }
    std::string_view view() const { return {text, length}; }

private:
    char text[PATH_MAX] = {};
    std::size_t length = 0;
    bool fits = true;
};

// The root folder with its trailing slashes taken off: "" for the machine's "/".
std::string_view trimmedRoot(std::string_view root);

// The folder `sub` (beginning with "/") of `root`.
Path underRoot(std::string_view root, std::string_view sub);

// Reads the start of a small file relative to `dirFd` (AT_FDCWD for absolute paths) into `buffer`,
// NUL-terminated; answers the number of bytes read, or -1 when the file cannot be read.
ssize_t readSmallFile(int dirFd, const char* path, char* buffer, std::size_t capacity);

// A file that holds one unsigned decimal number (trailing white space allowed).
std::optional<quint64> readUnsigned(int dirFd, const char* path);

// A file whose content, without trailing white space, is `word`.
enum class Match { Equal, Different, Unreadable };
Match readWordMatches(int dirFd, const char* path, std::string_view word);

// Parses an unsigned decimal number at `*cursor` (after leading blanks), moving the cursor past it.
std::optional<quint64> parseUnsigned(const char** cursor, const char* end);

// An open folder whose entries can be walked without allocating.
class Folder {
public:
    explicit Folder(const char* path);
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    bool isOpen() const { return fd >= 0; }
    int descriptor() const { return fd; }

    // Calls `visit(name)` for every entry except "." and ".."; answers false when the listing fails.
    template <class Visit>
    bool forEachEntry(Visit&& visit) {
        if (fd < 0) return false;
        alignas(8) char buffer[4096];
        for (;;) {
            ssize_t filled = getdents64(fd, buffer, sizeof buffer);
            if (filled < 0) return false;
            if (filled == 0) return true;
            for (ssize_t offset = 0; offset < filled;) {
                const auto* entry = reinterpret_cast<const dirent64*>(buffer + offset);
                offset += entry->d_reclen;
                const char* name = entry->d_name;
                if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
                visit(name);
            }
        }
    }

private:
    int fd = -1;
};

}  // namespace platform::hostStatistics::files
