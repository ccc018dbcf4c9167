#pragma once

// Test helper: switches the error log to queued standard-error output for the lifetime of
// the object and hands back what was reported, so tests can check texts and codes.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/zj_ErrorLog.h"

class LogCapture {
public:
    LogCapture() : oldMode(zj_getErrorMode()) {
        drainSilently();
        zj_setErrorMode(ZJ_ERR_STDERR_QUEUE);
    }
    ~LogCapture() {
        drainSilently();
        zj_setErrorMode(oldMode);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Everything reported since the last take: each record's text followed by "\n".
    std::string take() {
        testing::internal::CaptureStderr();
        while (zj_putNextError()) {}
        return testing::internal::GetCapturedStderr();
    }

    // The text one header report produces.
    static std::string report(const std::string& cls, const std::string& method, int code,
                              const std::string& message) {
        return cls + "::" + method + " -- ErrorCode " + std::to_string(code) + "\n" + message + "\n";
    }

private:
    void drainSilently() {
        if (zj_getErrorMode() == ZJ_ERR_DISCARD) return;
        testing::internal::CaptureStderr();
        while (zj_putNextError()) {}
        testing::internal::GetCapturedStderr();
    }
    int oldMode;
};

// Runs `action` with the log capturing and returns what it reported, each record followed by "\n".
template <class Action>
std::string zj_captureLog(Action action) {
    LogCapture capture;
    action();
    return capture.take();
}

// One row of a refusal table: a call on a T that must return false and report `code` and
// `message` from `method` (as LogCapture::report spells it).
template <class T>
struct zj_RefusedCall {
    const char* name;
    std::function<bool(T&)> call;
    const char* method;
    int code;
    const char* message;
};
