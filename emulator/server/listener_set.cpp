#include "listener_set.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace wr745n::emulator {
namespace {

constexpr int kBacklog = 1024;
// The epoll tag of the wake-up eventfd; routers are tagged with their index.
constexpr uint64_t kWakeTag = ~uint64_t{0};
constexpr int kMaxEvents = 256;

int BindListener(const std::string& address, int port, std::string* error) {
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(static_cast<uint16_t>(port));
    if (inet_pton(AF_INET, address.c_str(), &where.sin_addr) != 1) {
        if (error) *error = "not an IPv4 address: " + address;
        return -1;
    }
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        if (error) *error = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 ||
        ::listen(fd, kBacklog) != 0) {
        if (error)
            *error = "cannot listen on " + address + ":" + std::to_string(port) + ": " +
                     std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

int BoundPort(int fd) {
    sockaddr_in bound{};
    socklen_t size = sizeof bound;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &size) != 0) return 0;
    return ntohs(bound.sin_port);
}

// Closes so that the peer sees a reset, as for a refused connection.
void Refuse(int fd) {
    linger hard{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    ::close(fd);
}

}  // namespace

ListenerSet::~ListenerSet() { Close(); }

bool ListenerSet::Open(const std::vector<std::string>& addresses, int port, std::string* error) {
    port_ = port;
    epoll_fd_ = ::epoll_create1(EPOLL_CLOEXEC);
    wake_fd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epoll_fd_ < 0 || wake_fd_ < 0) {
        if (error) *error = std::string("epoll: ") + std::strerror(errno);
        Close();
        return false;
    }
    epoll_event wake{};
    wake.events = EPOLLIN;
    wake.data.u64 = kWakeTag;
    ::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, wake_fd_, &wake);
    for (const auto& address : addresses) {
        int fd = BindListener(address, port_, error);
        if (fd < 0) {
            Close();
            return false;
        }
        // The chosen port, for the routers that follow and for a router
        // that comes back after a reboot.
        if (port_ == 0) port_ = BoundPort(fd);
        listeners_.push_back(Listener{address, fd, {}});
        if (!Watch(listeners_.size() - 1)) {
            if (error) *error = std::string("epoll_ctl: ") + std::strerror(errno);
            Close();
            return false;
        }
    }
    return true;
}

bool ListenerSet::Watch(size_t router) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = router;
    return ::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, listeners_[router].fd, &event) == 0;
}

void ListenerSet::Run(AcceptHandler on_accept) {
    on_accept_ = std::move(on_accept);
    stopping_ = false;
    thread_ = std::thread([this] { Loop(); });
}

void ListenerSet::TakeDown(size_t router, std::chrono::steady_clock::time_point until) {
    {
        std::lock_guard lock(mutex_);
        if (router >= listeners_.size()) return;
        listeners_[router].down_until = until;
        changed_.push_back(router);
    }
    Wake();
}

bool ListenerSet::WaitUntilListening(size_t router, std::chrono::milliseconds bound) {
    std::unique_lock lock(mutex_);
    return listening_.wait_for(lock, bound, [&] {
        return router < listeners_.size() && listeners_[router].fd >= 0 &&
               std::chrono::steady_clock::now() >= listeners_[router].down_until;
    });
}

void ListenerSet::Wake() {
    if (wake_fd_ < 0) return;
    uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(wake_fd_, &one, sizeof one);
}

void ListenerSet::Close() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        Wake();
        thread_.join();
    }
    {
        std::lock_guard lock(mutex_);
        for (auto& listener : listeners_) {
            if (listener.fd >= 0) ::close(listener.fd);
        }
        listeners_.clear();
        changed_.clear();
    }
    for (int* fd : {&wake_fd_, &epoll_fd_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

// Closes the sockets of routers that went down and reopens those whose
// downtime is over. Looks only at routers taken down, so that the common
// round, with none, costs nothing. Runs on the accepting thread only, which
// owns the fds.
int ListenerSet::ApplyDowntimes() {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    int timeout = -1;
    std::sort(changed_.begin(), changed_.end());
    changed_.erase(std::unique(changed_.begin(), changed_.end()), changed_.end());
    std::erase_if(changed_, [&](size_t router) {
        Listener& listener = listeners_[router];
        const bool down = now < listener.down_until;
        if (down && listener.fd >= 0) {
            ::epoll_ctl(epoll_fd_, EPOLL_CTL_DEL, listener.fd, nullptr);
            ::close(listener.fd);
            listener.fd = -1;
        } else if (!down && listener.fd < 0) {
            listener.fd = BindListener(listener.address, port_, nullptr);
            if (listener.fd >= 0 && !Watch(router)) {
                ::close(listener.fd);
                listener.fd = -1;
            }
        }
        if (!down && listener.fd >= 0) {  // back up: no longer watched here
            listening_.notify_all();
            return true;
        }
        // Down, or its address not free again yet: look again soon.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(listener.down_until - now);
        const int wait = std::min(static_cast<int>(std::max<long long>(left.count(), 0)) + 1, 50);
        if (timeout < 0 || wait < timeout) timeout = wait;
        return false;
    });
    return timeout;
}

void ListenerSet::AcceptAll(size_t router) {
    for (;;) {
        const int listen_fd = listeners_[router].fd;
        if (listen_fd < 0) return;
        int fd = ::accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        bool down;
        {
            std::lock_guard lock(mutex_);
            down = std::chrono::steady_clock::now() < listeners_[router].down_until;
        }
        if (down) {
            Refuse(fd);
            continue;
        }
        // Answers go out at once, as a router's do; otherwise a second
        // request on a kept-open connection waits for the client's delayed
        // acknowledgement.
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        on_accept_(router, fd);
    }
}

void ListenerSet::Loop() {
    epoll_event events[kMaxEvents];
    for (;;) {
        const int timeout = ApplyDowntimes();
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
        }
        const int ready = ::epoll_wait(epoll_fd_, events, kMaxEvents, timeout);
        if (ready < 0 && errno != EINTR) return;
        for (int i = 0; i < ready; ++i) {
            if (events[i].data.u64 == kWakeTag) {
                uint64_t count;
                [[maybe_unused]] auto got = ::read(wake_fd_, &count, sizeof count);
            } else {
                AcceptAll(static_cast<size_t>(events[i].data.u64));
            }
        }
    }
}

}  // namespace wr745n::emulator
