/*
 * Checks that MakeAppPaths places each working file in the program or documents folder, and that a
 * third folder replaces the resource folder.
 */
#include "app/app_paths.h"

#include <gtest/gtest.h>

namespace tovenka {
namespace {

TEST(MakeAppPaths, WorkingFilesInTheirFolders) {
    // With or without trailing slashes, the paths come out the same: the program folder gains one,
    // the documents folder drops it, and its path form keeps one.
    for (const auto& [program, documents] : {std::pair{"/opt/tovenka", "/home/u/Documents"},
                                             std::pair{"/opt/tovenka/", "/home/u/Documents/"}}) {
        const AppPaths p = MakeAppPaths(program, documents);
        EXPECT_EQ(p.programFolder, "/opt/tovenka/");
        EXPECT_EQ(p.documentsFolder, "/home/u/Documents");
        EXPECT_EQ(p.documentsFolderPath, "/home/u/Documents/");
        EXPECT_EQ(p.listMapPagePath, "/opt/tovenka/listmap.html");
        EXPECT_EQ(p.miniMapPagePath, "/home/u/Documents/mypos_s.html");
        EXPECT_EQ(p.pickerPagePath, "/home/u/Documents/k.html");
        EXPECT_EQ(p.elevationReplyPath, "/home/u/Documents/json.txt");
        EXPECT_EQ(p.resourceFolder, "/opt/tovenka/");
    }
    // Given a third folder, resources come from it, with a slash added.
    EXPECT_EQ(MakeAppPaths("/home/u/.local/share/Tovenka", "/d", "/usr/lib/tovenka").resourceFolder, "/usr/lib/tovenka/");
}

}  // namespace
}  // namespace tovenka
