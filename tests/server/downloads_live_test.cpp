// Ranged downloads and the update walk against the server stand-in's static files
// over loopback, and the bundle loader's choice between a downloaded and a packaged
// bundle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/codec/file_io.h"
#include "engine/platform/services.h"
#include "engine/res/bundle.h"
#include "engine/res/resources.h"
#include "framework/factories/ABManager.h"
#include "live_server.h"
#include "server/Config.h"

namespace fs = std::filesystem;

namespace {

using server_test::LiveServer;
using standins::StaticFault;

// Both the environment variable read at run time and the writeFile calls in BundleDownloads::SetUp
// take this text, so the two must stay the same for the bundles to open.
constexpr const char* kBundleKey = "BundleKey-012345";  // 16 characters

// The standard fixes the output of mt19937 for a given seed, so a size and a seed name the same
// content in every run. The bytes include zeros and line ends, which is why Write and Read open
// their files in binary mode.
std::string Bytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xff);
  return s;
}

// Missing parent folders are created first and existing content is replaced, so a test can prepare
// or overwrite a file at any depth. A failed write is not reported here; it shows up in the later
// checks.
void Write(const std::string& path, std::string_view bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string, so a test that must tell a missing file
// from an empty one asks fs::exists as well.
std::string Read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

using Report = std::pair<std::int64_t, std::int64_t>;

// Collects the progress of one download. The callback keeps a pointer to this object, so the
// object has to outlive the download it is given to.
struct Progress {
  std::vector<std::pair<std::int64_t, std::int64_t>> reports;
  Network::ProgressCallback callback() {
    return [this](std::int64_t now, std::int64_t total) { reports.emplace_back(now, total); };
  }
  // Looks at the last report alone. (1000, 5000) is not complete, (5000, 5000) is, and so is (0,
  // 0) for an empty file; having no report at all is not.
  bool complete() const {
    return !reports.empty() && reports.back().first >= reports.back().second;
  }
};

// Two folders are in play: static_ holds what the server offers, and dir_ from the base class
// receives the downloads. Tests prepare either side, start a transfer, drive frames with RunUntil
// and then compare the files, the reports and the server's journal.
class Downloads : public LiveServer {
 protected:
  void ConfigureServer(standins::ServerStandinOptions& o) override {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/server_static_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    static_ = tmpl;
    // The 5000 bytes are the figure behind the totals, ranges and sizes that the tests below
    // expect.
    source_ = Bytes(5000, 7);
    Write(static_ + "/f.bin", source_);
    Write(static_ + "/x", "the file inside a folder");
    Write(static_ + "/empty.bin", "");
    o.staticDir = static_;
    o.appId = engine::platform::deviceInfo().appIdentifier;
  }
  void TearDown() override {
    // Network::instance is shared between tests. A pause test that stops at a failed assertion
    // would otherwise leave the next test's downloads paused.
    Network::instance->Pause = false;
    LiveServer::TearDown();
    std::error_code ec;
    // Removed only after the base class has shut down, as the server's files live here. The error
    // code form keeps a failed removal from throwing.
    fs::remove_all(static_, ec);
  }
  std::string Url(const std::string& name) { return Config::staticUrl() + name; }
  std::string Temp() { return dir_ + "/f.bin.temp"; }
  // Frames of 1/60 s until `done` or the HTTP client has nothing left in flight.
  template <class Pred>
  void RunUntil(Pred done, int maxFrames = 3000) {
    // Reaching maxFrames is not an error here, so callers must assert their condition afterwards.
    // The predicate is tested before each step: one that already holds costs no frame.
    for (int i = 0; i < maxFrames && !done(); ++i) {
      client_->waitForActivity(10);
      scene_->step(1.0f / 60);
    }
  }
  // Counts over the whole journal of the test, adding each comparison as 0 or 1, so earlier
  // downloads of the same test are included.
  std::size_t Gets() {
    std::size_t n = 0;
    for (const auto& e : server_->journal("static")) n += e.method == "GET";
    return n;
  }
  std::string static_;
  std::string source_;
};

TEST_F(Downloads, APartialTemporaryFileResumesWithItsRangeAndEndsIdentical) {
  Write(Temp(), source_.substr(0, 1000));
  Progress p, again;
  Network::instance->DownloadFile(Url("f.bin"), Temp(), p.callback());
  // A second download of the same path while the first runs is ignored.
  Network::instance->DownloadFile(Url("f.bin"), Temp(), again.callback());
  RunUntil([&] { return p.complete(); });
  // The second callback is dropped, not attached to the running transfer.
  EXPECT_TRUE(again.reports.empty());
  ASSERT_TRUE(p.complete());
  // Reports count the bytes already on disk too: with 1000 kept, the first report after new data
  // lies above 1000, and the last one is the full size.
  EXPECT_GT(p.reports.front().first, 1000);
  EXPECT_EQ(p.reports.back(), Report(5000, 5000));
  EXPECT_EQ(Read(Temp()), source_);
  const auto gets = server_->journal("static");
  // One HEAD to learn the length and one GET for the rest; two entries in all also show that the
  // ignored second call sent nothing.
  ASSERT_EQ(gets.size(), 2u);
  EXPECT_EQ(gets[0].method, "HEAD");
  EXPECT_EQ(gets[1].method, "GET");
  // The range ends at the total size, one past the last byte 4999. HTTP lets a server cut such an
  // end back to the file's last byte.
  EXPECT_EQ(gets[1].range, "bytes=1000-5000");
}

TEST_F(Downloads, ACompleteTemporaryFileSendsNoGetAndALongerOneStartsAgain) {
  Write(Temp(), source_);
  Progress p;
  Network::instance->DownloadFile(Url("f.bin"), Temp(), p.callback());
  RunUntil([&] { return p.complete(); });
  // The HEAD answer gives 5000, which equals the size on disk, so a single final report is made
  // without fetching anything.
  ASSERT_EQ(p.reports.size(), 1u);
  EXPECT_EQ(p.reports[0], Report(5000, 5000));
  EXPECT_EQ(Gets(), 0u);

  // Longer than the file: truncated and fetched from the start.
  Write(Temp(), source_ + "tail");
  // A fresh collector is needed, since p already counts as complete and would end RunUntil at
  // once.
  Progress q;
  Network::instance->DownloadFile(Url("f.bin"), Temp(), q.callback());
  RunUntil([&] { return q.complete(); });
  EXPECT_TRUE(q.complete());
  EXPECT_EQ(Read(Temp()), source_);
  // The 5004 bytes on disk cannot be a prefix of a 5000-byte file, so none of them is kept and the
  // range starts at 0.
  EXPECT_EQ(server_->journal("static").back().range, "bytes=0-5000");
}

TEST_F(Downloads, PauseStopsWithinOneFrameAndResumingCompletes) {
  const std::string big = Bytes(96 * 1024, 3);
  // This replaces the 5000-byte file, so in this test the result is compared with big and not with
  // source_.
  Write(static_ + "/f.bin", big);
  server_->setStaticFault("f.bin", StaticFault::Trickle);
  Progress p;
  Network::instance->DownloadFile(Url("f.bin"), Temp(), p.callback());
  // Two reports mean that data is flowing; the slowed answer leaves the file unfinished at that
  // point, which the next assertions make sure of.
  RunUntil([&] { return p.reports.size() >= 2; });
  ASSERT_GE(p.reports.size(), 2u);
  ASSERT_FALSE(p.complete());
  Network::instance->Pause = true;
  scene_->step(1.0f / 60);
  // Taken after the paused frame, so a report made during that frame is still counted and only
  // later ones would fail the test.
  const std::size_t reports = p.reports.size();
  const std::int64_t have = p.reports.back().first;
  // The path must be free again, because a download of a path still in progress is ignored and the
  // resume below would do nothing.
  EXPECT_FALSE(Network::IsDownloading(Temp()));
  // The predicate is never true, so all 30 frames run, half a second of frame time in which
  // nothing may arrive.
  RunUntil([] { return false; }, 30);
  EXPECT_EQ(p.reports.size(), reports);
  // The last reported count and the size on disk must agree: the resume takes its start from the
  // file, and a difference would leave a gap or repeat bytes.
  EXPECT_EQ(static_cast<std::int64_t>(fs::file_size(Temp())), have);

  Network::instance->Pause = false;
  server_->setStaticFault("f.bin", StaticFault::None);
  Progress q;
  Network::instance->DownloadFile(Url("f.bin"), Temp(), q.callback());
  RunUntil([&] { return q.complete(); });
  ASSERT_TRUE(q.complete());
  EXPECT_EQ(Read(Temp()), big);
  EXPECT_EQ(server_->journal("static").back().range,
            "bytes=" + std::to_string(have) + "-" + std::to_string(big.size()));
}

TEST_F(Downloads, EachFaultModeEndsAsItShould) {
  struct Case {
    const char* what;
    StaticFault fault;
    int startBytes;       // -1: no temporary file
    bool complete;        // a completion report and a file identical to the source
    long long sizeAfter;  // otherwise the file's size afterwards (-1: no file)
  };
  // For a resume whose range is ignored the server sends all 5000 bytes, and appending them to the
  // 1000 kept would give 6000, so the result must equal the source. Where a transfer fails, what
  // was there or had arrived stays as a prefix for a later resume, and an error answer's body must
  // not end up in the file.
  const Case cases[] = {
      {"ignored range on a resume", StaticFault::IgnoreRange, 1000, true, 5000},
      {"early close", StaticFault::CloseEarly, -1, false, 2500},
      {"trickle", StaticFault::Trickle, 1000, true, 5000},
      {"500 on GET", StaticFault::Error500, 1000, false, 1000},
      {"500 on HEAD", StaticFault::HeadError500, -1, false, -1},
      {"HEAD without a length", StaticFault::HeadNoLength, -1, false, -1},
      {"500 on HEAD keeps a partial file as it is", StaticFault::HeadError500, 1000, false, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    // Each case starts from its own state and not from the file the previous case left. The error
    // code is ignored, as a missing file is fine here.
    fs::remove(Temp(), ec);
    if (c.startBytes >= 0) Write(Temp(), source_.substr(0, static_cast<std::size_t>(c.startBytes)));
    server_->setStaticFault("f.bin", c.fault);
    Progress p;
    Network::instance->DownloadFile(Url("f.bin"), Temp(), p.callback());
    // Waits for the transfer to end and not for completion, which several of these cases do not
    // reach.
    RunUntil([&] { return !Network::IsDownloading(Temp()); });
    EXPECT_EQ(p.complete(), c.complete);
    EXPECT_FALSE(Network::IsDownloading(Temp()));
    if (c.complete) {
      EXPECT_EQ(Read(Temp()), source_);
    } else if (c.sizeAfter < 0) {
      EXPECT_FALSE(fs::exists(Temp()));
    } else {
      ASSERT_TRUE(fs::exists(Temp()));
      EXPECT_EQ(static_cast<long long>(fs::file_size(Temp())), c.sizeAfter);
      // The size alone would not show wrong content; the kept bytes must be the beginning of the
      // source.
      EXPECT_EQ(Read(Temp()), source_.substr(0, static_cast<std::size_t>(c.sizeAfter)));
    }
  }
}

TEST_F(Downloads, TheUpdateWalkFetchesOnlyTheMissingFileIntoItsFolder) {
  Write(dir_ + "/present.bin", "already here");
  std::vector<Network::DownloadData> reports;
  Network::instance->DownloadUpdate({{1, "present.bin"}, {1, "sub/x"}},
                                    [&](const Network::DownloadData& d) { reports.push_back(d); });
  // A report with Total 0 is the end marker of the walk, so it serves as the stop condition.
  RunUntil([&] { return !reports.empty() && reports.back().Total == 0; });
  ASSERT_GE(reports.size(), 2u);
  // The marker repeats the position, the count and the name of the last entry, so Total is what
  // tells it from a file's own report.
  const Network::DownloadData& last = reports.back();
  EXPECT_EQ(last.Total, 0);
  EXPECT_EQ(last.index, 2);
  EXPECT_EQ(last.FileCount, 2);
  EXPECT_EQ(last.ABName, "sub/x");
  // The report just before the marker is the finished state of the last file.
  const Network::DownloadData& done = reports[reports.size() - 2];
  EXPECT_EQ(done.ABName, "sub/x");
  EXPECT_EQ(done.index, 2);
  EXPECT_EQ(done.Downloaded, done.Total);
  EXPECT_EQ(Read(dir_ + "/sub/x"), "the file inside a folder");
  EXPECT_FALSE(fs::exists(dir_ + "/sub/x.temp"));
  // Not even a HEAD is sent for present.bin: finding the file on disk is enough to skip it.
  for (const auto& e : server_->journal("static")) EXPECT_TRUE(e.path.ends_with("/x")) << e.path;
  // An empty list: the end marker alone.
  reports.clear();
  Network::instance->DownloadUpdate({},
                                    [&](const Network::DownloadData& d) { reports.push_back(d); });
  // The marker arrives within the call itself, as no frame is run in between.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].ABName, "");
  EXPECT_EQ(reports[0].FileCount, 0);
}

TEST_F(Downloads, HostileNamesWriteNothingOutsideTheDataFolder) {
  char tmpl[] = "/tmp/server_outside_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string outside = tmpl;
  // With this link in place, link/x looks like an ordinary relative name but leads outside, so a
  // check of the text alone would let it pass.
  fs::create_symlink(outside, dir_ + "/link");
  // Covers parent steps at the start and in the middle, an absolute path, a backslash, an empty
  // name, a dot step, a linked folder, a doubled slash and a line break.
  const std::string names[] = {"../evil", outside + "/x", "sub/../../evil",   "a\\x", "", "./x",
                               "link/x",  "sub//x",       std::string("x\nx")};
  std::vector<Network::UpdateList> list;
  for (const std::string& n : names) list.push_back({1, n});
  std::vector<Network::DownloadData> reports;
  Network::instance->DownloadUpdate(list,
                                    [&](const Network::DownloadData& d) { reports.push_back(d); });
  RunUntil([&] { return !reports.empty() && reports.back().Total == 0; });
  ASSERT_EQ(reports.size(), 1u);  // every entry refused: the end marker alone
  // The names are refused before any request, so not even a HEAD goes out.
  EXPECT_EQ(server_->journal("static").size(), 0u);
  EXPECT_TRUE(fs::is_empty(outside));
  // The place where ../evil would land if it were joined to the data folder.
  EXPECT_FALSE(fs::exists(fs::path(dir_).parent_path() / "evil"));
  std::error_code ec;
  fs::remove_all(outside, ec);
}

TEST_F(Downloads, ALinkAtTheTemporaryNameIsRefusedAndNothingIsWrittenOutside) {
  char tmpl[] = "/tmp/server_outside_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string outside = tmpl;
  Write(outside + "/target", "keep me");
  // A link to a file outside, and one to a name outside that does not exist yet.
  fs::create_symlink(outside + "/target", dir_ + "/f.bin.temp");
  // fs::exists follows links and answers false for this one, while opening it for writing would
  // create the file outside. The link itself has to be examined.
  fs::create_symlink(outside + "/new", dir_ + "/g.bin.temp");
  std::vector<Network::DownloadData> reports;
  Network::instance->DownloadUpdate({{1, "f.bin"}, {1, "g.bin"}, {1, "sub/x"}},
                                    [&](const Network::DownloadData& d) { reports.push_back(d); });
  RunUntil([&] { return !reports.empty() && reports.back().Total == 0; });
  // Both entries are skipped with a line each; the walk goes on to the next one.
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().Total, 0);
  // Refused entries still count towards the position, so the marker carries 3 although one file
  // was fetched.
  EXPECT_EQ(reports.back().index, 3);
  for (const auto& d : reports) EXPECT_TRUE(d.Total == 0 || d.ABName == "sub/x") << d.ABName;
  EXPECT_EQ(Read(dir_ + "/sub/x"), "the file inside a folder");
  for (const auto& e : server_->journal("static")) EXPECT_TRUE(e.path.ends_with("/x")) << e.path;
  EXPECT_TRUE(engine::recentLogContains("temporary file of f.bin is a symbolic link"));
  EXPECT_TRUE(engine::recentLogContains("temporary file of g.bin is a symbolic link"));
  EXPECT_FALSE(fs::exists(dir_ + "/f.bin"));
  // The link is left where it was, neither followed nor deleted.
  EXPECT_TRUE(fs::is_symlink(dir_ + "/f.bin.temp"));

  // A download straight into a link is refused when it opens its file.
  fs::create_symlink(outside + "/target", dir_ + "/direct.temp");
  Progress p;
  Network::instance->DownloadFile(Url("f.bin"), dir_ + "/direct.temp", p.callback());
  RunUntil([&] { return !Network::IsDownloading(dir_ + "/direct.temp"); });
  // The refused download makes no report, so its end can only be seen through IsDownloading.
  EXPECT_TRUE(p.reports.empty());
  EXPECT_TRUE(engine::recentLogContains("direct.temp is a symbolic link; refused"));
  EXPECT_EQ(Gets(), 1u) << "only the walk's own file";

  EXPECT_EQ(Read(outside + "/target"), "keep me");
  EXPECT_FALSE(fs::exists(outside + "/new"));
  std::size_t files = 0;
  for (const auto& e : fs::directory_iterator(outside)) files += e.exists();
  // Only target may be there; a second entry would mean that a link had been written through.
  EXPECT_EQ(files, 1u);
  std::error_code ec;
  fs::remove_all(outside, ec);
}

TEST_F(Downloads, AnEmptyFileIsDownloadedAsOneAndTheWalkGoesOn) {
  // A stale temporary file of the empty one is emptied.
  Write(dir_ + "/empty.bin.temp", "stale bytes");
  std::vector<Network::DownloadData> reports;
  Network::instance->DownloadUpdate({{1, "empty.bin"}, {1, "f.bin"}},
                                    [&](const Network::DownloadData& d) { reports.push_back(d); });
  RunUntil([&] { return !reports.empty() && reports.back().Total == 0; });
  ASSERT_TRUE(fs::exists(dir_ + "/empty.bin"));
  EXPECT_EQ(fs::file_size(dir_ + "/empty.bin"), 0u);
  EXPECT_FALSE(fs::exists(dir_ + "/empty.bin.temp"));
  EXPECT_EQ(Read(dir_ + "/f.bin"), source_);
  // The empty file has no report of its own, which would read as the end marker.
  ASSERT_GE(reports.size(), 2u);
  // Leaves out the last report, the marker. Writing i + 1 < size() avoids size() - 1, which would
  // wrap around for an empty list.
  for (std::size_t i = 0; i + 1 < reports.size(); ++i) {
    EXPECT_EQ(reports[i].ABName, "f.bin");
    EXPECT_EQ(reports[i].index, 2);
    EXPECT_EQ(reports[i].Total, 5000);
  }
  EXPECT_EQ(reports.back().Total, 0);
  EXPECT_EQ(reports.back().index, 2);
  std::size_t heads = 0;
  for (const auto& e : server_->journal("static")) {
    heads += e.method == "HEAD";
    if (e.method == "GET") {
      EXPECT_TRUE(e.path.ends_with("/f.bin")) << "nothing to fetch: " << e.path;
    }
  }
  // Both files are asked for their length, but a length of 0 ends the matter without a GET.
  EXPECT_EQ(heads, 2u);

  // A single download of it reports (0, 0) once.
  Progress p;
  const std::string path = dir_ + "/again.bin";
  Network::instance->DownloadFile(Url("empty.bin"), path, p.callback());
  RunUntil([&] { return !Network::IsDownloading(path); });
  // Outside a walk there is no end marker to confuse this report with, so the caller does hear
  // about the empty file.
  ASSERT_EQ(p.reports.size(), 1u);
  EXPECT_EQ(p.reports[0], Report(0, 0));
  ASSERT_TRUE(fs::exists(path));
  EXPECT_EQ(fs::file_size(path), 0u);
}

// Puts two bundles of the same name in place, one packaged and one on the server, that differ only
// in the text of one asset. That text, read through Which, tells which bundle was loaded.
class BundleDownloads : public Downloads {
 protected:
  void SetUp() override {
    setenv("CHARMAKER_BUNDLEKEY", kBundleKey, 1);
    // static_ exists only once this has run, so the server's copy can be written only after it.
    Downloads::SetUp();
    char tmpl[] = "/tmp/server_package_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    package_ = tmpl;
    // The streaming path is shared state; the old value is kept so that TearDown can put it back.
    savedStreaming_ = engine::Resources::streamingAssetsPath();
    engine::Resources::setStreamingAssetsPath(package_);
    ASSERT_TRUE(Pack("packaged").writeFile(package_ + "/testbundle", kBundleKey));
    ASSERT_TRUE(Pack("downloaded").writeFile(static_ + "/testbundle", kBundleKey));
  }
  void TearDown() override {
    // Unloaded before its folders vanish, so that no loaded bundle carries over into the next
    // test.
    ABManager::UnLoadResource("testbundle");
    engine::Resources::setStreamingAssetsPath(savedStreaming_);
    std::error_code ec;
    fs::remove_all(package_, ec);
    Downloads::TearDown();
    unsetenv("CHARMAKER_BUNDLEKEY");
  }
  static engine::BundleWriter Pack(const std::string& text) {
    engine::BundleWriter w;
    w.add("assets/which.txt", engine::AssetType::Text,
          std::vector<std::uint8_t>(text.begin(), text.end()));
    return w;
  }
  static std::string Which() {
    auto t = ABManager::LoadResource<std::string>("assets/which.txt", "testbundle");
    // The word none stands for an asset that did not load, which keeps a failure apart from both
    // expected texts.
    return t ? *t : "none";
  }
  std::string package_;
  fs::path savedStreaming_;
};

TEST_F(BundleDownloads, ADownloadedBundleIsPreferredAndADamagedOneIsNot) {
  EXPECT_EQ(Which(), "packaged");
  ABManager::UnLoadResource("testbundle");
  std::vector<Network::DownloadData> reports;
  Network::instance->DownloadUpdate({{1, "testbundle"}},
                                    [&](const Network::DownloadData& d) { reports.push_back(d); });
  RunUntil([&] { return !reports.empty() && reports.back().Total == 0; });
  ASSERT_TRUE(fs::exists(dir_ + "/testbundle"));
  EXPECT_EQ(Which(), "downloaded");

  // A damaged download: the packaged bundle is used and the damaged file set aside.
  ABManager::UnLoadResource("testbundle");
  std::string bytes = Read(dir_ + "/testbundle");
  // XOR with a value other than zero is sure to change the byte, and the file keeps its length.
  bytes[bytes.size() / 2] ^= 0x55;
  Write(dir_ + "/testbundle", bytes);
  EXPECT_EQ(Which(), "packaged");
  // The damaged file loses its name, so a later load finds no download there, but its bytes are
  // kept under the new name.
  EXPECT_FALSE(fs::exists(dir_ + "/testbundle"));
  EXPECT_TRUE(fs::exists(dir_ + "/testbundle.damaged-1"));
}

}  // namespace
