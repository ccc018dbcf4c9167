#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace zjtest {

// A fresh temporary folder, removed with everything in it when the object goes. Tests that
// write files make one per test, so runs in parallel never share a file.
class TestFolder {
public:
    TestFolder() {
        char pattern[] = "/tmp/zj_test_XXXXXX";
        const char* made = ::mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        dir = made ? made : "/tmp";
    }
    ~TestFolder() {
        std::error_code ec;
        if (dir != "/tmp") std::filesystem::remove_all(dir, ec);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::string& root() const { return dir; }
    std::string path(const std::string& file) const { return dir + "/" + file; }

    // Writes `text` byte for byte and returns the file's path.
    std::string write(const std::string& file, const std::string& text) const {
        std::ofstream out(path(file), std::ios::binary);
        out << text;
        return path(file);
    }

    static std::string read(const std::string& fullPath) {
        std::ifstream in(fullPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string dir;
};

}  // namespace zjtest
