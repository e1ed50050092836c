#pragma once
// The folders and working-file paths fixed at start-up.
#include <string>

namespace tovenka {

// A file of this name beside the program marks an installed program (cmake --install, the
// Debian package): it keeps the library, the export and the working pages in each user's data
// folder, never in its own folder, even when that folder is writable (as root).
inline constexpr const char* installedMarkerName = "installed";

struct AppPaths {
    std::string programFolder;        // the library, the export and the points map, with a trailing separator
    std::string resourceFolder;       // the help page and Leaflet: the executable's folder, trailing separator
    std::string documentsFolder;      // the user's documents folder, no trailing separator
    std::string documentsFolderPath;  // documentsFolder + separator
    std::string listMapPagePath;      // registered-points map, beside the program
    std::string miniMapPagePath;      // mini-map page, in the documents folder
    std::string pickerPagePath;       // picker page, in the documents folder
    std::string elevationReplyPath;   // elevation service reply, in the documents folder
};

// Builds every path from the folders. A missing trailing '/' on programFolder and resourceFolder
// is added; a trailing '/' on documentsFolder is dropped. An empty resourceFolder is the
// program folder.
AppPaths MakeAppPaths(const std::string& programFolder, const std::string& documentsFolder,
                      const std::string& resourceFolder = {});

}  // namespace tovenka
