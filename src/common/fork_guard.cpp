#include "common/fork_guard.h"

#include <pthread.h>

#include <mutex>

namespace wr745n {
namespace {

std::mutex g_guarded_work;

void HoldDuringFork() { g_guarded_work.lock(); }
void ReleaseAfterFork() { g_guarded_work.unlock(); }

// Registered while the program or module loads, before any guarded work.
[[maybe_unused]] const bool g_fork_handlers =
    pthread_atfork(HoldDuringFork, ReleaseAfterFork, ReleaseAfterFork) == 0;

}  // namespace

ForkGuard::ForkGuard() { g_guarded_work.lock(); }
ForkGuard::~ForkGuard() { g_guarded_work.unlock(); }

}  // namespace wr745n
