/*
 * Turns a set of named assets into one encrypted file and back. The writer collects assets in
 * memory, lays out an index followed by the payloads, and encrypts both as one body, with the
 * header bound in as authenticated data. Reading runs the same steps backwards: header checks,
 * decryption and tag check, then index parsing, and a bundle is handed out once all of them have
 * passed. Lookups afterwards go through a map from lower-cased name to entry position and return
 * views into the shared plaintext. Writer and reader share the constants and validity helpers at
 * the top, so a format change has to be made on both sides.
 */
#include "engine/res/bundle.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cstring>

#include "engine/codec/file_io.h"
#include "engine/core/log.h"

namespace engine {
namespace {

constexpr char kMagic[4] = {'C', 'M', 'A', 'B'};
constexpr std::uint16_t kVersion = 1;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
constexpr std::size_t kHeaderSize = 4 + 2 + 2 + kNonceSize + 8;
// An index entry without its name: name length, type, offset and size, 20 bytes in all.
constexpr std::size_t kEntryFixedSize = 2 + 2 + 8 + 8;
// The highest type decode accepts; it has to move when a value is added after Audio, or bundles
// using the new type are refused.
constexpr std::uint16_t kMaxAssetType = static_cast<std::uint16_t>(AssetType::Audio);

void putU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void putU64(std::vector<std::uint8_t>& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void storeLE(std::uint8_t* p, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Works from the last byte down, so the first byte ends up lowest: bytes 34 12 (hex) give 0x12,
// then 0x1234.
std::uint64_t getLE(const std::uint8_t* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// What is wrong with the header of a bundle file of `fileSize` bytes, given its first
// kHeaderSize bytes (fewer when the file is shorter); null when nothing is.
const char* headerProblem(std::span<const std::uint8_t> head, std::uint64_t fileSize) {
  // Comes first because the checks below read at fixed offsets and the size comparison subtracts
  // both constants. The smallest file that passes is 28 + 16 = 44 bytes, with an empty body.
  if (head.size() < kHeaderSize || fileSize < kHeaderSize + kTagSize) return "file too short";
  if (std::memcmp(head.data(), kMagic, 4) != 0) return "not an asset bundle";
  if (getLE(head.data() + 4, 2) != kVersion) return "unsupported bundle version";
  if (getLE(head.data() + 6, 2) != 0) return "unsupported bundle flags";
  // The match must be exact: a 100-byte file has to declare a body of 56. decode relies on this
  // when it sizes its buffer and finds the tag right after the body.
  if (getLE(head.data() + 8 + kNonceSize, 8) != fileSize - kHeaderSize - kTagSize)
    return "file size does not match its header (truncated?)";
  return nullptr;
}

// Reads little-endian fields from a buffer, failing once past its end.
struct Reader {
  std::span<const std::uint8_t> buf;
  std::size_t pos = 0;
  bool ok = true;

  std::uint64_t take(int bytes) {
    // pos never passes the end of buf, so the subtraction cannot wrap, whereas adding a large
    // length to pos could.
    if (!ok || buf.size() - pos < static_cast<std::size_t>(bytes)) {
      // The failure sticks: later reads return zero or an empty string without moving, so a caller
      // can read several fields and test ok once.
      ok = false;
      return 0;
    }
    std::uint64_t v = getLE(buf.data() + pos, bytes);
    pos += static_cast<std::size_t>(bytes);
    return v;
  }
  std::string takeString(std::size_t n) {
    if (!ok || buf.size() - pos < n) {
      ok = false;
      return {};
    }
    std::string s(reinterpret_cast<const char*>(buf.data() + pos), n);
    pos += n;
    return s;
  }
  std::size_t remaining() const { return buf.size() - pos; }
};

bool validKey(std::string_view key) {
  if (key.size() != kBundleKeySize) return false;
  for (char c : key) {
    // Printable ASCII, space included. Where char is signed, bytes from 0x80 up are negative and
    // fail the first comparison; where it is unsigned they fail the second.
    if (c < 0x20 || c > 0x7e) return false;
  }
  return true;
}

bool validName(std::string_view name) {
  // The length limit also keeps a name within the u16 length field of the index.
  if (name.empty() || name.size() > kMaxAssetNameSize) return false;
  for (char c : name) {
    if (c == '\0') return false;
  }
  return true;
}

// Owns one OpenSSL cipher context, so each early return frees it. Copying is deleted because two
// owners would free the same context. ctx is null when allocation fails, which users test before
// the first EVP call.
struct CipherCtx {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  ~CipherCtx() { EVP_CIPHER_CTX_free(ctx); }
  CipherCtx() = default;
  CipherCtx(const CipherCtx&) = delete;
  CipherCtx& operator=(const CipherCtx&) = delete;
};

std::optional<Bundle> fail(std::string& out, std::string why) {
  out = std::move(why);
  return std::nullopt;
}

// Logs a refusal of the bundle read from `source`; an empty source is left out (a
// reason that already names the file).
void report(std::string_view source, const std::string& why, std::string* error) {
  std::string text = "asset bundle refused: ";
  if (!source.empty()) {
    text += source;
    text += ": ";
  }
  text += why;
  logError(text);
  // The caller gets the bare reason, without the prefix and source that went to the log.
  if (error) *error = why;
}

}  // namespace

std::string assetNameKey(std::string_view name) {
  std::string s(name);
  for (char& c : s) {
    // Bytes of multi-byte UTF-8 characters are left alone, so names that differ in the case of a
    // non-ASCII letter stay distinct.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

bool BundleWriter::add(std::string_view name, AssetType type, std::vector<std::uint8_t> bytes) {
  std::string key = assetNameKey(name);
  if (!validName(key)) {
    logError("asset bundle: invalid asset name \"" + std::string(name.substr(0, 200)) + "\"");
    return false;
  }
  if (byName_.count(key)) {
    logError("asset bundle: duplicate asset name \"" + key + "\"");
    return false;
  }
  // The map takes its own copy of the key and the position the asset is about to get, so this has
  // to precede the move on the next line.
  byName_.emplace(key, assets_.size());
  assets_.push_back({std::move(key), type, std::move(bytes)});
  return true;
}

std::optional<std::vector<std::uint8_t>> BundleWriter::write(std::string_view key) const {
  if (!validKey(key)) {
    logError("asset bundle: the bundle key must be 16 ASCII characters");
    return std::nullopt;
  }
  // Plaintext: index, then payloads.
  std::uint64_t indexSize = 4;
  std::uint64_t payloadSize = 0;
  for (const Asset& a : assets_) {
    indexSize += kEntryFixedSize + a.name.size();
    payloadSize += a.bytes.size();
  }
  // Checked before the plaintext is allocated, against the same limit decode applies to a whole
  // file. It also bounds the asset count far below what the u32 count field can hold, since each
  // asset takes at least 21 bytes.
  if (indexSize + payloadSize + kHeaderSize + kTagSize > kMaxBundleSize) {
    logError("asset bundle: contents exceed the bundle size limit");
    return std::nullopt;
  }
  std::vector<std::uint8_t> plain;
  plain.reserve(static_cast<std::size_t>(indexSize + payloadSize));
  putU32(plain, static_cast<std::uint32_t>(assets_.size()));
  std::uint64_t offset = 0;
  for (const Asset& a : assets_) {
    putU16(plain, static_cast<std::uint16_t>(a.name.size()));
    plain.insert(plain.end(), a.name.begin(), a.name.end());
    putU16(plain, static_cast<std::uint16_t>(a.type));
    // Offsets are running totals of the sizes before: assets of 10 and 5 bytes get offsets 0 and
    // 10. An empty asset shares its offset with the next one.
    putU64(plain, offset);
    putU64(plain, a.bytes.size());
    offset += a.bytes.size();
  }
  // Must follow the same order as the index loop, or the offsets point at the wrong payloads.
  for (const Asset& a : assets_) plain.insert(plain.end(), a.bytes.begin(), a.bytes.end());

  std::vector<std::uint8_t> out(kHeaderSize + plain.size() + kTagSize);
  std::memcpy(out.data(), kMagic, 4);
  storeLE(out.data() + 4, kVersion, 2);
  storeLE(out.data() + 6, 0, 2);
  std::uint8_t* nonce = out.data() + 8;
  // A fresh nonce for each write, since GCM loses its protection when a nonce repeats under one
  // key. Writing the same assets twice therefore gives different files.
  if (RAND_bytes(nonce, kNonceSize) != 1) {
    logError("asset bundle: no random nonce available");
    return std::nullopt;
  }
  // The header has to be complete by here, because its bytes are authenticated below; changing one
  // afterwards would make decode fail.
  storeLE(out.data() + 8 + kNonceSize, plain.size(), 8);

  CipherCtx c;
  int len = 0;
  const auto* k = reinterpret_cast<const unsigned char*>(key.data());
  // The order matters: choose the cipher, set the nonce length, then give key and nonce. The
  // update with a null output feeds the header as additional data, which must come before any
  // plaintext.
  bool ok = c.ctx && EVP_EncryptInit_ex(c.ctx, EVP_aes_128_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
            EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, k, nonce) == 1 &&
            EVP_EncryptUpdate(c.ctx, nullptr, &len, out.data(), kHeaderSize) == 1;
  std::uint8_t* dst = out.data() + kHeaderSize;
  // EVP lengths are int: feed the plaintext in chunks.
  constexpr std::size_t kChunk = 1 << 24;
  // A 40 MiB plaintext goes through as 16, 16 and 8 MiB. GCM adds no padding, so each call must
  // produce as many bytes as it took.
  for (std::size_t pos = 0; ok && pos < plain.size(); pos += kChunk) {
    int n = static_cast<int>(std::min(kChunk, plain.size() - pos));
    ok = EVP_EncryptUpdate(c.ctx, dst + pos, &len, plain.data() + pos, n) == 1 && len == n;
  }
  // The tag exists once encryption is finalised, so it is fetched last, into the space reserved
  // after the body.
  ok = ok && EVP_EncryptFinal_ex(c.ctx, dst + plain.size(), &len) == 1 && len == 0 &&
       EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, dst + plain.size()) == 1;
  if (!ok) {
    logError("asset bundle: encryption failed");
    return std::nullopt;
  }
  return out;
}

bool BundleWriter::writeFile(const std::filesystem::path& path, std::string_view key) const {
  auto bytes = write(key);
  // write has logged the reason already, and the file at path has not been touched.
  if (!bytes) return false;
  std::string err;
  if (!writeFileAtomic(path.string(), *bytes, &err)) {
    logError("asset bundle: cannot write " + path.string() + ": " + err);
    return false;
  }
  return true;
}

std::optional<Bundle> Bundle::decode(std::span<const std::uint8_t> file, std::string_view key,
                                     std::string& why) {
  if (!validKey(key)) return fail(why, "the bundle key must be 16 ASCII characters");
  if (file.size() > kMaxBundleSize) return fail(why, "file exceeds the bundle size limit");
  // The span is cut to the file's real length, since asking first() for more bytes than it holds
  // is undefined.
  if (const char* problem =
          headerProblem(file.first(std::min(file.size(), kHeaderSize)), file.size()))
    return fail(why, problem);
  const std::uint8_t* nonce = file.data() + 8;
  const std::uint64_t bodySize = getLE(file.data() + 8 + kNonceSize, 8);

  // Held by shared_ptr so that copies of a Bundle share one plaintext and spans from data()
  // outlive any single copy.
  auto plain = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(bodySize));
  const std::uint8_t* body = file.data() + kHeaderSize;
  std::uint8_t tag[kTagSize];
  std::memcpy(tag, body + bodySize, kTagSize);

  CipherCtx c;
  int len = 0;
  const auto* k = reinterpret_cast<const unsigned char*>(key.data());
  // Mirrors the setup in write; the header must be fed as the same additional data or the tag will
  // not match.
  bool ok = c.ctx && EVP_DecryptInit_ex(c.ctx, EVP_aes_128_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
            EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, k, nonce) == 1 &&
            EVP_DecryptUpdate(c.ctx, nullptr, &len, file.data(), kHeaderSize) == 1;
  constexpr std::size_t kChunk = 1 << 24;
  for (std::size_t pos = 0; ok && pos < bodySize; pos += kChunk) {
    int n = static_cast<int>(std::min<std::uint64_t>(kChunk, bodySize - pos));
    ok = EVP_DecryptUpdate(c.ctx, plain->data() + pos, &len, body + pos, n) == 1 && len == n;
  }
  // The expected tag has to be set before the final call, which does the comparison. Until it
  // succeeds the plaintext is unverified, so nothing above looks at its contents.
  ok = ok && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, tag) == 1 &&
       EVP_DecryptFinal_ex(c.ctx, plain->data() + bodySize, &len) == 1;
  if (!ok) {
    // Wipes the unverified plaintext before its memory is released.
    OPENSSL_cleanse(plain->data(), plain->size());
    return fail(why, "authentication failed (wrong key or damaged file)");
  }

  // The index.
  Reader r{*plain};
  std::uint64_t count = r.take(4);
  // Bounds the count by the space left before it sizes the reserve below: with 100 bytes
  // remaining, more than 5 entries is refused.
  if (!r.ok || count > r.remaining() / kEntryFixedSize) return fail(why, "bad index: count");
  Bundle b;
  b.entries_.reserve(static_cast<std::size_t>(count));
  for (std::uint64_t i = 0; i < count; ++i) {
    Entry e;
    std::size_t nameLen = static_cast<std::size_t>(r.take(2));
    e.name = r.takeString(nameLen);
    std::uint64_t type = r.take(2);
    e.offset = r.take(8);
    e.size = r.take(8);
    // One test covers the five reads above, because Reader keeps its failure.
    if (!r.ok) return fail(why, "bad index: truncated entry");
    // Stored names must already be lower-case: find lower-cases its argument, so an entry with a
    // capital could never be found.
    if (!validName(e.name) || e.name != assetNameKey(e.name)) {
      return fail(why, "bad index: invalid asset name");
    }
    if (type > kMaxAssetType) return fail(why, "bad index: unknown asset type");
    e.type = static_cast<AssetType>(type);
    // The position recorded is the slot the push_back below fills; the name is copied here before
    // the entry is moved.
    if (!b.byName_.emplace(e.name, b.entries_.size()).second) {
      return fail(why, "bad index: duplicate asset name \"" + e.name + "\"");
    }
    b.entries_.push_back(std::move(e));
  }
  b.payloadStart_ = r.pos;
  const std::uint64_t payloadSize = plain->size() - r.pos;
  for (const Entry& e : b.entries_) {
    // Written as a subtraction because offset + size could wrap around. In a 100-byte payload,
    // offset 90 with size 10 passes and size 11 fails; an empty asset at offset 100 passes.
    if (e.offset > payloadSize || e.size > payloadSize - e.offset) {
      return fail(why, "bad index: asset \"" + e.name + "\" lies outside the payload");
    }
  }
  b.plain_ = std::move(plain);
  return b;
}

std::optional<Bundle> Bundle::open(std::span<const std::uint8_t> file, std::string_view key,
                                   std::string* error) {
  std::string why;
  auto b = decode(file, key, why);
  if (!b) report("bytes", why, error);
  return b;
}

std::optional<Bundle> Bundle::openFile(const std::filesystem::path& path, std::string_view key,
                                       std::string* error) {
  std::string why;
  std::optional<Bundle> b;
  // The header is checked before the body is read: a large file that is no bundle, or
  // whose size does not match its header, costs no memory.
  const FileHeaderCheck header{
      kHeaderSize, [](std::span<const std::uint8_t> head, std::uint64_t fileSize, std::string& w) {
        const char* problem = headerProblem(head, fileSize);
        if (problem) w = problem;
        return problem == nullptr;
      }};
  auto bytes = readFile(path.string(), static_cast<std::size_t>(kMaxBundleSize), &why, header);
  if (!bytes) {
    // The file reader's reasons (the header's too) name the file already.
    report({}, why, error);
    return b;
  }
  // decode repeats the header check on the bytes actually read.
  b = decode(*bytes, key, why);
  if (!b) report(path.string(), why, error);
  return b;
}

std::vector<std::string> Bundle::names() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const Entry& e : entries_) out.push_back(e.name);
  return out;
}

const Bundle::Entry* Bundle::find(std::string_view name) const {
  auto it = byName_.find(assetNameKey(name));
  // The pointer refers into this bundle's own entry list, so unlike a span from data() it does not
  // survive through a copy.
  return it == byName_.end() ? nullptr : &entries_[it->second];
}

std::optional<std::span<const std::uint8_t>> Bundle::data(std::string_view name) const {
  const Entry* e = find(name);
  // plain_ is null in a bundle that was default-constructed or moved from.
  if (!e || !plain_) return std::nullopt;
  // No range check is needed here, as decode refused any entry reaching outside the payload.
  return std::span<const std::uint8_t>(plain_->data() + payloadStart_ + e->offset,
                                       static_cast<std::size_t>(e->size));
}

std::optional<std::vector<std::uint8_t>> Bundle::bytes(std::string_view name) const {
  auto d = data(name);
  if (!d) return std::nullopt;
  return std::vector<std::uint8_t>(d->begin(), d->end());
}

}  // namespace engine
