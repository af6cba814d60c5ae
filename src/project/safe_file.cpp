#include "project/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "project/archive.h"
#include "project/text.h"

namespace {

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // One call may take fewer bytes than asked: if 4 of 10 are accepted, the loop goes on with
        // the remaining 6.
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// The file that a write to the path replaces: the target of a symbolic link when links are
// followed.
std::string ResolveTarget(const std::string& path, LinkHandling links) {
    char resolved[PATH_MAX];
    struct stat info;
    // A link whose target does not exist makes realpath fail; the path itself is then the target,
    // and the rename replaces the link.
    if (links == LinkHandling::kFollow && ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) &&
        ::realpath(path.c_str(), resolved))
        return resolved;
    return path;
}

// Permissions of the new file: those of the regular file it replaces, or the usual ones
// under the umask.
mode_t NewFileMode(const std::string& target) {
    struct stat info;
    if (::lstat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
    // The mask can be read just by setting another, so it is put back at once. A mask of 022 gives
    // mode 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Temporary files are named ".<target's name>.heliora-tmp-XXXXXX": hidden, with the program's
// own marker, so that no file a user would name is ever taken for one.
constexpr std::string_view kTemporaryMarker = ".heliora-tmp-";

// The longest file name a folder holds, bytes.
constexpr size_t kNameMax = 255;

// A temporary file younger than this may belong to a save still running in another process.
constexpr auto kStaleAge = std::chrono::hours(24);

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// The temporary files' name up to mkstemp's six characters. The target's name is cut, at a
// character's start, where the whole would not fit a file name of 255 bytes.
std::string TemporaryPrefix(const std::filesystem::path& target) {
    std::string name = target.filename().string();
    const size_t room = kNameMax - 1 - kTemporaryMarker.size() - 6;
    if (name.size() > room) {
        size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    return "." + name + std::string(kTemporaryMarker);
}

// Removes the temporary files that writes of the target killed before their rename left
// beside it: regular files named by TemporaryPrefix and six letters or digits (as mkstemp
// makes them), last written more than kStaleAge ago.
void RemoveStaleTemporaries(const std::string& target) {
    namespace fs = std::filesystem;
    const fs::path path(target);
    const std::string prefix = TemporaryPrefix(path);
    const auto staleBefore = fs::file_time_type::clock::now() - kStaleAge;
    std::error_code error;
    for (fs::directory_iterator it(FolderOf(path), error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        bool random = true;
        for (size_t i = prefix.size(); i < name.size(); ++i)
            random = random && ((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'z') ||
                                (name[i] >= 'A' && name[i] <= 'Z'));
        std::error_code ignored;
        if (!random || it->symlink_status(ignored).type() != fs::file_type::regular) continue;
        const fs::file_time_type written = fs::last_write_time(it->path(), ignored);
        if (!ignored && written < staleBefore) fs::remove(it->path(), ignored);
    }
}

}  // namespace

std::u16string CannotOpenFileMessage(const std::string& path) { return u"Cannot open file " + FromUtf8(path); }

PendingFile::PendingFile(const std::string& path, std::string_view bytes, LinkHandling links)
    : m_strPath(path), m_strTarget(ResolveTarget(path, links)) {
    struct stat info;
    const int found = links == LinkHandling::kFollow ? ::stat(m_strTarget.c_str(), &info)
                                                     : ::lstat(m_strTarget.c_str(), &info);
    // A name longer than a folder can hold could not be renamed into place: refused before any write.
    const bool tooLong = std::filesystem::path(m_strTarget).filename().string().size() > kNameMax;
    if (tooLong || (found == 0 && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode))) {
        m_written = {false, CannotOpenFileMessage(path)};
        return;
    }
    RemoveStaleTemporaries(m_strTarget);

    const std::filesystem::path target(m_strTarget);
    const std::string temporary = (FolderOf(target) / (TemporaryPrefix(target) + "XXXXXX")).string();
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        m_written = {false, CannotOpenFileMessage(path)};
        return;
    }
    m_strTemporary = name.data();
    const bool written = ::fchmod(fd, NewFileMode(m_strTarget)) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) m_written = {false, ArchiveError(ArchiveError::kDiskFull).Message(FromUtf8(path))};
}

PendingFile::~PendingFile() {
    if (!m_strTemporary.empty()) ::unlink(m_strTemporary.c_str());
}

FileResult PendingFile::Commit() {
    if (!m_written.m_bOk) return m_written;
    // On failure m_strTemporary stays set, so the destructor still removes the temporary file.
    if (::rename(m_strTemporary.c_str(), m_strTarget.c_str()) != 0) return {false, CannotOpenFileMessage(m_strPath)};
    m_strTemporary.clear();
    return {};
}

FileResult ReplaceFileContents(const std::string& path, std::string_view bytes, LinkHandling links) {
    PendingFile file(path, bytes, links);
    return file.Commit();
}
