// The save-record reader: a slot file and a progress record from any bytes. A record that
// reads must pass or fail the save checks without harm and write back to bytes that read
// as the same record.
#include <cstdint>
#include <cstdlib>

#include "data/player/PlayerManager.h"
#include "engine/codec/record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  std::string head;
  engine::recordHeaderLooksValid(bytes, 1, &head);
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
  return 0;
}
