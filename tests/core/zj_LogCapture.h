#pragma once

#include <string>

#include <gtest/gtest.h>

#include "core/zj_ErrorLog.h"

// Runs `action` while the error log queues its records, then writes every queued record to
// standard output and returns that text (each record followed by "\n", as the log writes it).
// The log's previous mode is restored afterwards.
template <class Action>
std::string zj_captureLog(Action action) {
    int oldMode = zj_getErrorMode();
    zj_setErrorMode(ZJ_ERR_STDOUT_QUEUE);
    action();
    testing::internal::CaptureStdout();
    while (zj_putNextError()) {
    }
    std::string text = testing::internal::GetCapturedStdout();
    zj_setErrorMode(oldMode);
    return text;
}
