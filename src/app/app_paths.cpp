/*
 * Builds the program's folder and working-file paths from three start-up folders. The program and
 * resource folders get a trailing '/', the documents folder loses its trailing ones, and fixed
 * file names are appended to the program or documents folder. An empty resource folder falls back
 * to the program folder.
 */
#include "app/app_paths.h"

namespace tovenka {

AppPaths MakeAppPaths(const std::string& programFolder, const std::string& documentsFolder,
                      const std::string& resourceFolder) {
    const auto folder = [](std::string f) {
        if (f.empty() || f.back() != '/') f += '/';
        return f;
    };
    AppPaths p;
    p.programFolder = folder(programFolder);
    p.resourceFolder = resourceFolder.empty() ? p.programFolder : folder(resourceFolder);
    p.documentsFolder = documentsFolder;
    while (p.documentsFolder.size() > 1 && p.documentsFolder.back() == '/') p.documentsFolder.pop_back();
    p.documentsFolderPath = p.documentsFolder + "/";
    p.listMapPagePath = p.programFolder + "listmap.html";
    p.miniMapPagePath = p.documentsFolderPath + "mypos_s.html";
    p.pickerPagePath = p.documentsFolderPath + "k.html";
    p.elevationReplyPath = p.documentsFolderPath + "json.txt";
    return p;
}

}  // namespace tovenka
