#pragma once
// Clearing away what interrupted atomic writes leave behind. writeFileAtomic writes to
// "<file>.tmp-<pid>-<n>" and renames; a crash between the two leaves that file. Run at
// start, before anything writes, it removes exactly those names from one folder: every
// other file (damaged copies set aside, earlier generations of a record) stays.
#include <string>
#include <string_view>

namespace engine {

// Whether a file name is one of the atomic writer's temporary names.
bool isAtomicWriteLeftover(std::string_view fileName);

// Removes the atomic writer's temporary files directly in `folder` (not below it); the
// number removed. A missing folder removes nothing; a file that cannot be removed is
// logged and skipped.
int removeAtomicWriteLeftovers(const std::string& folder);

}  // namespace engine
