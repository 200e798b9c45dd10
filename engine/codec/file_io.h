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
// message in *err.
bool writeFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes,
                     std::string* err = nullptr);
bool writeFileAtomic(const std::string& path, std::string_view bytes, std::string* err = nullptr);

// The content of a regular file, or empty when it cannot be read or is larger than maxBytes.
std::optional<std::vector<std::uint8_t>> readFile(const std::string& path,
                                                  std::size_t maxBytes = 256u << 20,
                                                  std::string* err = nullptr);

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

}  // namespace engine
