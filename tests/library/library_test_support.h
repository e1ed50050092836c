/*
 * Gives each test its own empty scratch folder under the test temp directory, named after its
 * suite and test, plus helpers that build a library from text lines, list a library's line texts,
 * and read or write a file's bytes unchanged.
 */
#pragma once
// A scratch folder per test and small file helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "library/viewpoint_library.h"

namespace tovenka::testing {

class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::path(::testing::TempDir()) /
                  (std::string("tovenka_library_") + info->test_suite_name() + "_" + info->name());
        // Clears anything left by an earlier run of the same test, so every test starts on an
        // empty folder.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ec;
        // Owner permissions come back first, so a test that locked the folder can still have it
        // removed; errors are swallowed so teardown never fails a test.
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(folder_, ec);
    }
    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
    std::filesystem::path folder_;
};

// A library of lines the program built (encoded afresh when saved).
inline ViewpointLibrary LibraryOf(std::initializer_list<std::string> lines) {
    ViewpointLibrary library;
    for (const std::string& line : lines) library.libraryLines.push_back(LibraryLine::Built(line));
    return library;
}

inline std::vector<std::string> Texts(const ViewpointLibrary& library) {
    std::vector<std::string> texts;
    for (const LibraryLine& line : library.libraryLines) texts.push_back(line.text);
    return texts;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are on disk when this
    // returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace tovenka::testing
