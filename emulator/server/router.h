// Everything the emulator keeps about one router besides its sockets.
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "wr745n_emulator/emulator.h"

namespace wr745n::emulator {

struct Router {
    Router(size_t index_, const RouterOptions& options)
        : index(index_),
          address(options.address),
          factory_state(options.state),
          state(options.state) {}

    const size_t index;
    const std::string address;
    const RouterState factory_state;  // what a factory reset restores

    mutable std::mutex mutex;  // guards everything below
    RouterState state;
    std::map<std::string, Fault, std::less<>> faults;
    std::map<std::string, std::string, std::less<>> overrides;
    std::set<std::string, std::less<>> utf8_pages;
    int reboots = 0;
    int factory_resets = 0;
    std::chrono::steady_clock::time_point restarting_until{};
};

}  // namespace wr745n::emulator
