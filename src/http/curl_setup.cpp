#include "http/curl_setup.h"

#include <curl/curl.h>
#include <mutex>
#include <pthread.h>

namespace wr745n {
namespace {

// Held while a handle is made, and by the forking thread across fork(), so
// that fork() never copies curl's lock while another thread holds it.
std::mutex g_making_handle;

void HoldDuringFork() { g_making_handle.lock(); }
void ReleaseAfterFork() { g_making_handle.unlock(); }

// curl's global state is made while the module loads, before any call can
// run, so no call takes curl's one-time set-up (whose flag and lock a fork
// would copy half done). It is never torn down: the module stays resident
// (linked with -z nodelete), so resolver threads never outlive it. Should
// the set-up fail here, curl tries again when a handle is made, which the
// lock above guards too.
bool SetUpCurl() noexcept {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return pthread_atfork(HoldDuringFork, ReleaseAfterFork, ReleaseAfterFork) == 0;
}

[[maybe_unused]] const bool g_curl_set_up = SetUpCurl();

}  // namespace

CurlEasy NewCurlSession() {
    const std::lock_guard lock(g_making_handle);
    return CurlEasy(curl_easy_init());
}

}  // namespace wr745n
