#pragma once
// Where the program keeps its files: the private data folder (saves, the progress
// record, downloaded bundles) and the pictures folder of the gallery.
#include <string>

namespace engine::platform {

// $XDG_DATA_HOME/<application name>, else ~/.local/share/<application name>
// (core/application.h), unless set. Created on first use. No trailing slash.
const std::string& dataFolder();
void setDataFolder(const std::string& path);

// $XDG_PICTURES_DIR, else ~/Pictures, unless set; the gallery keeps one folder per
// album under it.
const std::string& picturesFolder();
void setPicturesFolder(const std::string& path);

}  // namespace engine::platform
