#pragma once
// Whole-file reads and crash-safe whole-file writes.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Replaces the file at `path` with `bytes` so that the old content stays intact until the
// new one is complete: the bytes go to a temporary file in the same folder, named
// "<name>.tmp-<pid>-<n>" (never ending in ".txt"), which is flushed to disk and renamed
// over the target (the folder is not flushed). On a failure before the rename the
// temporary file is removed, the old file is left as it was and false is returned with a
// message in *err. The temporary file is created with `mode` (less the umask), so a file
// that must stay private (0600) is never readable by others, not even before the rename.
bool writeFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes,
                     std::string* err = nullptr, unsigned mode = 0644);
bool writeFileAtomic(const std::string& path, std::string_view bytes, std::string* err = nullptr,
                     unsigned mode = 0644);

// A check of a file's first bytes, run before the rest is read: `head` holds the first
// min(headerSize, fileSize) bytes; false (with a reason in `why`) refuses the file.
struct FileHeaderCheck {
  std::size_t headerSize = 0;
  std::function<bool(std::span<const std::uint8_t> head, std::uint64_t fileSize, std::string& why)>
      accept;
};

// The content of a regular file, or empty when it cannot be read, is not a regular file
// (a folder, a FIFO, a device: opened without blocking and refused), is larger than
// maxBytes or fails `check`. The size and the header are checked before the body is read,
// and the body goes into a buffer of exactly the file's size; a file that grows while it
// is read is refused.
std::optional<std::vector<std::uint8_t>> readFile(const std::string& path,
                                                  std::size_t maxBytes = 256u << 20,
                                                  std::string* err = nullptr,
                                                  const FileHeaderCheck& check = {});

// Removes the file at `path`. True when it is gone (also when there was none); false with a
// message when it could not be removed.
bool removeFile(const std::string& path, std::string* err = nullptr);

// Makes `to` another name of the file at `from` (a hard link made under a temporary name
// beside `to`, then renamed over it), so `to` is at every moment either its old content or
// `from`'s, whole. False with a message when the folder cannot hold the link; nothing is
// left behind then.
bool linkFileAtomic(const std::string& from, const std::string& to, std::string* err = nullptr);

// Puts a damaged file aside under the first free name "<path>.damaged-<n>" (n from 1 to
// 1000), so it is neither read again nor lost. The new path, or empty with a message in
// *err when the file could not be renamed or every name is taken.
std::string renameAsideDamaged(const std::string& path, std::string* err = nullptr);

// Names (not paths) of the regular files in `dir` whose names end in `suffix`, in the
// order the folder listing gives them (not sorted). Empty with *err set when the folder
// cannot be listed.
std::vector<std::string> listFilesWithSuffix(const std::string& dir, std::string_view suffix,
                                             std::string* err = nullptr);

// Test hook: make writeFileAtomic fail at one step, as a crash or a full disk would there.
enum class AtomicWriteFailPoint {
  None,
  AfterPartialWrite,  // half of the bytes are in the temporary file
  BeforeRename,       // the temporary file is complete and flushed
};
// `observe`, when given, is called with the temporary file's path at the failing step, while
// that file still exists.
void setAtomicWriteFailPointForTest(AtomicWriteFailPoint point,
                                    std::function<void(const std::string& tempPath)> observe = {});

// Test seam: make the file layer's writes (creating or writing a file, making a link), its
// renames or its removals fail with `error` (ENOSPC, EACCES, EROFS...), as a full disk or
// a read-only folder would, for target paths that contain `pathPart` (all when empty).
// `error` 0 ends the fault of that kind.
enum class FileFault { Write, Rename, Remove };
void setFileFaultForTest(FileFault kind, int error, std::string pathPart = {});
void clearFileFaultsForTest();

}  // namespace engine
