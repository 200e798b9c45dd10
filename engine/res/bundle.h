#pragma once
// Asset bundles: one file holding named assets, encrypted and authenticated with
// AES-128-GCM under the 16-character bundle key.
//
// File layout (integers little-endian):
//   header (28 bytes, authenticated as additional data):
//     magic "CMAB" | version u16 (1) | flags u16 (0) | nonce 12 bytes | body size u64
//   body (body size bytes): the encrypted plaintext
//   tag (16 bytes): the GCM tag
// Plaintext:
//   count u32, then per asset: name length u16 | name (lower-case UTF-8) | type u16 |
//   offset u64 | size u64; then the payload area. Offsets count from the start of the
//   payload area.
// A bundle that fails any check (size, magic, version, tag, index, ranges, duplicate
// names) is refused whole.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AssetType : std::uint16_t {
  Binary = 0,
  Text = 1,
  Image = 2,        // a PNG file
  SpriteAtlas = 3,  // see atlas.h
  Audio = 4,
};

// Lower-cases ASCII letters; asset names are compared in this form.
std::string assetNameKey(std::string_view name);

inline constexpr std::size_t kBundleKeySize = 16;
inline constexpr std::uint64_t kMaxBundleSize = 1ull << 30;  // 1 GiB
inline constexpr std::size_t kMaxAssetNameSize = 1024;

class BundleWriter {
 public:
  // Adds an asset under its lower-cased name. False (logged) for an empty or too long
  // name or one already added.
  bool add(std::string_view name, AssetType type, std::vector<std::uint8_t> bytes);
  std::size_t size() const { return assets_.size(); }

  // The encrypted bundle, or nothing (logged) for a key that is not 16 ASCII
  // characters or contents over the size limit.
  std::optional<std::vector<std::uint8_t>> write(std::string_view key) const;
  // Writes the bundle to a temporary file beside `path` and renames it over `path`.
  bool writeFile(const std::filesystem::path& path, std::string_view key) const;

 private:
  struct Asset {
    std::string name;
    AssetType type;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Asset> assets_;
  std::map<std::string, std::size_t, std::less<>> byName_;
};

class Bundle {
 public:
  struct Entry {
    std::string name;
    AssetType type = AssetType::Binary;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
  };

  // Decrypts and checks a whole bundle. Nothing on any failure; the reason goes to the
  // log and, when asked, to *error.
  static std::optional<Bundle> open(std::span<const std::uint8_t> file, std::string_view key,
                                    std::string* error = nullptr);
  static std::optional<Bundle> openFile(const std::filesystem::path& path, std::string_view key,
                                        std::string* error = nullptr);

  // Asset names in index order.
  std::vector<std::string> names() const;
  // Lookups lower-case the name first.
  const Entry* find(std::string_view name) const;
  bool contains(std::string_view name) const { return find(name) != nullptr; }
  // The asset's bytes; valid as long as this bundle (or a copy of it) lives.
  std::optional<std::span<const std::uint8_t>> data(std::string_view name) const;
  std::optional<std::vector<std::uint8_t>> bytes(std::string_view name) const;

 private:
  static std::optional<Bundle> decode(std::span<const std::uint8_t> file, std::string_view key,
                                      std::string& why);

  std::shared_ptr<const std::vector<std::uint8_t>> plain_;
  std::size_t payloadStart_ = 0;
  std::vector<Entry> entries_;
  std::map<std::string, std::size_t, std::less<>> byName_;
};

}  // namespace engine
