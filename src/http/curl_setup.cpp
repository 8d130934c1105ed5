#include "http/curl_setup.h"

#include <curl/curl.h>

#include "common/fork_guard.h"

namespace wr745n {
namespace {

// curl's global state is made while the module loads, before any call can
// run, so no call takes curl's one-time set-up (whose flag and lock a fork
// would copy half done). It is never torn down: the module stays resident
// (linked with -z nodelete), so resolver threads never outlive it. Should
// the set-up fail here, curl tries again when a handle is made, which the
// fork guard covers too.
bool SetUpCurl() noexcept { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }

[[maybe_unused]] const bool g_curl_set_up = SetUpCurl();

}  // namespace

CurlEasy NewCurlSession() {
    const ForkGuard guard;
    return CurlEasy(curl_easy_init());
}

}  // namespace wr745n
