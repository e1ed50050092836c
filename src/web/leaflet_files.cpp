#include "web/leaflet_files.h"

#include <cstdio>

namespace tovenka {

std::string LeafletFolderPath(std::string_view programFolder) {
    std::string folder(programFolder);
    // An empty program folder gives "/leaflet/".
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder + "leaflet/";
}

std::string FileFolderAddress(std::string_view folderPath) {
    std::string address = "file://";
    for (const char c : folderPath) {
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            address += c;
        } else {
            char buffer[4];
            // Each other byte becomes %XX in upper-case hex: a space gives %20.
            std::snprintf(buffer, sizeof buffer, "%%%02X", static_cast<unsigned>(u));
            address += buffer;
        }
    }
    if (address.back() != '/') address += '/';
    return address;
}

}  // namespace tovenka
