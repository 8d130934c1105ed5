// The listening sockets of all routers in one epoll set, from which any
// number of worker threads take connections, each connection going to one
// of them: no single accepting thread stands between a burst of clients and
// their answers, and a connection costs the same whether one router or
// thousands are served. A router that restarts has its socket closed for a
// while, so that connections to it are refused as by a router that is
// booting; a thread of the set's own closes and reopens those sockets.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wr745n::emulator {

class ListenerSet {
public:
    ListenerSet() = default;
    ~ListenerSet();
    ListenerSet(const ListenerSet&) = delete;
    ListenerSet& operator=(const ListenerSet&) = delete;

    // Binds every address; on failure nothing stays bound. With port 0 the
    // system chooses the first router's port and every router shares it.
    // Makes room in the process's table of open files for `connections`
    // accepted at once: grown later, by doubling, each growth would hold up
    // every worker accepting a connection at the time.
    bool Open(const std::vector<std::string>& addresses, int port, size_t connections,
              std::string* error);
    int Port() const { return port_; }  // the port bound, once open
    // Starts the thread that applies downtimes.
    void Run();
    // Waits for the next connection to any router and returns its socket,
    // `router` set to the router's index; -1 once StopAccepting() was called.
    // Any number of threads may wait at once.
    int Accept(size_t* router);
    // Every Accept() returns -1, now and from now on, until the set is closed.
    void StopAccepting();
    // Refuses connections to `router` until `until`. Thread-safe.
    void TakeDown(size_t router, std::chrono::steady_clock::time_point until);
    // Waits until `router` takes connections, its downtime over; false when
    // `bound` ran out first. Thread-safe.
    bool WaitUntilListening(size_t router, std::chrono::milliseconds bound);
    // Closes every socket. No thread may be inside Accept() any more.
    void Close();

private:
    // A listening socket is only ever closed by the thread that holds it:
    // a worker between its wake-up and the socket's re-arming, else the
    // downtime thread. `generation` tells a worker woken for a socket since
    // closed that its wake-up is stale.
    struct Listener {
        std::mutex mutex;  // guards everything below
        std::string address;
        int fd = -1;
        uint32_t generation = 0;
        bool held = false;              // a worker is accepting on it
        bool close_when_freed = false;  // taken down while held
        std::chrono::steady_clock::time_point down_until{};
    };

    void DowntimeLoop();
    // Closes the sockets of routers that went down and reopens those whose
    // downtime is over; returns when to look again (max() for no need).
    std::chrono::steady_clock::time_point ApplyDowntimes();
    // Arms (again) the socket for one wake-up; its mutex is held.
    bool Arm(size_t router, Listener& listener, int operation);
    void CloseSocket(Listener& listener);  // its mutex is held

    int port_ = 0;
    int wake_fd_ = -1;
    int epoll_fd_ = -1;
    std::vector<std::unique_ptr<Listener>> listeners_;  // fixed once open
    std::mutex mutex_;                    // guards changed_, taken_down_ and stopping_
    std::condition_variable changed_cv_;  // a router was taken down, or stopping
    std::condition_variable listening_;   // a router's socket was opened again
    std::vector<size_t> changed_;         // routers taken down, until their socket is back
    bool taken_down_ = false;             // changed_ grew since the downtime thread looked
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace wr745n::emulator
