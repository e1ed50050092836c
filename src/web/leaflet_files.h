#pragma once
// Where the pages find Leaflet 0.7.3: the copy the build puts beside the program, in the folder
// "leaflet/" (leaflet.js, leaflet.css, images/).
#include <string>
#include <string_view>

namespace tovenka {

// "<program folder>leaflet/"; a missing separator after the program folder is added.
std::string LeafletFolderPath(std::string_view programFolder);

// The file:// address of a local folder, percent-encoded, ending in '/': what the pages take
// as their Leaflet base address.
std::string FileFolderAddress(std::string_view folderPath);

}  // namespace tovenka
