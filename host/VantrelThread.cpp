/*
 * Runs each worker on its own thread: ThreadEntry calls PreMain, Main and PostMain in turn, then
 * Release counts it down and marks it finished. End only raises endRequested; Join waits on the
 * handle and clears started, so Start may run the object again.
 */
#include "host/VantrelThread.h"

#include <cstdio>

#include "platform/zj_Clock.h"

zj_CriticalSection VantrelThread::sharedLock;
std::atomic<int> VantrelThread::startedCount{0};

namespace {
void writeErrorLine(const char* text) {
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
}
}  // namespace

VantrelThread::~VantrelThread() {
    if (threadHandle.isValid()) Join();
}

void VantrelThread::Start() {
    if (started.load()) return;
    // A thread object may be started again after Join; its new run begins unended.
    endRequested.store(false);
    finished.store(false);
    // The count goes up before the thread exists, because the new thread may reach Release and
    // count itself down before start returns.
    startedCount.fetch_add(1);
    started.store(true);
    if (!threadHandle.start(&VantrelThread::ThreadEntry, this)) {
        started.store(false);
        startedCount.fetch_sub(1);
        return;
    }
    threadId.store(threadHandle.getId());
}

void VantrelThread::End() {
    if (!started.load()) return;
    writeErrorLine("VantrelThread::End()開始");
    endRequested.store(true);
}

void VantrelThread::Join() {
    // A thread joining itself would wait forever.
    if (threadHandle.isCurrent()) return;
    if (!endRequested.load()) End();
    threadHandle.wait();
    started.store(false);
}

void VantrelThread::Main() {
    writeErrorLine("VantrelThread::Main()開始");
    while (!endRequested.load()) zj_sleep(1);
    writeErrorLine("VantrelThread::Main()終了");
}

void VantrelThread::Release() {
    startedCount.fetch_sub(1);
    finished.store(true);
}

unsigned VantrelThread::ThreadEntry(void* argument) {
    VantrelThread* self = static_cast<VantrelThread*>(argument);
    self->PreMain();
    self->Main();
    self->PostMain();
    self->Release();
    return 1;
}
