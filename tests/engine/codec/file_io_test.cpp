/*
 * Runs the file helpers on real files in a folder made for each test: atomic write, capped read
 * with a header check, link, remove, listing and setting damaged files aside. Some failures are
 * real, such as a missing parent folder, a directory or a FIFO. Others come from two hooks: a fail
 * point that stops a write midway and hands over the temporary path, and a fault that makes chosen
 * operations fail with a given errno. Both hooks stay set until they are reset. Results are judged
 * by the return value, the message, and what is then in the folder.
 */
#include "engine/codec/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

class FileIo : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test processes that run side by side out of each
    // other's folders.
    dir_ = fs::temp_directory_path() /
           ("codec_file_io_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // TearDown also runs after an ASSERT has ended a test early, so a fail point or fault left set
    // there does not reach the next test.
    setAtomicWriteFailPointForTest(AtomicWriteFailPoint::None);
    clearFileFaultsForTest();
    fs::remove_all(dir_);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    // Directories are listed too, and the order of a directory iterator is unspecified, hence the
    // sort before names are compared.
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string contentOf(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    // The empty braces make the end iterator. A file that cannot be opened also gives an empty
    // string, so entries() is needed to tell a missing file from an empty one.
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path dir_;
};

TEST_F(FileIo, WritesAndReplacesWithoutLeavingTemporaryFiles) {
  std::string err;
  ASSERT_TRUE(writeFileAtomic(path("data.txt"), std::string_view("first"), &err)) << err;
  ASSERT_TRUE(writeFileAtomic(path("data.txt"), std::string_view("second, longer"), &err)) << err;
  EXPECT_EQ(contentOf("data.txt"), "second, longer");
  ASSERT_TRUE(writeFileAtomic(path("data.txt"), std::string_view(""), &err)) << err;
  EXPECT_EQ(contentOf("data.txt"), "");
  EXPECT_EQ(entries(), std::vector<std::string>{"data.txt"});
}

TEST_F(FileIo, InterruptedWriteLeavesOldFileAndNoTemporary) {
  const std::string big(100000, 'n');
  for (AtomicWriteFailPoint point :
       {AtomicWriteFailPoint::AfterPartialWrite, AtomicWriteFailPoint::BeforeRename}) {
    ASSERT_TRUE(writeFileAtomic(path("data.txt"), std::string_view("old record")));
    std::string seenTemp;
    std::uintmax_t seenSize = 0;
    // The callback runs while the temporary file still exists, which is the one chance to take its
    // size: once the failed write returns, the file is gone.
    setAtomicWriteFailPointForTest(point, [&](const std::string& tmp) {
      seenTemp = tmp;
      seenSize = fs::file_size(tmp);
    });
    std::string err;
    EXPECT_FALSE(writeFileAtomic(path("data.txt"), std::string_view(big), &err));
    EXPECT_FALSE(err.empty());
    // The temporary file really was there, beside the target, and is not a "*.txt".
    EXPECT_EQ(fs::path(seenTemp).parent_path(), dir_);
    EXPECT_FALSE(seenTemp.ends_with(".txt")) << seenTemp;
    // Of the 100000 bytes, 50000 are on disk at the partial write point and all 100000 just before
    // the rename.
    EXPECT_EQ(seenSize,
              point == AtomicWriteFailPoint::AfterPartialWrite ? big.size() / 2 : big.size());
    EXPECT_EQ(contentOf("data.txt"), "old record");
    EXPECT_EQ(entries(), std::vector<std::string>{"data.txt"});
    // A new file that fails is not created at all.
    EXPECT_FALSE(writeFileAtomic(path("Name1.txt"), std::string_view(big)));
    EXPECT_EQ(entries(), std::vector<std::string>{"data.txt"});
    setAtomicWriteFailPointForTest(AtomicWriteFailPoint::None);
  }
  EXPECT_TRUE(writeFileAtomic(path("data.txt"), std::string_view(big)));
  EXPECT_EQ(contentOf("data.txt"), big);
}

TEST_F(FileIo, APrivateFileIsNeverReadableByOthers) {
  const auto modeOf = [](const std::string& p) {
    struct stat st {};
    // When stat fails the result is 01000, a value above 0777 that no real permission bits can
    // equal, so a missing file cannot pass a mode check.
    return ::stat(p.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 0777) : 01000u;
  };
  // Also while the content is written: the temporary file has the mode from its creation.
  unsigned tempMode = 0;
  setAtomicWriteFailPointForTest(AtomicWriteFailPoint::BeforeRename,
                                 [&](const std::string& tmp) { tempMode = modeOf(tmp); });
  EXPECT_FALSE(writeFileAtomic(path("state.json"), std::string_view("{}"), nullptr, 0600));
  EXPECT_EQ(tempMode, 0600u);
  setAtomicWriteFailPointForTest(AtomicWriteFailPoint::None);
  ASSERT_TRUE(writeFileAtomic(path("state.json"), std::string_view("{}"), nullptr, 0600));
  EXPECT_EQ(modeOf(path("state.json")), 0600u);
  // Replacing a file that others could read makes it private too.
  ASSERT_TRUE(writeFileAtomic(path("journal"), std::string_view("a")));
  ASSERT_TRUE(writeFileAtomic(path("journal"), std::string_view("b"), nullptr, 0600));
  EXPECT_EQ(modeOf(path("journal")), 0600u);
}

TEST_F(FileIo, ADamagedFileIsPutAsideUnderTheFirstFreeName) {
  ASSERT_TRUE(writeFileAtomic(path("data.txt"), std::string_view("bad 1")));
  // Occupies number 2 in advance. The first damaged file then takes number 1, and the next has to
  // skip both 1 and 2 and become number 3, leaving the older copies untouched.
  ASSERT_TRUE(writeFileAtomic(path("data.txt.damaged-2"), std::string_view("older")));
  EXPECT_EQ(renameAsideDamaged(path("data.txt")), path("data.txt.damaged-1"));
  ASSERT_TRUE(writeFileAtomic(path("data.txt"), std::string_view("bad 3")));
  EXPECT_EQ(renameAsideDamaged(path("data.txt")), path("data.txt.damaged-3"));
  EXPECT_EQ(entries(), (std::vector<std::string>{"data.txt.damaged-1", "data.txt.damaged-2",
                                                 "data.txt.damaged-3"}));
  EXPECT_EQ(contentOf("data.txt.damaged-1"), "bad 1");
  EXPECT_EQ(contentOf("data.txt.damaged-2"), "older");
  std::string err;
  // Failure is signalled by an empty name, with the reason in err.
  EXPECT_EQ(renameAsideDamaged(path("missing"), &err), "");
  EXPECT_FALSE(err.empty());
}

TEST_F(FileIo, WriteFailuresAreReported) {
  std::string err;
  EXPECT_FALSE(writeFileAtomic(path("missing/data.txt"), std::string_view("x"), &err));
  EXPECT_NE(err.find("cannot create"), std::string::npos) << err;
  fs::create_directory(dir_ / "folder");
  EXPECT_FALSE(writeFileAtomic(path("folder"), std::string_view("x"), &err));  // a folder
  EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
  // The failed attempt to replace the folder has to clean up its temporary file as well.
  EXPECT_EQ(entries(), std::vector<std::string>{"folder"});
}

TEST_F(FileIo, ReadFileHonoursTheSizeCap) {
  ASSERT_TRUE(writeFileAtomic(path("a.bin"), std::string_view(std::string(100, 'a'))));
  ASSERT_TRUE(writeFileAtomic(path("empty"), std::string_view("")));
  std::string err;
  const auto full = readFile(path("a.bin"), 100, &err);
  ASSERT_TRUE(full) << err;
  EXPECT_EQ(full->size(), 100u);
  // The cap is inclusive: 100 bytes pass with a limit of 100 and are refused with 99.
  EXPECT_FALSE(readFile(path("a.bin"), 99, &err));
  EXPECT_NE(err.find("limit"), std::string::npos) << err;
  const auto empty = readFile(path("empty"));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  EXPECT_FALSE(readFile(path("none"), 100, &err));
  EXPECT_FALSE(err.empty());
  EXPECT_FALSE(readFile(dir_.string()));  // a folder is not a file
}

TEST_F(FileIo, OnlyRegularFilesAreReadAndNeverWaitForAWriter) {
  // Opening a FIFO for reading waits for a writer unless it is opened without blocking.
  ASSERT_EQ(::mkfifo(path("data.txt").c_str(), 0644), 0);
  std::string err;
  EXPECT_FALSE(readFile(path("data.txt"), 1 << 20, &err));
  EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
  // This device never reaches an end of file, so it has to be refused by its type and not by
  // reading until the data stops.
  EXPECT_FALSE(readFile("/dev/zero", 1 << 20, &err));
}

TEST_F(FileIo, HeaderAndSizeAreCheckedBeforeTheBodyIsRead) {
  ASSERT_TRUE(writeFileAtomic(path("a.bin"), std::string_view("HEADbody bytes")));
  std::vector<std::string> seen;
  // Builds a check that asks for the first 4 bytes and records each call in seen as "header/size";
  // for this file of 4 + 10 bytes that is "HEAD/14". head is captured by value because the
  // returned check outlives this call, while seen is shared by reference so that the test can
  // count the calls.
  const auto check = [&](std::string head) {
    return FileHeaderCheck{
        4, [&seen, head](std::span<const std::uint8_t> h, std::uint64_t size, std::string& why) {
          seen.emplace_back(h.begin(), h.end());
          seen.back() += "/" + std::to_string(size);
          why = "wrong header";
          // Compares with the start of the recorded text, so a file that is too short fails by
          // itself: "HE/2" does not start with "HEAD".
          return seen.back().starts_with(head);
        }};
  };
  std::string err;
  const auto good = readFile(path("a.bin"), 100, &err, check("HEAD"));
  ASSERT_TRUE(good) << err;
  EXPECT_EQ(std::string(good->begin(), good->end()), "HEADbody bytes");
  EXPECT_EQ(good->capacity(), good->size());  // a buffer of the file's size, never more
  EXPECT_FALSE(readFile(path("a.bin"), 100, &err, check("XXXX")));
  EXPECT_NE(err.find("wrong header"), std::string::npos) << err;
  // Over the cap: refused on its size, before even the header is looked at.
  EXPECT_FALSE(readFile(path("a.bin"), 10, &err, check("HEAD")));
  // Two records for three reads: the accepted one and the one with the wrong header. The read
  // refused by the cap of 10 added none.
  EXPECT_EQ(seen, (std::vector<std::string>{"HEAD/14", "HEAD/14"}));
  // A file shorter than the header shows what it has.
  ASSERT_TRUE(writeFileAtomic(path("short"), std::string_view("HE")));
  EXPECT_FALSE(readFile(path("short"), 100, &err, check("HEAD")));
  EXPECT_EQ(seen.back(), "HE/2");
}

TEST_F(FileIo, InjectedFileSystemFaultsFailCleanly) {
  struct Case {
    FileFault kind;
    int error;
  };
  // Write and Rename faults stop both the atomic write and the atomic link, while a Remove fault
  // lets those two through and stops just the removal. The expectations below follow from that
  // split.
  const Case cases[] = {{FileFault::Write, ENOSPC}, {FileFault::Write, EROFS},
                        {FileFault::Write, EACCES}, {FileFault::Rename, ENOSPC},
                        {FileFault::Rename, EROFS}, {FileFault::Remove, EACCES},
                        {FileFault::Remove, EROFS}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(std::strerror(c.error)) + " kind " +
                 std::to_string(static_cast<int>(c.kind)));
    // Each case starts from an empty folder, and its two files are written before the fault is
    // set, so that they do not run into it.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_TRUE(writeFileAtomic(path("Name1.txt"), std::string_view("old")));
    ASSERT_TRUE(writeFileAtomic(path("data.txt"), std::string_view("record")));
    // The text limits the fault to paths with "Name1" in them, so data.txt can still be written
    // while it is active.
    setFileFaultForTest(c.kind, c.error, "Name1");
    std::string err;
    const bool wrote = writeFileAtomic(path("Name1.txt"), std::string_view("new"), &err);
    EXPECT_EQ(wrote, c.kind == FileFault::Remove);
    if (!wrote) {
      EXPECT_NE(err.find(std::strerror(c.error)), std::string::npos) << err;
    }
    const bool linked = linkFileAtomic(path("data.txt"), path("Name1.txt"), &err);
    // The fault is still set from the write above. When the link succeeds it replaces the existing
    // Name1.txt, whose content changes from "new" to "record".
    EXPECT_EQ(linked, c.kind == FileFault::Remove);
    const bool removed = removeFile(path("Name1.txt"), &err);
    EXPECT_EQ(removed, c.kind != FileFault::Remove);
    if (c.kind == FileFault::Remove) {
      EXPECT_NE(err.find(std::strerror(c.error)), std::string::npos) << err;
      EXPECT_EQ(contentOf("Name1.txt"), "record");  // the link went through, the removal not
    } else {
      EXPECT_EQ(entries(), std::vector<std::string>{"data.txt"});
    }
    // Other paths are not touched by the fault; no temporary file is left anywhere.
    EXPECT_TRUE(writeFileAtomic(path("data.txt"), std::string_view("record 2")));
    clearFileFaultsForTest();
    for (const std::string& name : entries()) EXPECT_EQ(name.find(".tmp-"), std::string::npos);
  }
}

TEST_F(FileIo, LinkGivesASecondNameAndRemoveToleratesAbsence) {
  ASSERT_TRUE(writeFileAtomic(path("data.txt"), std::string_view("one")));
  std::string err;
  ASSERT_TRUE(linkFileAtomic(path("data.txt"), path("data.txt.prev"), &err)) << err;
  ASSERT_TRUE(linkFileAtomic(path("data.txt"), path("data.txt.prev"), &err)) << err;  // same
  ASSERT_TRUE(writeFileAtomic(path("data.txt"), std::string_view("two")));
  // The atomic write puts a new file under the name data.txt instead of writing into the old one.
  // Writing in place would change data.txt.prev too, since both names refer to the same file after
  // the link.
  EXPECT_EQ(contentOf("data.txt.prev"), "one");
  EXPECT_EQ(contentOf("data.txt"), "two");
  EXPECT_EQ(entries(), (std::vector<std::string>{"data.txt", "data.txt.prev"}));
  EXPECT_FALSE(linkFileAtomic(path("missing"), path("x"), &err));
  // Removing a file that is not there counts as success, so callers need not look first.
  EXPECT_TRUE(removeFile(path("missing")));
  EXPECT_EQ(entries(), (std::vector<std::string>{"data.txt", "data.txt.prev"}));
}

TEST_F(FileIo, ListsRegularFilesWithSuffix) {
  // The near misses are "txt", which lacks the dot, and a temporary name that has ".txt" in the
  // middle but not at its end. The directory below has the right suffix but is not a regular file.
  for (const char* name :
       {"data.txt", "Name1.txt", "Name2.txt", "thumb.png", "txt", "Name3.txt.tmp-1-0"})
    ASSERT_TRUE(writeFileAtomic(path(name), std::string_view("x")));
  fs::create_directory(dir_ / "dir.txt");
  auto names = listFilesWithSuffix(dir_.string(), ".txt");
  std::sort(names.begin(), names.end());
  // Upper case sorts before lower case in a byte comparison, so data.txt comes last.
  EXPECT_EQ(names, (std::vector<std::string>{"Name1.txt", "Name2.txt", "data.txt"}));
  std::string err;
  // An empty list alone may also mean that nothing matched; the message is what marks the failure.
  EXPECT_TRUE(listFilesWithSuffix(path("missing"), ".txt", &err).empty());
  EXPECT_FALSE(err.empty());
}

}  // namespace
}  // namespace engine
