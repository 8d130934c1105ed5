#include "listener_set.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace wr745n::emulator {
namespace {

constexpr int kBacklog = 1024;
// The epoll tag of the stop eventfd; a listening socket is tagged with its
// router's index and, above it, the socket's generation.
constexpr uint64_t kWakeTag = ~uint64_t{0};
// A router that is down, or whose address is not free again yet, is looked
// at again after this long at most.
constexpr std::chrono::milliseconds kDowntimeRecheck{50};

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

// Opens a file numbered `highest` for a moment, within the limit on open
// files: the table grows to hold it now, and never shrinks.
void GrowOpenFileTable(size_t highest) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    if (limit.rlim_cur != RLIM_INFINITY) highest = std::min<size_t>(highest, limit.rlim_cur - 1);
    const int any = ::eventfd(0, EFD_CLOEXEC);
    if (any < 0) return;
    const int high = ::fcntl(any, F_DUPFD_CLOEXEC, static_cast<int>(highest));
    if (high >= 0) ::close(high);
    ::close(any);
}

// Closes so that the peer sees a reset, as for a refused connection.
void Refuse(int fd) {
    linger hard{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    ::close(fd);
}

}  // namespace

ListenerSet::~ListenerSet() { Close(); }

bool ListenerSet::Open(const std::vector<std::string>& addresses, int port, size_t connections,
                       std::string* error) {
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
        auto listener = std::make_unique<Listener>();
        listener->address = address;
        listener->fd = fd;
        std::lock_guard lock(listener->mutex);
        listeners_.push_back(std::move(listener));
        if (!Arm(listeners_.size() - 1, *listeners_.back(), EPOLL_CTL_ADD)) {
            if (error) *error = std::string("epoll_ctl: ") + std::strerror(errno);
            Close();
            return false;
        }
    }
    int highest = std::max(wake_fd_, epoll_fd_);
    for (const auto& listener : listeners_) highest = std::max(highest, listener->fd);
    GrowOpenFileTable(static_cast<size_t>(highest) + connections);
    return true;
}

bool ListenerSet::Arm(size_t router, Listener& listener, int operation) {
    epoll_event event{};
    // One wake-up, for one worker; it arms the socket again once it has
    // taken its connection.
    event.events = EPOLLIN | EPOLLONESHOT;
    event.data.u64 = router | uint64_t{listener.generation} << 32;
    return ::epoll_ctl(epoll_fd_, operation, listener.fd, &event) == 0;
}

void ListenerSet::CloseSocket(Listener& listener) {
    ::epoll_ctl(epoll_fd_, EPOLL_CTL_DEL, listener.fd, nullptr);
    ::close(listener.fd);
    listener.fd = -1;
    listener.close_when_freed = false;
    ++listener.generation;
}

void ListenerSet::Run() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = false;
    }
    thread_ = std::thread([this] { DowntimeLoop(); });
}

int ListenerSet::Accept(size_t* router) {
    for (;;) {
        epoll_event event{};
        const int ready = ::epoll_wait(epoll_fd_, &event, 1, -1);
        if (ready < 0 && errno != EINTR) return -1;
        if (ready <= 0) continue;
        // Never read: it stays ready, and so wakes every worker in turn.
        if (event.data.u64 == kWakeTag) return -1;
        const size_t index = event.data.u64 & 0xffffffffu;
        const auto generation = static_cast<uint32_t>(event.data.u64 >> 32);
        Listener& listener = *listeners_[index];
        int listen_fd;
        {
            std::lock_guard lock(listener.mutex);
            // Closed since the wake-up, and perhaps open again.
            if (listener.fd < 0 || listener.generation != generation) continue;
            listener.held = true;
            listen_fd = listener.fd;
        }
        const int fd = ::accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
        bool down;
        {
            std::lock_guard lock(listener.mutex);
            listener.held = false;
            down = std::chrono::steady_clock::now() < listener.down_until;
            if (listener.close_when_freed) {
                CloseSocket(listener);
            } else {
                Arm(index, listener, EPOLL_CTL_MOD);
            }
        }
        if (fd < 0) continue;
        if (down) {
            Refuse(fd);
            continue;
        }
        // Answers go out at once, as a router's do; otherwise a second
        // request on a kept-open connection waits for the client's delayed
        // acknowledgement.
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        *router = index;
        return fd;
    }
}

void ListenerSet::StopAccepting() {
    if (wake_fd_ < 0) return;
    uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(wake_fd_, &one, sizeof one);
}

void ListenerSet::TakeDown(size_t router, std::chrono::steady_clock::time_point until) {
    if (router >= listeners_.size()) return;
    {
        std::lock_guard lock(listeners_[router]->mutex);
        listeners_[router]->down_until = until;
    }
    {
        std::lock_guard lock(mutex_);
        changed_.push_back(router);
        taken_down_ = true;
    }
    changed_cv_.notify_one();
}

bool ListenerSet::WaitUntilListening(size_t router, std::chrono::milliseconds bound) {
    std::unique_lock lock(mutex_);
    return listening_.wait_for(lock, bound, [&] {
        if (router >= listeners_.size()) return false;
        Listener& listener = *listeners_[router];
        std::lock_guard hold(listener.mutex);
        return listener.fd >= 0 && std::chrono::steady_clock::now() >= listener.down_until;
    });
}

void ListenerSet::Close() {
    StopAccepting();
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_cv_.notify_one();
        thread_.join();
    }
    {
        std::lock_guard lock(mutex_);
        for (auto& listener : listeners_) {
            if (listener->fd >= 0) ::close(listener->fd);
        }
        listeners_.clear();
        changed_.clear();
    }
    for (int* fd : {&wake_fd_, &epoll_fd_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

void ListenerSet::DowntimeLoop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        taken_down_ = false;
        const auto next = ApplyDowntimes();
        const auto woken = [&] { return stopping_ || taken_down_; };
        if (next == std::chrono::steady_clock::time_point::max()) {
            changed_cv_.wait(lock, woken);
        } else {
            changed_cv_.wait_until(lock, next, woken);
        }
    }
}

// Looks only at routers taken down, so that the common round, with none,
// costs nothing. mutex_ is held.
std::chrono::steady_clock::time_point ListenerSet::ApplyDowntimes() {
    const auto now = std::chrono::steady_clock::now();
    auto next = std::chrono::steady_clock::time_point::max();
    std::sort(changed_.begin(), changed_.end());
    changed_.erase(std::unique(changed_.begin(), changed_.end()), changed_.end());
    std::erase_if(changed_, [&](size_t router) {
        Listener& listener = *listeners_[router];
        std::lock_guard lock(listener.mutex);
        const bool down = now < listener.down_until;
        if (down && listener.fd >= 0) {
            // A worker accepting on it closes it as it lets go.
            if (listener.held) {
                listener.close_when_freed = true;
            } else {
                CloseSocket(listener);
            }
        } else if (!down) {
            listener.close_when_freed = false;
            if (listener.fd < 0) {
                listener.fd = BindListener(listener.address, port_, nullptr);
                if (listener.fd >= 0 && !Arm(router, listener, EPOLL_CTL_ADD))
                    CloseSocket(listener);
            }
        }
        if (!down && listener.fd >= 0) {  // back up: no longer watched here
            listening_.notify_all();
            return true;
        }
        // Down, or its address not free again yet: look again soon.
        const auto again =
            std::min(std::max(listener.down_until, now) + std::chrono::milliseconds(1),
                     now + kDowntimeRecheck);
        next = std::min(next, again);
        return false;
    });
    return next;
}

}  // namespace wr745n::emulator
