/*
 * Implements the process-wide error log. The front ends format reports into records, and the log
 * queues them. Depending on the mode it writes each record at once or on request, to an alert box,
 * a standard stream, an FLTK browser window or a file. The log object lives in static storage that
 * a counter object in every including unit builds and destroys. The window and browser pointers
 * are file-level statics shared by every zj_ErrorWindow.
 */
#include "core/zj_ErrorLog.h"

#include <cstdarg>
#include <utility>

#include <FL/Fl_Multi_Browser.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>

#include "core/detail/zj_GlobalStorage.h"

namespace {

// Built and destroyed by ErrorLogInit.
zj_detail::GlobalStorage<zj_ErrorLog> errorLogStorage;

// These are file-level, so every zj_ErrorWindow, the log's member among them, shares one window,
// one browser and one hook.
Fl_Window* errorWindow = nullptr;
Fl_Multi_Browser* errorBrowser = nullptr;
zj_AlertHook alertHook = nullptr;

constexpr std::size_t kFormatBuffer = 1024;

std::string formatInto(const char* format, std::va_list args) {
    char buffer[kFormatBuffer];
    // vsnprintf cuts the output to 1023 characters and terminates it.
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    // On a formatting failure the buffer is not read, and the record text is empty.
    if (n < 0) return std::string();
    return std::string(buffer);
}

}  // namespace

// A reference into the storage; the header's counter object builds the object behind it before any
// including unit's statics use it.
zj_ErrorLog& errorLog = errorLogStorage.get();

zj_detail::ErrorLogInit::ErrorLogInit() { errorLogStorage.acquire(); }

zj_detail::ErrorLogInit::~ErrorLogInit() { errorLogStorage.release(); }

// ---- zj_ErrorRecord ----

void zj_ErrorRecord::set(const std::string& cls, const std::string& method, int c, const std::string& msg) {
    className = cls;
    methodName = method;
    code = c;
    message = msg;
    headerFlag = true;
}

void zj_ErrorRecord::set(const std::string& cls, const std::string& method, int c) {
    set(cls, method, c, std::string());
}

void zj_ErrorRecord::set(const std::string& msg) {
    message = msg;
    headerFlag = false;
}

std::string zj_ErrorRecord::getText() const {
    std::string text;
    if (headerFlag) {
        char codeText[48];
        // 48 characters hold the fixed text plus any int, so the code number is never cut.
        std::snprintf(codeText, sizeof codeText, " -- ErrorCode %d\n", code);
        text = className + "::" + methodName + codeText;
    }
    text += message;
    return text;
}

// ---- zj_ErrorWindow ----

void zj_ErrorWindow::alert(const std::string& text) {
    // A hook replaces the box entirely; fl_alert is not called.
    if (alertHook) {
        alertHook(text.c_str());
        return;
    }
    fl_alert("%s", text.c_str());
}

void zj_ErrorWindow::putText(const std::string& text) {
    appendToTextWindow(errorWindow, errorBrowser, "ZJ Error Window", text);
}

zj_AlertHook zj_ErrorWindow::setAlertHook(zj_AlertHook hook) { return std::exchange(alertHook, hook); }

Fl_Window* zj_ErrorWindow::getWindow() { return errorWindow; }
Fl_Multi_Browser* zj_ErrorWindow::getBrowser() { return errorBrowser; }

void zj_ErrorWindow::destroyWindow() {
    delete errorWindow;  // the browser is a child of the window and goes with it
    errorWindow = nullptr;
    errorBrowser = nullptr;
}

void zj_ErrorWindow::appendToTextWindow(Fl_Window*& window, Fl_Multi_Browser*& browser, const char* title,
                                        const std::string& text) {
    if (!window) {
        window = new Fl_Window(320, 520, title);
        // Fl_Window's constructor makes the window the current group, so the browser becomes its
        // child until end() closes the group.
        browser = new Fl_Multi_Browser(10, 10, 300, 500);
        window->end();
        window->show();
    }
    std::size_t start = 0;
    for (;;) {
        // Example: "a\nb\n" adds "a" and "b", and the empty piece after the last line feed is
        // skipped; "a\n\nb" adds an empty middle line.
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            if (start < text.size()) browser->add((text.substr(start) + "\t\t\t ").c_str());
            break;
        }
        browser->add((text.substr(start, end - start) + "\t\t\t ").c_str());
        start = end + 1;
    }
    // A line number beyond the count moves the browser to its last line.
    browser->bottomline(99999999);
}

// ---- zj_ErrorLog ----

zj_ErrorLog::~zj_ErrorLog() {
    queue.clear();
    file.reset();
    zj_ErrorWindow::destroyWindow();
}

void zj_ErrorLog::enqueue(std::unique_ptr<zj_ErrorRecord> record) {
    queue.push_back(std::move(record));
    // putNext writes the oldest record. After a switch from a queue mode, the pending backlog is
    // written one record per new report, and the newest record waits.
    if (mode == ZJ_ERR_ALERT || mode == ZJ_ERR_STDERR || mode == ZJ_ERR_STDOUT || mode == ZJ_ERR_WINDOW ||
        mode == ZJ_ERR_FILE)
        putNext();
}

void zj_ErrorLog::addError(const std::string& className, const std::string& methodName, int code,
                           const std::string& message) {
    if (mode == ZJ_ERR_DISCARD) return;
    auto record = std::make_unique<zj_ErrorRecord>();
    record->set(className, methodName, code, message);
    enqueue(std::move(record));
}

void zj_ErrorLog::addError(const std::string& className, const std::string& methodName, int code) {
    if (mode == ZJ_ERR_DISCARD) return;
    auto record = std::make_unique<zj_ErrorRecord>();
    record->set(className, methodName, code);
    enqueue(std::move(record));
}

void zj_ErrorLog::addError(const std::string& message) {
    if (mode == ZJ_ERR_DISCARD) return;
    auto record = std::make_unique<zj_ErrorRecord>();
    record->set(message);
    enqueue(std::move(record));
}

bool zj_ErrorLog::putNext() {
    if (mode == ZJ_ERR_DISCARD || queue.empty()) return false;
    // The record is taken off before it is written, so a mode that writes nothing, or mode 9
    // without a file, still consumes it.
    std::string text = queue.front()->getText();
    queue.pop_front();
    switch (mode) {
    case ZJ_ERR_ALERT:
    case ZJ_ERR_ALERT_QUEUE: errorWindow.alert(text); break;
    case ZJ_ERR_STDERR:
    case ZJ_ERR_STDERR_QUEUE: std::fprintf(stderr, "%s\n", text.c_str()); break;
    case ZJ_ERR_STDOUT:
    case ZJ_ERR_STDOUT_QUEUE: std::fprintf(stdout, "%s\n", text.c_str()); break;
    case ZJ_ERR_WINDOW:
    case ZJ_ERR_WINDOW_QUEUE: errorWindow.putText(text); break;
    case ZJ_ERR_FILE:
        if (file) std::fprintf(file.get(), "%s\n", text.c_str());
        break;
    default: break;
    }
    return true;
}

bool zj_ErrorLog::openFile(const std::string& fileName) {
    file.reset();  // closes the previous file before the next one opens
    // The file is opened for appending, so text already in it is kept.
    file.reset(std::fopen(fileName.c_str(), "a"));
    return file != nullptr;
}

// ---- front ends ----

void zj_reportError(const std::string& className, const std::string& methodName, int code,
                    const std::string& message) {
    errorLog.addError(className, methodName, code, message);
}

void zj_reportError(const std::string& className, const std::string& methodName, int code) {
    errorLog.addError(className, methodName, code);
}

void zj_putMessage(const std::string& text) { errorLog.addError(text); }

void zj_printf(const char* format, ...) {
    // Formatting is skipped while reports are dropped anyway: every Print dump ends here.
    if (errorLog.getMode() == ZJ_ERR_DISCARD) return;
    std::va_list args;
    va_start(args, format);
    std::string text = formatInto(format, args);
    va_end(args);
    errorLog.addError(text);
}

std::string zj_formatString(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    // Unlike zj_printf, this formats in every mode, because the string goes to the caller rather
    // than to the log.
    std::string text = formatInto(format, args);
    va_end(args);
    return text;
}

// Changing the mode does not flush the queue; pending records wait for zj_putNextError or the next
// immediate report.
void zj_setErrorMode(int mode) { errorLog.setMode(mode); }
int zj_getErrorMode() { return errorLog.getMode(); }
bool zj_setErrorFile(const std::string& fileName) { return errorLog.openFile(fileName); }
bool zj_putNextError() { return errorLog.putNext(); }
