#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

// A temporary folder per test, removed with everything in it when the test ends.
class zj_TestFolder {
public:
    zj_TestFolder()
    {
        char pattern[] = "/tmp/zj_format_XXXXXX";
        const char* made = ::mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        dir = made ? made : "/tmp";
    }
    ~zj_TestFolder()
    {
        std::error_code ec;
        if (dir != "/tmp") std::filesystem::remove_all(dir, ec);
    }
    zj_TestFolder(const zj_TestFolder&) = delete;
    zj_TestFolder& operator=(const zj_TestFolder&) = delete;

    std::string path(const std::string& file) const { return dir + "/" + file; }

    // Writes `text` byte for byte and returns the file's path.
    std::string write(const std::string& file, const std::string& text) const
    {
        std::ofstream out(path(file), std::ios::binary);
        out << text;
        return path(file);
    }

    static std::string read(const std::string& fullPath)
    {
        std::ifstream in(fullPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string dir;
};
