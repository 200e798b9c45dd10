/*
 * Checks the encrypted asset bundle from both ends: BundleWriter gathers named assets and encrypts
 * them, and Bundle opens the result and looks the names up. The fixture tests start from one
 * four-asset bundle in memory and then copy, damage, cut or rekey it. The index tests go round the
 * writer: plainIndex lays out a plaintext by hand and seal encrypts it, so a chosen defect arrives
 * behind a correct tag. The recent log is shared state, so tests clear it before they search it.
 */
#include "engine/res/bundle.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr std::string_view kKey = "0123456789abcdef";
// The layout as seal builds it: 8 fixed bytes, a 12-byte nonce and an 8-byte plaintext size make 8
// + 12 + 8 = 28, then comes the ciphertext, then the 16-byte GCM tag.
constexpr std::size_t kHeader = 28;
constexpr std::size_t kTag = 16;

std::vector<std::uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

// Appends the low n bytes of v, least significant first: 0x0102 with n = 2 adds 02, then 01. n
// must not exceed 8, because a shift by 64 or more is undefined.
void putLE(std::vector<std::uint8_t>& out, std::uint64_t v, int n) {
  for (int i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Encrypts an arbitrary plaintext as a bundle body, so that index checks behind a valid
// tag can be reached.
std::vector<std::uint8_t> seal(const std::vector<std::uint8_t>& plain, std::string_view key) {
  std::vector<std::uint8_t> out = {'C', 'M', 'A', 'B', 1, 0, 0, 0};
  for (int i = 0; i < 12; ++i) out.push_back(static_cast<std::uint8_t>(i * 7));
  putLE(out, plain.size(), 8);
  out.resize(kHeader + plain.size() + kTag);
  EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
  int len = 0;
  EVP_EncryptInit_ex(c, EVP_aes_128_gcm(), nullptr,
                     reinterpret_cast<const unsigned char*>(key.data()), out.data() + 8);
  // A null output pointer marks these 28 bytes as associated data: they stay readable but the tag
  // covers them, so a changed header byte fails authentication. This has to come before the
  // plaintext is fed in.
  EVP_EncryptUpdate(c, nullptr, &len, out.data(), kHeader);
  EVP_EncryptUpdate(c, out.data() + kHeader, &len, plain.data(), static_cast<int>(plain.size()));
  // GCM works as a stream, so the final call adds no ciphertext; it completes the tag, which can
  // be fetched only afterwards.
  EVP_EncryptFinal_ex(c, out.data() + kHeader + plain.size(), &len);
  EVP_CIPHER_CTX_ctrl(c, EVP_CTRL_GCM_GET_TAG, kTag, out.data() + kHeader + plain.size());
  EVP_CIPHER_CTX_free(c);
  return out;
}

struct RawEntry {
  std::string name;
  std::uint16_t type;
  std::uint64_t offset, size;
};

// The plaintext of a bundle: `count` (default: the number of entries), the entries and
// `payload` bytes.
std::vector<std::uint8_t> plainIndex(const std::vector<RawEntry>& entries, std::size_t payload,
                                     std::optional<std::uint32_t> count = std::nullopt) {
  std::vector<std::uint8_t> p;
  // An entry takes 2 + name + 2 + 8 + 8 bytes, so a single entry named "a" gives 4 + 21 = 25 bytes
  // before the payload. Entry offsets count from the start of the payload, not of the plaintext.
  putLE(p, count.value_or(static_cast<std::uint32_t>(entries.size())), 4);
  for (const RawEntry& e : entries) {
    putLE(p, e.name.size(), 2);
    p.insert(p.end(), e.name.begin(), e.name.end());
    putLE(p, e.type, 2);
    putLE(p, e.offset, 8);
    putLE(p, e.size, 8);
  }
  p.resize(p.size() + payload, 0x5a);
  return p;
}

class BundleTest : public ::testing::Test {
 protected:
  // A failed ASSERT here makes gtest skip the test body, so tests may use file without checking
  // it. Turning echo off does not stop messages from reaching recentLog(), which some tests read.
  void SetUp() override {
    setLogEcho(false);
    ASSERT_TRUE(writer.add("Assets/Atlas/Model.spriteatlas", AssetType::SpriteAtlas,
                           bytesOf("atlas-bytes")));
    ASSERT_TRUE(writer.add("assets/text/hello.txt", AssetType::Text, bytesOf("hello")));
    ASSERT_TRUE(writer.add("assets/empty.bin", AssetType::Binary, {}));
    std::vector<std::uint8_t> big(70000);
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 31);
    ASSERT_TRUE(writer.add("assets/big.bin", AssetType::Binary, big));
    bigBytes = big;
    auto f = writer.write(kKey);
    ASSERT_TRUE(f);
    file = *f;
  }
  void TearDown() override { setLogEcho(true); }

  BundleWriter writer;
  std::vector<std::uint8_t> file;
  std::vector<std::uint8_t> bigBytes;
};

TEST_F(BundleTest, RoundTripKeepsNamesTypesAndBytes) {
  auto b = Bundle::open(file, kKey);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->names(),
            (std::vector<std::string>{"assets/atlas/model.spriteatlas", "assets/text/hello.txt",
                                      "assets/empty.bin", "assets/big.bin"}));
  EXPECT_EQ(b->bytes("assets/text/hello.txt"), bytesOf("hello"));
  EXPECT_EQ(b->bytes("assets/big.bin"), bigBytes);
  // An asset of zero bytes yields an empty vector, which differs from the false result for a
  // missing name below.
  EXPECT_EQ(b->bytes("assets/empty.bin"), std::vector<std::uint8_t>{});
  // Lookups lower-case the name.
  ASSERT_NE(b->find("ASSETS/Atlas/MODEL.spriteatlas"), nullptr);
  EXPECT_EQ(b->find("Assets/Atlas/Model.spriteatlas")->type, AssetType::SpriteAtlas);
  EXPECT_EQ(b->bytes("Assets/Atlas/Model.spriteatlas"), bytesOf("atlas-bytes"));
  EXPECT_FALSE(b->contains("assets/missing"));
  EXPECT_FALSE(b->bytes("assets/missing"));
  // The data stays valid in a copy after the original is gone.
  std::optional<Bundle> copy;
  copy = *b;
  b.reset();
  EXPECT_EQ(copy->bytes("assets/text/hello.txt"), bytesOf("hello"));
}

TEST_F(BundleTest, FileRoundTripAndPlaintextNotVisible) {
  // mkdtemp writes the real name over the X characters, so this must be a writable array, not a
  // pointer to a literal.
  char tmpl[] = "/tmp/bundle_test_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::filesystem::path dir = tmpl;
  ASSERT_TRUE(writer.writeFile(dir / "chosepanelicon", kKey));
  std::string why;
  auto b = Bundle::openFile(dir / "chosepanelicon", kKey, &why);
  ASSERT_TRUE(b) << why;
  EXPECT_EQ(b->bytes("assets/text/hello.txt"), bytesOf("hello"));
  EXPECT_FALSE(Bundle::openFile(dir / "missing", kKey, &why));
  EXPECT_FALSE(why.empty());
  std::filesystem::remove_all(dir);

  // Neither names nor payloads appear in the clear.
  std::string raw(file.begin(), file.end());
  // "hello" is one asset's payload and also part of its name, so this search covers both;
  // "spriteatlas" occurs in a name alone.
  EXPECT_EQ(raw.find("hello"), std::string::npos);
  EXPECT_EQ(raw.find("spriteatlas"), std::string::npos);
}

TEST_F(BundleTest, ARefusedFileIsNamedOnceInItsLogLine) {
  char tmpl[] = "/tmp/bundle_test_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::filesystem::path dir = tmpl;
  const std::filesystem::path path = dir / "chosepanelicon";
  auto put = [&](const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  };
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string_view key;
  };
  // The x-filled file keeps the real length, so its header is what gets it refused, not its size.
  // The missing case deletes the file that the cases before it wrote.
  const Case cases[] = {
      {"not a bundle at its header", [&] { put(std::vector<std::uint8_t>(file.size(), 'x')); },
       kKey},
      {"shorter than a header", [&] { put(bytesOf("CMAB")); }, kKey},
      {"missing", [&] { std::filesystem::remove(path); }, kKey},
      {"another key", [&] { put(file); }, "0123456789abcdeF"},
  };
  for (const Case& c : cases) {
    c.make();
    clearRecentLog();
    std::string why;
    EXPECT_FALSE(Bundle::openFile(path, c.key, &why)) << c.what;
    std::vector<std::string> refusals;
    for (const LogMessage& m : recentLog())
      if (m.text.starts_with("asset bundle refused: ")) refusals.push_back(m.text);
    ASSERT_EQ(refusals.size(), 1u) << c.what;
    const std::string& line = refusals[0];
    const std::size_t at = line.find(path.string());
    EXPECT_NE(at, std::string::npos) << c.what << ": " << line;
    // The search resumes one character past the first hit. If there was none, npos + 1 wraps to 0
    // and the whole line is searched again, with the same result.
    EXPECT_EQ(line.find(path.string(), at + 1), std::string::npos) << c.what << ": " << line;
  }
  std::filesystem::remove_all(dir);
}

TEST_F(BundleTest, OneChangedByteAnywhereRefusesTheBundle) {
  const std::size_t n = file.size();
  const std::size_t offsets[] = {0,
                                 3,
                                 4,
                                 6,
                                 8,
                                 19,
                                 20,
                                 27,  // header fields
                                 28,
                                 33,
                                 40,
                                 kHeader + 80,  // index
                                 n - kTag - 1000,
                                 n - kTag - 1,  // payload
                                 n - kTag,
                                 n - 1};  // tag
  for (std::size_t off : offsets) {
    auto damaged = file;
    damaged[off] ^= 0x01;
    std::string why;
    EXPECT_FALSE(Bundle::open(damaged, kKey, &why)) << "offset " << off;
    EXPECT_FALSE(why.empty()) << "offset " << off;
  }
}

TEST_F(BundleTest, TruncatedOrExtendedRefuses) {
  for (std::size_t size : {std::size_t{0}, std::size_t{4}, kHeader, kHeader + kTag - 1,
                           file.size() / 2, file.size() - kTag, file.size() - 1}) {
    std::vector<std::uint8_t> cut(file.begin(), file.begin() + static_cast<long>(size));
    EXPECT_FALSE(Bundle::open(cut, kKey)) << "size " << size;
  }
  auto longer = file;
  longer.push_back(0);
  EXPECT_FALSE(Bundle::open(longer, kKey));
}

TEST_F(BundleTest, WrongOrMalformedKeyRefuses) {
  clearRecentLog();
  std::string why;
  EXPECT_FALSE(Bundle::open(file, "0123456789abcdeF", &why));
  EXPECT_NE(why.find("authentication"), std::string::npos) << why;
  // The last key has 14 ASCII characters and one two-byte UTF-8 character, 16 bytes together, so
  // the right length alone does not make a key valid.
  for (std::string_view bad :
       {"", "0123456789abcde", "0123456789abcdef0", "0123456789abcd\xc3\xa9"}) {
    EXPECT_FALSE(Bundle::open(file, bad)) << bad;
    EXPECT_FALSE(writer.write(bad)) << bad;
  }
  // A refusal never shows the key.
  EXPECT_FALSE(recentLogContains("0123456789abcde"));
}

TEST(BundleWriter, RefusesDuplicateAndInvalidNames) {
  setLogEcho(false);
  BundleWriter w;
  EXPECT_TRUE(w.add("Assets/A.png", AssetType::Image, {}));
  EXPECT_FALSE(w.add("assets/a.PNG", AssetType::Image, {}));  // same name once lower-cased
  EXPECT_FALSE(w.add("", AssetType::Binary, {}));
  EXPECT_FALSE(w.add(std::string(kMaxAssetNameSize + 1, 'a'), AssetType::Binary, {}));
  EXPECT_EQ(w.size(), 1u);
  setLogEcho(true);
}

TEST(BundleIndex, BadIndexBehindAValidTagRefuses) {
  setLogEcho(false);
  // Used as a size with offset 2, this wraps: 2 + (2^64 - 1) gives 1 in 64 bits, which would pass
  // a plain offset + size <= 4 test.
  const std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  struct Case {
    const char* what;
    std::vector<std::uint8_t> plain;
  };
  // Types 0 and 1 are valid, as the sound index below shows. The duplicate entries have ranges
  // that fit their 2-byte payload, so the repeated name is the sole defect; {1, 0} is shorter than
  // the 4-byte count.
  const Case cases[] = {
      {"duplicate names", plainIndex({{"a", 0, 0, 1}, {"a", 0, 1, 1}}, 2)},
      {"offset past the payload", plainIndex({{"a", 0, 5, 1}}, 4)},
      {"size past the payload", plainIndex({{"a", 0, 0, 5}}, 4)},
      {"offset + size overflows", plainIndex({{"a", 0, 2, kMax}}, 4)},
      {"huge count", plainIndex({{"a", 0, 0, 1}}, 4, 0xffffffffu)},
      {"count beyond the entries", plainIndex({{"a", 0, 0, 1}}, 0, 2)},
      {"upper-case name", plainIndex({{"Assets/A", 0, 0, 1}}, 4)},
      {"empty name", plainIndex({{"", 0, 0, 1}}, 4)},
      {"unknown type", plainIndex({{"a", 999, 0, 1}}, 4)},
      {"no count", {1, 0}},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(Bundle::open(seal(c.plain, kKey), kKey, &why)) << c.what;
    // The message must mention the index, since a failed tag would also refuse the bundle and hide
    // an index check that did not work.
    EXPECT_NE(why.find("index"), std::string::npos) << c.what << ": " << why;
  }
  // The same helper with a sound index opens: the refusals above are the index checks.
  auto ok = Bundle::open(seal(plainIndex({{"a", 1, 0, 2}, {"b", 0, 2, 2}}, 4), kKey), kKey);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->bytes("b"), (std::vector<std::uint8_t>{0x5a, 0x5a}));
  setLogEcho(true);
}

}  // namespace
}  // namespace engine
