/*
 * Tests the text output routine across its sinks, chosen by a numeric mode: 1 writes to standard
 * output, 2 to standard error, 3 to an FLTK browser window and 4 to a file opened with
 * zj_openPutStrFile. The tests read the shared globals putStrFile and windowCount directly.
 * zj_shutdownPutStrOutput drops both the window and the file, so each test calls it first and
 * last.
 */
#include "core/zj_PutStr.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <FL/Fl_Multi_Browser.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>  // after gtest: the X headers' macros clash with gtest's names

#include "tests/core/WindowTestSupport.h"

namespace {

// Every test starts with no window and no file open. TearDown puts the mode back to 3, the start
// mode the first test expects, so a mode set by one test never reaches the next.
class ZjPutStr : public ::testing::Test {
protected:
    void SetUp() override { zj_shutdownPutStrOutput(); }
    void TearDown() override {
        zj_shutdownPutStrOutput();
        zj_setPutStrMode(3);
    }
    // Deletes any file left at this path by an earlier run, so readFile later returns only what
    // the current test wrote.
    std::string tempPath(const char* name) {
        std::string p = std::string(ZJ_BINARY_DIR) + "/zj_PutStr_test_" + name;
        std::remove(p.c_str());
        return p;
    }
};

TEST_F(ZjPutStr, StartsInWindowModeWithNothingOpen) {
    EXPECT_EQ(zj_getPutStrMode(), 3);
    EXPECT_EQ(putStrFile, nullptr);
    EXPECT_EQ(windowCount, 0);
    EXPECT_EQ(zj_getPutStrWindow(), nullptr);
}

TEST_F(ZjPutStr, StreamModesWriteTextAndLineFeed) {
    zj_setPutStrMode(1);
    testing::internal::CaptureStdout();
    zj_putStr("to out");
    zj_putStrFormat("n=%d", 5);
    // Each zj_putStr and zj_putStrFormat call ends its text with one line feed, so two calls give
    // two lines.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "to out\nn=5\n");

    zj_setPutStrMode(2);
    testing::internal::CaptureStderr();
    zj_putStr("to err");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "to err\n");

    zj_setPutStrMode(7);  // no such sink: nothing anywhere
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    zj_putStr("nowhere");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(zj_getPutStrWindow(), nullptr);
}

// The 70000-character argument comes out as its first 65535 characters followed by the usual line
// feed.
TEST_F(ZjPutStr, FormatIsCutTo65535Characters) {
    zj_setPutStrMode(1);
    const std::string longText(70000, 'y');
    testing::internal::CaptureStdout();
    zj_putStrFormat("%s", longText.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), longText.substr(0, 65535) + "\n");
}

TEST_F(ZjPutStr, FileModeSurvivesShutdownAndReopen) {
    const std::string first = tempPath("first.txt");
    const std::string second = tempPath("second.txt");
    zj_setPutStrMode(4);
    zj_putStr("no file yet");  // nothing, and no crash

    ASSERT_TRUE(zj_openPutStrFile(first));
    EXPECT_EQ(zj_getPutStrMode(), 4);
    zj_putStr("line 1");
    zj_putStrFormat("line %d", 2);

    // The last window going away closes and forgets the file.
    zj_shutdownPutStrOutput();
    EXPECT_EQ(putStrFile, nullptr);
    zj_putStr("dropped");
    EXPECT_EQ(readFile(first), "line 1\nline 2\n");

    // A new file opens without the old handle being closed twice.
    ASSERT_TRUE(zj_openPutStrFile(second));
    zj_putStr("into second");
    // A failed open returns false and leaves putStrFile null, so later output in mode 4 is dropped
    // rather than going to the earlier file.
    EXPECT_FALSE(zj_openPutStrFile(std::string(ZJ_BINARY_DIR) + "/no/such/dir/f.txt"));
    EXPECT_EQ(putStrFile, nullptr);
    zj_putStr("dropped too");
    EXPECT_EQ(readFile(second), "into second\n");
    std::remove(first.c_str());
    std::remove(second.c_str());
}

// FLTK browser lines are numbered from 1, so the loop runs from 1 through size() inclusive.
std::vector<std::string> browserLines(Fl_Multi_Browser* b) {
    std::vector<std::string> lines;
    for (int i = 1; i <= b->size(); ++i) lines.push_back(b->text(i));
    return lines;
}

TEST_F(ZjPutStr, WindowModeAddsLinesAndShutsDownWithLastWindow) {
    // Window mode needs an X display; without one the test is skipped, not failed.
    if (!haveDisplay()) GTEST_SKIP() << "no X display";
    zj_setPutStrMode(3);
    zj_putStr("a\n\nb");
    ASSERT_NE(zj_getPutStrWindow(), nullptr);
    EXPECT_STREQ(zj_getPutStrWindow()->label(), "ZJ PutStr Window");
    Fl_Multi_Browser* b = zj_getPutStrBrowser();
    ASSERT_NE(b, nullptr);
    // Each embedded newline starts a new browser line, and the empty line between the two newlines
    // is kept. Every line gets "\t\t\t " appended.
    EXPECT_EQ(browserLines(b), (std::vector<std::string>{"a\t\t\t ", "\t\t\t ", "b\t\t\t "}));
    zj_putStrFormat("%s\n", "c");
    // A trailing newline in the text adds no empty line: "c\n" raises the count from 3 to 4, not
    // 5.
    EXPECT_EQ(b->size(), 4);

    zj_clearPutStrWindow();
    EXPECT_EQ(b->size(), 0);
    zj_putStrWindow("d");  // direct call works in any mode
    EXPECT_EQ(browserLines(b), (std::vector<std::string>{"d\t\t\t "}));

    zj_shutdownPutStrOutput();
    EXPECT_EQ(zj_getPutStrWindow(), nullptr);
    EXPECT_EQ(zj_getPutStrBrowser(), nullptr);
    zj_clearPutStrWindow();  // nothing to clear, no crash

    // Output after a shutdown builds a new window whose browser holds only the new line.
    zj_putStr("fresh");
    ASSERT_NE(zj_getPutStrBrowser(), nullptr);
    EXPECT_EQ(browserLines(zj_getPutStrBrowser()), (std::vector<std::string>{"fresh\t\t\t "}));
}

}  // namespace
