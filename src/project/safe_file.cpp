#include "project/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "project/archive.h"
#include "project/project_data.h"
#include "project/text.h"

namespace {

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// The file that a write to the path replaces: the target of a symbolic link.
std::string ResolveTarget(const std::string& path) {
    char resolved[PATH_MAX];
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && ::realpath(path.c_str(), resolved))
        return resolved;
    return path;
}

// Permissions of the new file: those of the file it replaces, or the usual ones under the umask.
mode_t NewFileMode(const std::string& target) {
    struct stat info;
    if (::stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

std::u16string CannotOpenFileMessage(const std::string& path) { return u"Cannot open file " + FromUtf8(path); }

FileResult ReplaceFileContents(const std::string& path, std::string_view bytes) {
    const std::string target = ResolveTarget(path);
    struct stat info;
    if (::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return {false, CannotOpenFileMessage(path)};

    std::string temporary = target + ".XXXXXX";
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return {false, CannotOpenFileMessage(path)};
    temporary = name.data();

    const bool written = ::fchmod(fd, NewFileMode(target)) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(temporary.c_str());
        return {false, ArchiveError(ArchiveError::kDiskFull).Message(FromUtf8(path))};
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return {false, CannotOpenFileMessage(path)};
    }
    return {};
}
