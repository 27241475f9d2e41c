#pragma once

#include <functional>

// Runs the steps behind the C exports so that no failure crosses the C boundary: each becomes a
// status, and its message waits for the host in lastError() until the next export. A failure of the
// load step is kept: every later export reports it instead of running, since the library cannot
// work without what the load step makes.
namespace ExportGuard {

// Runs one step; returns plugin::Ok or plugin::Failed.
int runStep(const std::function<void()> &step);
// As runStep, but refused with the load failure when the load step failed.
int runExport(const std::function<void()> &step);
// Records the failure that runStep just kept as the load step's failure.
void keepAsLoadFailure();
// Replaces the kept message (a refusal's text, say).
void keepError(const char *message);
const char *lastError();
// For tests that play a failed load and a fresh one in one process.
void forgetLoadFailure();

// The library is single-threaded: the thread that loaded it (the host's user-interface thread) is
// the only one whose calls run. Without a recorded thread (the library linked into a test) every
// thread is accepted.
void keepLoadingThread();
// False, with the refusal kept for this thread's LibUltimoErro, when called from another thread.
bool onLoadingThread();
// The message the calling thread reads: another thread never sees, nor overwrites, the loading
// thread's.
const char *lastErrorOfThisThread();

} // namespace ExportGuard
