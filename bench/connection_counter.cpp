/*
 * Each connect() passes a filter on address family, socket type and port. A match raises one
 * atomic counter and runs the observer on the connecting thread, and every call then goes on to
 * the kernel. Attempts are what is counted, so a refused connection is in the figure too.
 */
#include "connection_counter.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<uint64_t> connections{0};
std::atomic<void (*)()> observer{nullptr};

bool IsRouterConnection(int fd, const sockaddr* address, socklen_t length) {
    if (address == nullptr || length < static_cast<socklen_t>(sizeof(sockaddr_in)) ||
        address->sa_family != AF_INET) {
        return false;
    }
    int type = 0;
    socklen_t type_length = sizeof(type);
    if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &type_length) != 0 || type != SOCK_STREAM) {
        return false;
    }
    return reinterpret_cast<const sockaddr_in*>(address)->sin_port == htons(80);
}

}  // namespace

extern "C" int connect(int fd, const sockaddr* address, socklen_t length) {
    if (IsRouterConnection(fd, address, length)) {
        ++connections;
        if (auto* notify = observer.load()) notify();
    }
    // The raw system call keeps this function from calling itself; syscall() returns -1 and sets
    // errno as connect() does.
    return static_cast<int>(syscall(SYS_connect, fd, address, length));
}

namespace wr745n::bench {

uint64_t ConnectionsOpened() { return connections.load(); }

void SetConnectionObserver(void (*notify)()) { observer.store(notify); }

}  // namespace wr745n::bench
