// The save-record reader: a slot file and a progress record from any bytes. A record that
// reads must pass or fail the save checks without harm and write back to bytes that read
// as the same record. Inputs are read as they are (the digest of a version-2 file must
// refuse almost all of them) and once more with the digest made to match, so that the
// reader behind the digest sees the same variety.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "data/player/PlayerManager.h"
#include "engine/codec/record.h"

namespace {

void ReadAsSaveFiles(std::span<const std::uint8_t> bytes) {
  std::string head;
  engine::recordHeaderLooksValid(bytes, engine::kRecordVersion, &head);
  (void)engine::recordFileDamaged(bytes);
  if (auto save = engine::decodeRecordFile<PlayerManager::Save>(bytes)) {
    (void)PlayerManager::CheckSave(*save);
    (void)PlayerManager::IsValidPathName(save->pathName);
    auto again = engine::encodeRecordFile(*save);
    if (!again) std::abort();  // every string that read is valid UTF-8
    auto back = engine::decodeRecordFile<PlayerManager::Save>(*again);
    if (!back || back->modelDataList.size() != save->modelDataList.size()) std::abort();
  }
  if (auto data = engine::decodeRecordFile<PlayerManager::PlayerData>(bytes)) {
    if (data->curSave) (void)PlayerManager::CheckSave(*data->curSave);
    if (!engine::encodeRecordFile(*data)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  ReadAsSaveFiles(bytes);
  // A file that claims a version with a digest, its trailer rewritten to match.
  if (size >= engine::kRecordHeaderSize + engine::kRecordDigestSize &&
      data[engine::kRecordMagic.size()] >= engine::kRecordDigestVersion) {
    std::vector<std::uint8_t> sealed(bytes.begin(), bytes.end());
    const std::size_t body = size - engine::kRecordDigestSize;
    const std::uint64_t digest = engine::recordDigest(bytes.first(body));
    for (std::size_t i = 0; i < engine::kRecordDigestSize; ++i)
      sealed[body + i] = static_cast<std::uint8_t>(digest >> (8 * i));
    if (engine::recordFileDamaged(sealed)) std::abort();  // a matching digest is not damage
    ReadAsSaveFiles(sealed);
  }
  return 0;
}
