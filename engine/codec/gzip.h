#pragma once
// gzip streams (zlib). Inflating takes a cap on the inflated size: a stream that
// would inflate past it is refused, and no more than the cap is ever allocated.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// One gzip member holding `data`; `level` 0 (store) to 9 (smallest), -1 zlib's default.
std::optional<std::string> gzipCompress(std::string_view data, int level = -1,
                                        std::string* err = nullptr);

// The bytes of a gzip stream (one member or several concatenated, as gzip writes
// them). Empty result with a message in *err for damaged, truncated or foreign
// data, bytes after the last member that are not a member, or an inflated size
// above `maxSize`.
std::optional<std::string> gzipInflate(std::string_view gz, std::size_t maxSize,
                                       std::string* err = nullptr);

}  // namespace engine
