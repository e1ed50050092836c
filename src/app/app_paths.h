#pragma once
// The folders and working-file paths fixed at start-up.
#include <string>

namespace tovenka {

struct AppPaths {
    std::string programFolder;        // folder of the executable, with a trailing separator
    std::string documentsFolder;      // the user's documents folder, no trailing separator
    std::string documentsFolderPath;  // documentsFolder + separator
    std::string listMapPagePath;      // registered-points map, beside the program
    std::string miniMapPagePath;      // mini-map page, in the documents folder
    std::string pickerPagePath;       // picker page, in the documents folder
    std::string elevationReplyPath;   // elevation service reply, in the documents folder
};

// Builds every path from the two folders. A missing trailing '/' on programFolder is added;
// a trailing '/' on documentsFolder is dropped.
AppPaths MakeAppPaths(const std::string& programFolder, const std::string& documentsFolder);

}  // namespace tovenka
