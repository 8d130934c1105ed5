// curl's process-wide set-up, made so that a host may fork() at any moment,
// even while other threads are in the middle of calls.
#pragma once

#include "http/curl_handles.h"

namespace wr745n {

// A new easy handle; empty when curl has no memory for one. curl takes a
// process-wide spin lock to make a handle, and a child forked while another
// thread held it would spin for ever on its first call: handles are
// therefore never made while the process forks.
CurlEasy NewCurlSession();

}  // namespace wr745n
