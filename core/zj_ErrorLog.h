#pragma once

#include <cstdio>
#include <deque>
#include <memory>
#include <string>

#include "core/detail/zj_FileHandle.h"

class Fl_Window;
class Fl_Multi_Browser;

// Output modes of the error log. Odd modes 1 to 9 write each report at once; the even
// "queue" modes keep reports until zj_putNextError writes the oldest. Any other value
// queues reports and writes nothing when they are taken off the queue.
enum zj_ErrorMode {
    ZJ_ERR_DISCARD = 0,  // reports are dropped without being stored (the start mode)
    ZJ_ERR_ALERT = 1,    // FLTK alert box
    ZJ_ERR_ALERT_QUEUE = 2,
    ZJ_ERR_STDERR = 3,  // text then "\n" on stderr (not flushed)
    ZJ_ERR_STDERR_QUEUE = 4,
    ZJ_ERR_STDOUT = 5,  // text then "\n" on stdout (not flushed)
    ZJ_ERR_STDOUT_QUEUE = 6,
    ZJ_ERR_WINDOW = 7,  // the "ZJ Error Window"
    ZJ_ERR_WINDOW_QUEUE = 8,
    ZJ_ERR_FILE = 9,  // text then "\n" to the file of zj_setErrorFile; nothing without one
};

// One report. With the header flag set the written text is
// "Class::method -- ErrorCode N\n" followed by the message; without it, the message alone
// (the form used by Print dumps).
class zj_ErrorRecord {
public:
    zj_ErrorRecord() = default;

    // Header forms: set the header flag.
    void set(const std::string& className, const std::string& methodName, int code,
             const std::string& message);
    void set(const std::string& className, const std::string& methodName, int code);
    // Message-only form: clears the header flag and leaves class, method and code alone.
    void set(const std::string& message);

    void setClassName(const std::string& name) { className = name; }
    void setMethodName(const std::string& name) { methodName = name; }
    void setCode(int c) { code = c; }
    void setMessage(const std::string& text) { message = text; }

    const std::string& getClassName() const { return className; }
    const std::string& getMethodName() const { return methodName; }
    int getCode() const { return code; }
    const std::string& getMessage() const { return message; }
    bool getHeaderFlag() const { return headerFlag; }

    // The text as it is written: header line (when flagged) plus message.
    std::string getText() const;

private:
    std::string className;
    std::string methodName;
    int code = -1;
    std::string message;
    bool headerFlag = true;
};

// Sink for the alert box. Tests install their own so that no modal dialog blocks them.
using zj_AlertHook = void (*)(const char* text);

// The alert box and the "ZJ Error Window". Instances hold no state: the window and its
// browser are process-wide, created on first putText and deleted when the error log is
// destroyed.
class zj_ErrorWindow {
public:
    // Shows the text literally (a '%' is an ordinary character) in fl_alert, or hands it to
    // the installed alert hook.
    void alert(const std::string& text);
    // Appends the text to the "ZJ Error Window", creating the window on first use.
    void putText(const std::string& text);

    // Replaces the alert box; null restores fl_alert. Returns the previous hook.
    static zj_AlertHook setAlertHook(zj_AlertHook hook);

    // The process-wide window and browser; null until the first putText.
    static Fl_Window* getWindow();
    static Fl_Multi_Browser* getBrowser();
    // Deletes the window when it exists and forgets both pointers.
    static void destroyWindow();

    // The line-splitting append shared by both text windows: creates a 320 x 520 window
    // titled `title` holding a 300 x 500 multi browser when `window` is null, adds every
    // line of `text` with "\t\t\t " appended (a final piece after the last line feed only
    // when it is not empty) and scrolls to the last line.
    static void appendToTextWindow(Fl_Window*& window, Fl_Multi_Browser*& browser, const char* title,
                                   const std::string& text);
};

// The process-wide report queue. It owns its queued records.
class zj_ErrorLog {
public:
    zj_ErrorLog() = default;
    // Deletes queued records unwritten, closes the error file and deletes the error window.
    ~zj_ErrorLog();
    zj_ErrorLog(const zj_ErrorLog&) = delete;
    zj_ErrorLog& operator=(const zj_ErrorLog&) = delete;

    // In mode 0 nothing is stored; otherwise the record is queued, and written at once in
    // modes 1, 3, 5, 7 and 9.
    void addError(const std::string& className, const std::string& methodName, int code,
                  const std::string& message);
    void addError(const std::string& className, const std::string& methodName, int code);
    void addError(const std::string& message);

    // Writes and deletes the oldest record. False in mode 0 or with an empty queue; true
    // otherwise, also in modes that write nothing (the record is still consumed).
    bool putNext();

    void setMode(int m) { mode = m; }
    int getMode() const { return mode; }
    bool isEmpty() const { return queue.empty(); }
    std::size_t getQueuedCount() const { return queue.size(); }

    // Closes a previous error file, opens `fileName` for appending; the result is whether
    // it opened. The mode is left as it is.
    bool openFile(const std::string& fileName);

private:
    void enqueue(std::unique_ptr<zj_ErrorRecord> record);

    std::deque<std::unique_ptr<zj_ErrorRecord>> queue;
    int mode = ZJ_ERR_DISCARD;
    zj_FilePtr file;  // the error file; null while none is open
    zj_ErrorWindow errorWindow;
};

// The single process-wide log.
//
// Construction order: `errorLog` is built by a counter object that every translation unit
// including this header holds (the scheme the standard streams use), so it exists before
// any static object of such a unit is constructed and outlives all of them. Static objects
// of the toolkit (materials, the model tree, ID allocators) may therefore report from their
// constructors and destructors, provided their unit includes this header, directly or not.
extern zj_ErrorLog& errorLog;

namespace zj_detail {
struct ErrorLogInit {
    ErrorLogInit();
    ~ErrorLogInit();
};
static ErrorLogInit errorLogInit;
}  // namespace zj_detail

// Front ends on errorLog; this is how toolkit classes report. `code` is 1 to 4 by overload
// or kind of failure; the message is e.g. "Zero Scale Error.".
void zj_reportError(const std::string& className, const std::string& methodName, int code,
                    const std::string& message);
void zj_reportError(const std::string& className, const std::string& methodName, int code);
// A record without header (Print output).
void zj_putMessage(const std::string& text);
// printf-style, cut to 1023 characters, added as a record without header.
void zj_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same formatting and limit, returned instead of logged.
std::string zj_formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

void zj_setErrorMode(int mode);
int zj_getErrorMode();
bool zj_setErrorFile(const std::string& fileName);
bool zj_putNextError();
