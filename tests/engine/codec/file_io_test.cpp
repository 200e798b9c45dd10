#include "engine/codec/file_io.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

class FileIo : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("codec_file_io_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    setAtomicWriteFailPointForTest(AtomicWriteFailPoint::None);
    fs::remove_all(dir_);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string contentOf(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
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

TEST_F(FileIo, WriteFailuresAreReported) {
  std::string err;
  EXPECT_FALSE(writeFileAtomic(path("missing/data.txt"), std::string_view("x"), &err));
  EXPECT_NE(err.find("cannot create"), std::string::npos) << err;
  fs::create_directory(dir_ / "folder");
  EXPECT_FALSE(writeFileAtomic(path("folder"), std::string_view("x"), &err));  // a folder
  EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
  EXPECT_EQ(entries(), std::vector<std::string>{"folder"});
}

TEST_F(FileIo, ReadFileHonoursTheSizeCap) {
  ASSERT_TRUE(writeFileAtomic(path("a.bin"), std::string_view(std::string(100, 'a'))));
  ASSERT_TRUE(writeFileAtomic(path("empty"), std::string_view("")));
  std::string err;
  const auto full = readFile(path("a.bin"), 100, &err);
  ASSERT_TRUE(full) << err;
  EXPECT_EQ(full->size(), 100u);
  EXPECT_FALSE(readFile(path("a.bin"), 99, &err));
  EXPECT_NE(err.find("limit"), std::string::npos) << err;
  const auto empty = readFile(path("empty"));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  EXPECT_FALSE(readFile(path("none"), 100, &err));
  EXPECT_FALSE(err.empty());
  EXPECT_FALSE(readFile(dir_.string()));  // a folder is not a file
}

TEST_F(FileIo, ListsRegularFilesWithSuffix) {
  for (const char* name :
       {"data.txt", "Name1.txt", "Name2.txt", "thumb.png", "txt", "Name3.txt.tmp-1-0"})
    ASSERT_TRUE(writeFileAtomic(path(name), std::string_view("x")));
  fs::create_directory(dir_ / "dir.txt");
  auto names = listFilesWithSuffix(dir_.string(), ".txt");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Name1.txt", "Name2.txt", "data.txt"}));
  std::string err;
  EXPECT_TRUE(listFilesWithSuffix(path("missing"), ".txt", &err).empty());
  EXPECT_FALSE(err.empty());
}

}  // namespace
}  // namespace engine
