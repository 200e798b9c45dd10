// Start-up clearing of the atomic writer's leftovers: exactly its temporary names go.
#include "engine/codec/leftovers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/codec/file_io.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(AtomicWriteLeftovers, OnlyTheWritersTemporaryNamesGo) {
  const fs::path dir = fs::temp_directory_path() / ("leftovers_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "sub");
  struct Case {
    const char* name;
    bool removed;
  };
  const Case cases[] = {
      {"data.txt.tmp-4242-0", true},
      {"Name3.txt.tmp-17-123", true},
      {"modelpanelicon.tmp-1-2", true},
      {"data.txt", false},
      {"Name3.txt", false},
      {"data.txt.prev", false},             // an earlier generation of the record
      {"modelpanelicon.damaged-1", false},  // a damaged download set aside
      {"data.txt.damaged-2", false},
      {"data.txt.tmp-", false},
      {"data.txt.tmp-12", false},
      {"data.txt.tmp-12-", false},
      {"data.txt.tmp-a-1", false},
      {"data.txt.tmp-1-2.txt", false},
      {".tmp-1-2", false},
      {"notes.tmp-1-2-3", false},
  };
  for (const Case& c : cases) {
    std::ofstream(dir / c.name) << "x";
    EXPECT_EQ(isAtomicWriteLeftover(c.name), c.removed) << c.name;
  }
  std::ofstream(dir / "sub" / "data.txt.tmp-1-1") << "x";  // not below the folder

  // The name a real write uses for its temporary file is one of them.
  std::string tempName;
  setAtomicWriteFailPointForTest(AtomicWriteFailPoint::BeforeRename, [&](const std::string& tmp) {
    tempName = fs::path(tmp).filename().string();
  });
  EXPECT_FALSE(writeFileAtomic((dir / "Name9.txt").string(), std::string("save")));
  setAtomicWriteFailPointForTest(AtomicWriteFailPoint::None);
  EXPECT_TRUE(isAtomicWriteLeftover(tempName)) << tempName;

  int expected = 0;
  for (const Case& c : cases) expected += c.removed ? 1 : 0;
  EXPECT_EQ(removeAtomicWriteLeftovers(dir.string()), expected);
  for (const Case& c : cases) EXPECT_EQ(fs::exists(dir / c.name), !c.removed) << c.name;
  EXPECT_TRUE(fs::exists(dir / "sub" / "data.txt.tmp-1-1"));
  EXPECT_EQ(removeAtomicWriteLeftovers((dir / "missing").string()), 0);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
