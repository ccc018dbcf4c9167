/*
 * Tests the global error log through its free functions and the errorLog object. The mode chooses
 * whether a record is written at once, queued until zj_putNextError takes it oldest first, or
 * dropped, and where it goes: standard output, standard error, a file, an alert hook or an FLTK
 * browser window. A record is either a header line "Class::method -- ErrorCode n" followed by its
 * message, or the message alone. The fixture drains the queue around each test and leaves the log
 * discarding, so no test sees another's records.
 */
#include "core/zj_ErrorLog.h"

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

// A static object that reports while statics are built and torn down: the log must already
// exist in its constructor and still exist in its destructor (the sanitizer build checks it).
struct ReportsFromStaticLifetime {
    // Constructed before main and destroyed after it, so these calls reach the log outside main's
    // lifetime.
    ReportsFromStaticLifetime() { zj_reportError("Static", "ctor", 1, "before main"); }
    ~ReportsFromStaticLifetime() {
        zj_reportError("Static", "dtor", 1, "after main");
        zj_printf("%d", 7);
    }
} reportsFromStaticLifetime;

// Filled by recordAlert once it is installed as the alert hook, so the alert test can compare the
// texts shown.
std::vector<std::string> alerts;
void recordAlert(const char* text) { alerts.push_back(text); }

// Leaves the global log empty and discarding around each test.
class ZjErrorLog : public ::testing::Test {
protected:
    void SetUp() override { drain(); }
    void TearDown() override {
        drain();
        zj_ErrorWindow::setAlertHook(nullptr);
    }
    // Draining in discard mode would leave records behind, because putNext refuses there; the
    // silent mode 99 empties the queue first.
    static void drain() {
        errorLog.setMode(99);  // a mode that writes nothing but still consumes
        while (errorLog.putNext()) {}
        errorLog.setMode(ZJ_ERR_DISCARD);
    }
};

TEST_F(ZjErrorLog, StartsDiscardingAndStoresNothing) {
    EXPECT_EQ(zj_getErrorMode(), ZJ_ERR_DISCARD);
    // Discard mode neither writes nor queues, so the log stays empty and putNextError has nothing
    // to give.
    zj_reportError("zj_Vector", "normalize", 1, "Zero Vector Error.");
    zj_reportError("zj_Vector", "normalize", 2);
    zj_putMessage("dump");
    zj_printf("%s", "dump");
    EXPECT_TRUE(errorLog.isEmpty());
    EXPECT_FALSE(zj_putNextError());
}

TEST_F(ZjErrorLog, RecordTextHasHeaderLineThenMessage) {
    struct Case {
        const char* name;
        int form;
        const char* expected;
    };
    const Case kCases[] = {
        {"header and message", 0, "zj_Model::setScale -- ErrorCode 3\nZero Scale Error.\n"},
        {"header without message adds an empty line", 1, "zj_Model::setScale -- ErrorCode 2\n\n"},
        {"message alone", 2, "Vector = (1, 2, 3)\n"},
        {"negative code", 3, "A::b -- ErrorCode -4\nm\n"},
    };
    zj_setErrorMode(ZJ_ERR_STDOUT);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStdout();
        switch (c.form) {
        case 0: zj_reportError("zj_Model", "setScale", 3, "Zero Scale Error."); break;
        case 1: zj_reportError("zj_Model", "setScale", 2); break;
        case 2: zj_printf("Vector = (%g, %g, %g)", 1.0, 2.0, 3.0); break;
        case 3: zj_reportError("A", "b", -4, "m"); break;
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.expected);
        // Non-queue modes write at once, so nothing is left in the queue.
        EXPECT_TRUE(errorLog.isEmpty());  // written at once
    }
}

TEST_F(ZjErrorLog, QueueModeWritesOldestFirst) {
    zj_setErrorMode(ZJ_ERR_STDERR_QUEUE);
    zj_reportError("C", "one", 1, "first");
    zj_reportError("C", "two", 2, "second");
    zj_putMessage("third");
    // The message-only record counts as a queued record like the two header reports.
    EXPECT_EQ(errorLog.getQueuedCount(), 3u);

    testing::internal::CaptureStderr();
    EXPECT_TRUE(zj_putNextError());
    EXPECT_TRUE(zj_putNextError());
    EXPECT_TRUE(zj_putNextError());
    EXPECT_FALSE(zj_putNextError());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "C::one -- ErrorCode 1\nfirst\nC::two -- ErrorCode 2\nsecond\nthird\n");
}

TEST_F(ZjErrorLog, DiscardModeRefusesToWriteQueuedRecords) {
    zj_setErrorMode(ZJ_ERR_STDOUT_QUEUE);
    zj_reportError("C", "m", 1, "kept");
    zj_setErrorMode(ZJ_ERR_DISCARD);
    // In discard mode putNextError returns false and keeps the record; after switching back to a
    // queue mode it is written.
    EXPECT_FALSE(zj_putNextError());
    EXPECT_FALSE(errorLog.isEmpty());
    zj_setErrorMode(ZJ_ERR_STDOUT_QUEUE);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(zj_putNextError());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "C::m -- ErrorCode 1\nkept\n");
}

TEST_F(ZjErrorLog, UnknownModeQueuesAndConsumesSilently) {
    // 10 is not a known mode: records are queued, then putNextError returns true for each while
    // writing nothing to either stream.
    zj_setErrorMode(10);
    zj_reportError("C", "m", 1, "x");
    zj_reportError("C", "m", 1, "y");
    EXPECT_EQ(errorLog.getQueuedCount(), 2u);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(zj_putNextError());
    EXPECT_TRUE(zj_putNextError());
    EXPECT_FALSE(zj_putNextError());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(ZjErrorLog, FileModeAppendsAndWritesNothingWithoutFile) {
    // Without a file the record is still taken off the queue.
    zj_setErrorMode(ZJ_ERR_FILE - 1);  // queue first, so putNext's result is visible
    zj_reportError("C", "m", 1, "lost");
    zj_setErrorMode(ZJ_ERR_FILE);
    // With no file open, putNextError still returns true and removes the record, and it is written
    // nowhere.
    EXPECT_TRUE(zj_putNextError());
    EXPECT_TRUE(errorLog.isEmpty());

    const std::string path = std::string(ZJ_BINARY_DIR) + "/zj_ErrorLog_test_file.log";
    std::remove(path.c_str());
    ASSERT_TRUE(zj_setErrorFile(path));
    EXPECT_EQ(zj_getErrorMode(), ZJ_ERR_FILE);  // opening leaves the mode alone
    zj_reportError("C", "m", 4, "to file");
    // Reopening closes the first handle, which flushes it; the new one appends.
    ASSERT_TRUE(zj_setErrorFile(path));
    zj_putMessage("second");
    // A failed open returns false, and after it the next message reaches neither the earlier file
    // nor the queue.
    EXPECT_FALSE(zj_setErrorFile(std::string(ZJ_BINARY_DIR) + "/no/such/dir/x.log"));
    zj_putMessage("not written");
    EXPECT_TRUE(errorLog.isEmpty());
    // The file holds both handles' records in order, each with its trailing line feed.
    EXPECT_EQ(readFile(path), "C::m -- ErrorCode 4\nto file\nsecond\n");
    std::remove(path.c_str());
}

TEST_F(ZjErrorLog, AlertShowsTextLiterally) {
    zj_ErrorWindow::setAlertHook(recordAlert);
    alerts.clear();
    zj_setErrorMode(ZJ_ERR_ALERT);
    // The "%d" comes back unchanged, which shows the text is passed on as it is, not used as a
    // format.
    zj_putMessage("100%d done");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "100%d done");

    zj_setErrorMode(ZJ_ERR_ALERT_QUEUE);
    zj_reportError("C", "m", 2, "queued");
    // In the queue form nothing is shown until putNextError, and the alert text has no trailing
    // line feed.
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(zj_putNextError());
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1], "C::m -- ErrorCode 2\nqueued");
}

TEST_F(ZjErrorLog, FormattingIsCutTo1023Characters) {
    const std::string longText(3000, 'x');
    // 3000 characters in, 1023 out: formatting stops there without reporting.
    EXPECT_EQ(zj_formatString("%s", longText.c_str()), longText.substr(0, 1023));
    EXPECT_EQ(zj_formatString("m%u", 12u), "m12");
    EXPECT_TRUE(errorLog.isEmpty());  // formatString never logs

    zj_setErrorMode(ZJ_ERR_STDOUT);
    testing::internal::CaptureStdout();
    zj_printf("%s", longText.c_str());
    // zj_printf is cut the same way, then the log adds its line feed.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), longText.substr(0, 1023) + "\n");
}

TEST(ZjErrorRecord, SetFormsChooseTheHeader) {
    zj_ErrorRecord r;
    // A default record has code -1, empty class and method names and the header flag set, so its
    // text is a bare header with an empty message.
    EXPECT_EQ(r.getCode(), -1);
    EXPECT_TRUE(r.getHeaderFlag());
    EXPECT_EQ(r.getText(), ":: -- ErrorCode -1\n");

    r.set("Cls", "meth", 3);
    EXPECT_TRUE(r.getHeaderFlag());
    EXPECT_EQ(r.getMessage(), "");
    // The message-only form clears the header flag but leaves class, method and code as they were.
    r.set("only text");  // keeps class, method and code
    EXPECT_FALSE(r.getHeaderFlag());
    EXPECT_EQ(r.getClassName(), "Cls");
    EXPECT_EQ(r.getCode(), 3);
    EXPECT_EQ(r.getText(), "only text");
    r.set("A", "b", 1, "c");
    EXPECT_TRUE(r.getHeaderFlag());
    // getText has no trailing line feed; the log adds one only when it writes to a stream.
    EXPECT_EQ(r.getText(), "A::b -- ErrorCode 1\nc");
}

TEST(ZjErrorLogInstance, DestructionDropsQueuedRecordsUnwritten) {
    testing::internal::CaptureStderr();
    {
        zj_ErrorLog log;
        log.setMode(ZJ_ERR_STDERR_QUEUE);
        // Both records are still queued when the log is destroyed, and the empty capture shows
        // they were dropped, not written.
        log.addError("C", "m", 1, "never written");
        log.addError("text");
        EXPECT_EQ(log.getQueuedCount(), 2u);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

std::vector<std::string> browserLines(Fl_Multi_Browser* b) {
    std::vector<std::string> lines;
    // Browser lines are numbered from 1, so the loop runs from 1 to size inclusive.
    for (int i = 1; i <= b->size(); ++i) lines.push_back(b->text(i));
    return lines;
}

TEST_F(ZjErrorLog, WindowModeAddsOneBrowserLinePerLine) {
    // Every window call needs a display, so without one the test is skipped, not failed.
    if (!haveDisplay()) GTEST_SKIP() << "no X display";
    // The window is shared by all zj_ErrorWindow objects, so it is destroyed first to make this
    // test build a fresh one.
    zj_ErrorWindow::destroyWindow();
    zj_ErrorWindow w;
    w.putText("a\n\nb");
    ASSERT_NE(zj_ErrorWindow::getWindow(), nullptr);
    EXPECT_STREQ(zj_ErrorWindow::getWindow()->label(), "ZJ Error Window");
    EXPECT_EQ(zj_ErrorWindow::getWindow()->w(), 320);
    EXPECT_EQ(zj_ErrorWindow::getWindow()->h(), 520);
    Fl_Multi_Browser* b = zj_ErrorWindow::getBrowser();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x(), 10);
    EXPECT_EQ(b->w(), 300);
    // Each line is stored with "\t\t\t " appended, and the empty middle line of "a\n\nb" is kept,
    // giving three lines.
    EXPECT_EQ(browserLines(b), (std::vector<std::string>{"a\t\t\t ", "\t\t\t ", "b\t\t\t "}));

    w.putText("c\n");  // a final line feed adds no empty line
    w.putText("");
    // 3 lines plus "c" gives 4; the empty text added none.
    EXPECT_EQ(b->size(), 4);

    zj_setErrorMode(ZJ_ERR_WINDOW);
    // The header and the message become two lines, at 1-based positions 5 and 6, so the count
    // rises to 6.
    zj_reportError("C", "m", 1, "msg");
    ASSERT_EQ(zj_ErrorWindow::getBrowser(), b);  // the window is made once
    std::vector<std::string> lines = browserLines(b);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[4], "C::m -- ErrorCode 1\t\t\t ");
    EXPECT_EQ(lines[5], "msg\t\t\t ");

    zj_setErrorMode(ZJ_ERR_WINDOW_QUEUE);
    zj_putMessage("later");
    EXPECT_EQ(b->size(), 6);
    EXPECT_TRUE(zj_putNextError());
    // The queued message reaches the window only when putNextError takes it, adding the seventh
    // line.
    EXPECT_EQ(b->size(), 7);

    zj_ErrorWindow::destroyWindow();
    EXPECT_EQ(zj_ErrorWindow::getWindow(), nullptr);
    EXPECT_EQ(zj_ErrorWindow::getBrowser(), nullptr);

    // A new window on the next use; this one is left for the log's own teardown at exit.
    w.putText("again");
    // After destroyWindow, the next putText builds a new window whose browser holds only the new
    // line.
    ASSERT_NE(zj_ErrorWindow::getBrowser(), nullptr);
    EXPECT_EQ(zj_ErrorWindow::getBrowser()->size(), 1);
}

}  // namespace
