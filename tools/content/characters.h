#pragma once
// The character templates "Json/<name>" of the five characters: the starting outfit of a
// new creation, drawn from the part table.
//
// Each outfit is complete (every slot that may not be emptied is worn, the figure has
// hair, a face, clothes and a background) and uses only free entries: lock value 0 and
// in no ad bundle. Hair shares one tint per character, the clothes and the background
// another; one accessory sits at an offset with a small tilt and one is mirrored, so a
// new creation already shows those paths of the editor.
#include <filesystem>

#include "data/tables/PartTypes.h"
#include "engine/codec/json.h"

namespace content {

// The template text of a character (1 to 5) as a JSON object with the keys
// jsonmodelDataList, modelDataTypeList, smallStr and bigStr.
engine::Json characterTemplate(CharcterType character);

// Writes RES/Json/<name>.json for the five characters; false (logged) on failure.
bool writeCharacterTemplates(const std::filesystem::path& resources);

}  // namespace content
