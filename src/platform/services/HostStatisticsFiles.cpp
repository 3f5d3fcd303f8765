/*
 * Reads and parses the tiny files behind the host statistics, with buffers supplied by the caller
 * or on the stack. readUnsigned and readWordMatches both go through readSmallFile and then judge
 * the bytes strictly, so unexpected content gives no value or no match instead of a guess.
 */
#include "platform/services/HostStatisticsFiles.h"

#include <cerrno>

namespace platform::hostStatistics::files {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::string_view trimmedRoot(std::string_view root) {
    while (!root.empty() && root.back() == '/') root.remove_suffix(1);
    return root;
}

// An overlong result is only flagged in the path, so the caller checks `ok()` before opening it.
Path underRoot(std::string_view root, std::string_view sub) {
    Path path(trimmedRoot(root));
    path.append(sub);
    return path;
}

ssize_t readSmallFile(int dirFd, const char* path, char* buffer, std::size_t capacity) {
    if (capacity == 0) return -1;
    int fd = ::openat(dirFd, path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    std::size_t filled = 0;
    // One byte stays free for the closing NUL; content beyond the capacity is cut without an
    // error.
    while (filled + 1 < capacity) {
        ssize_t got = ::read(fd, buffer + filled, capacity - 1 - filled);
        if (got < 0) {
            // A signal interrupted the read before any data came; the same read is tried again.
            if (errno == EINTR) continue;
            ::close(fd);
            return -1;
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    buffer[filled] = '\0';
    return static_cast<ssize_t>(filled);
}

std::optional<quint64> parseUnsigned(const char** cursor, const char* end) {
    const char* p = *cursor;
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    if (p == end || *p < '0' || *p > '9') return std::nullopt;
    quint64 value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        const quint64 digit = static_cast<quint64>(*p - '0');
        // Tests before multiplying, since unsigned overflow would wrap unnoticed: after
        // 1844674407370955161 a 5 still fits in 64 bits, a 6 does not. The caller's cursor stays
        // put on failure.
        if (value > (~quint64{0} - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    *cursor = p;
    return value;
}

std::optional<quint64> readUnsigned(int dirFd, const char* path) {
    char buffer[64];
    ssize_t size = readSmallFile(dirFd, path, buffer, sizeof buffer);
    if (size <= 0) return std::nullopt;
    const char* cursor = buffer;
    const char* end = buffer + size;
    auto value = parseUnsigned(&cursor, end);
    if (!value) return std::nullopt;
    while (cursor < end && isBlank(*cursor)) ++cursor;
    // Anything besides white space after the number refuses the file: "12\n" gives 12, "12 kB"
    // nothing.
    if (cursor != end) return std::nullopt;
    return value;
}

Match readWordMatches(int dirFd, const char* path, std::string_view word) {
    char buffer[64];
    ssize_t size = readSmallFile(dirFd, path, buffer, sizeof buffer);
    // Only a failed read is Unreadable; an empty file is compared like any other content.
    if (size < 0) return Match::Unreadable;
    std::string_view content(buffer, static_cast<std::size_t>(size));
    while (!content.empty() && isBlank(content.back())) content.remove_suffix(1);
    return content == word ? Match::Equal : Match::Different;
}

Folder::Folder(const char* path) : fd(::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

Folder::~Folder() {
    if (fd >= 0) ::close(fd);
}

}  // namespace platform::hostStatistics::files
