#include "listener_set.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace wr745n::emulator {
namespace {

constexpr int kBacklog = 1024;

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
    if (::bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 || ::listen(fd, kBacklog) != 0) {
        if (error) *error = "cannot listen on " + address + ":" + std::to_string(port) + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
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
    for (const auto& address : addresses) {
        int fd = BindListener(address, port, error);
        if (fd < 0) {
            Close();
            return false;
        }
        listeners_.push_back(Listener{address, fd, {}});
    }
    wake_fd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake_fd_ < 0) {
        if (error) *error = std::string("eventfd: ") + std::strerror(errno);
        Close();
        return false;
    }
    return true;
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
    }
    Wake();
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
    for (auto& listener : listeners_) {
        if (listener.fd >= 0) ::close(listener.fd);
    }
    listeners_.clear();
    if (wake_fd_ >= 0) ::close(wake_fd_);
    wake_fd_ = -1;
}

// Closes the sockets of routers that went down and reopens those whose
// downtime is over. Runs on the accepting thread only, which owns the fds.
void ListenerSet::ApplyDowntimes() {
    auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    for (auto& listener : listeners_) {
        bool down = now < listener.down_until;
        if (down && listener.fd >= 0) {
            ::close(listener.fd);
            listener.fd = -1;
        } else if (!down && listener.fd < 0) {
            listener.fd = BindListener(listener.address, port_, nullptr);  // retried next round on failure
        }
    }
}

void ListenerSet::Loop() {
    std::vector<pollfd> fds;
    std::vector<size_t> owners;
    for (;;) {
        ApplyDowntimes();
        int timeout = -1;
        fds.assign(1, pollfd{wake_fd_, POLLIN, 0});
        owners.assign(1, 0);
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            auto now = std::chrono::steady_clock::now();
            for (size_t i = 0; i < listeners_.size(); ++i) {
                const auto& listener = listeners_[i];
                if (listener.fd >= 0) {
                    fds.push_back(pollfd{listener.fd, POLLIN, 0});
                    owners.push_back(i);
                } else {
                    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(listener.down_until - now);
                    int wait = static_cast<int>(std::max<long long>(left.count(), 0)) + 1;
                    if (timeout < 0 || wait < timeout) timeout = std::min(wait, 50);
                }
            }
        }
        int ready = ::poll(fds.data(), fds.size(), timeout);
        if (ready < 0 && errno != EINTR) return;
        if (ready <= 0) continue;
        if (fds[0].revents) {
            uint64_t count;
            [[maybe_unused]] auto got = ::read(wake_fd_, &count, sizeof count);
        }
        for (size_t i = 1; i < fds.size(); ++i) {
            if (!(fds[i].revents & POLLIN)) continue;
            for (;;) {
                int fd = ::accept4(fds[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd < 0) break;
                bool down;
                {
                    std::lock_guard lock(mutex_);
                    down = std::chrono::steady_clock::now() < listeners_[owners[i]].down_until;
                }
                if (down) {
                    Refuse(fd);
                } else {
                    // Answers go out at once, as a router's do; otherwise a
                    // second request on a kept-open connection waits for the
                    // client's delayed acknowledgement.
                    const int on = 1;
                    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                    on_accept_(owners[i], fd);
                }
            }
        }
    }
}

}  // namespace wr745n::emulator
