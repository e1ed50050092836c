#pragma once
// Writing and removing the generated HTML pages. Every page goes to disk the same way: each line
// ends with CR LF, the text is UTF-8 preceded by the byte-order mark EF BB BF, and the file is
// replaced whole (written to a temporary file in the same folder, then renamed over the target),
// so a reader never meets a half-written page and a failed write leaves the old file as it was.
#include <string>
#include <vector>

namespace tovenka {

using PageLines = std::vector<std::string>;

enum class PageWriteStatus {
    Written,
    CannotCreate,   // the temporary file could not be created (missing or read-only folder)
    CannotWrite,    // writing or closing the temporary file failed (disk full)
    CannotReplace,  // the temporary file could not be renamed over the target
};

struct PageWriteResult {
    PageWriteStatus status = PageWriteStatus::Written;
    std::string detail;  // the system's reason when the write failed, empty otherwise
    bool ok() const { return status == PageWriteStatus::Written; }
};

// The file's bytes: the byte-order mark, then every line followed by CR LF.
std::string PageBytes(const PageLines& lines);

// Writes the page at `path`, replacing any file of that name.
PageWriteResult WritePage(const std::string& path, const PageLines& lines);

// Deletes the file at `path` when it exists. True when no file of that name is left.
bool DeletePageIfExists(const std::string& path);

}  // namespace tovenka
