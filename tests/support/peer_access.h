// What another process of the same user may see of a process that holds
// secrets: whether it may open what /proc shows of it, and the core file
// limit it runs under.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace wr745n::testing {

// Whether a process of `pid`'s user, without the capability to trace any
// process, may open what /proc shows of process `pid` under `entry`
// ("mem", "environ", "maps"). For a fair answer `pid` must have been started
// without that capability too, as a user's program is: only its own
// protection may then keep the peer out.
inline bool PeerMayRead(pid_t pid, const std::string& entry) {
    const std::string path = "/proc/" + std::to_string(pid) + "/" + entry;
    const pid_t peer = ::fork();
    if (peer == 0) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct caps[_LINUX_CAPABILITY_U32S_3] = {};
        ::syscall(SYS_capget, &header, caps);
        const unsigned bit = 1u << (CAP_SYS_PTRACE % 32);
        caps[CAP_SYS_PTRACE / 32].effective &= ~bit;
        caps[CAP_SYS_PTRACE / 32].permitted &= ~bit;
        if (::syscall(SYS_capset, &header, caps) != 0) ::_exit(2);
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ::_exit(fd >= 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(peer, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "capset failed";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The "Max core file size" line of /proc/PID/limits.
inline std::string CoreFileLimit(pid_t pid) {
    std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
    for (std::string line; std::getline(limits, line);) {
        if (line.rfind("Max core file size", 0) == 0) return line;
    }
    return {};
}

}  // namespace wr745n::testing
