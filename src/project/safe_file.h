#pragma once

#include <string>
#include <string_view>

#include "project/file_result.h"

// What a symbolic link at the path of a file that is replaced stands for.
enum class LinkHandling {
    kFollow,   // the link keeps pointing to its target, whose content is replaced
    kReplace,  // the link itself is replaced by the new file: nothing is written through it
};

// A new content for a file, written to a temporary file beside the target and flushed to
// disk, then renamed over the target by Commit, so that a failure never destroys the
// previous file and two files can be written both or neither up to their renames.
// Temporary files of the same target that an earlier, killed write left behind
// (.target.heliora-tmp-XXXXXX, a day old) are removed first; a younger one may be another
// process's save of the same path and stays. A pending file that is never committed is removed.
class PendingFile {
public:
    PendingFile(const std::string& path, std::string_view bytes, LinkHandling links = LinkHandling::kFollow);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // How the temporary file's writing went.
    const FileResult& Written() const { return m_written; }
    // Puts the written content in place; a failure leaves the previous file.
    FileResult Commit();

private:
    std::string m_strPath;       // as given, for messages
    std::string m_strTarget;     // the file that is replaced
    std::string m_strTemporary;  // empty once committed or when none was made
    FileResult m_written;
};

// A pending file written and committed at once.
FileResult ReplaceFileContents(const std::string& path, std::string_view bytes,
                               LinkHandling links = LinkHandling::kFollow);

// "Cannot open file <path>".
std::u16string CannotOpenFileMessage(const std::string& path);
