// The listening sockets of all routers, served by one accepting thread that
// waits on them through one epoll set, so that a connection costs the same
// whether one router or thousands are served. A router that restarts has
// its socket closed for a while, so that connections to it are refused as
// by a router that is booting.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wr745n::emulator {

class ListenerSet {
public:
    using AcceptHandler = std::function<void(size_t router, int fd)>;

    ListenerSet() = default;
    ~ListenerSet();
    ListenerSet(const ListenerSet&) = delete;
    ListenerSet& operator=(const ListenerSet&) = delete;

    // Binds every address; on failure nothing stays bound. With port 0 the
    // system chooses the first router's port and every router shares it.
    bool Open(const std::vector<std::string>& addresses, int port, std::string* error);
    int Port() const { return port_; }  // the port bound, once open
    void Run(AcceptHandler on_accept);
    // Refuses connections to `router` until `until`. Thread-safe.
    void TakeDown(size_t router, std::chrono::steady_clock::time_point until);
    // Waits until `router` takes connections, its downtime over; false when
    // `bound` ran out first. Thread-safe.
    bool WaitUntilListening(size_t router, std::chrono::milliseconds bound);
    void Close();

private:
    struct Listener {
        std::string address;
        int fd = -1;
        std::chrono::steady_clock::time_point down_until{};
    };

    void Loop();
    void Wake();
    void AcceptAll(size_t router);
    // Returns how long epoll may wait before a downtime ends, -1 for ever.
    int ApplyDowntimes();
    bool Watch(size_t router);

    int port_ = 0;
    int wake_fd_ = -1;
    int epoll_fd_ = -1;
    bool stopping_ = false;
    std::mutex mutex_;  // guards the listeners' down_until and fd, changed_ and stopping_
    std::condition_variable listening_;  // a router's socket was opened again
    std::vector<Listener> listeners_;    // fds are opened and closed by the accepting thread only
    std::vector<size_t> changed_;        // routers taken down, until their socket is back
    AcceptHandler on_accept_;
    std::thread thread_;
};

}  // namespace wr745n::emulator
