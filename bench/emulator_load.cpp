// The emulator's own capacity, without the tool or the module: a few
// threads, each an epoll loop, keep a fixed number of requests in flight,
// each on a fresh connection like a module call's, to the routers of an
// inventory in turn, and report the rate reached against the ideal (in
// flight / the emulator's latency). On loopback the kernel does much of a
// connection's work inside connect(), send() and close(), so one thread
// alone would measure itself rather than the emulator.
//
// Usage: emulator_load --inventory FILE --in-flight N --requests N
//                      --latency-ms N [--threads N] [--port N] [--path PATH]
//                      [--user NAME --password TEXT]
// Prints: "emulator alone: R requests (R ok), N in flight, S s, X requests/s,
//          ideal Y, share Z" and a line of request times.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/open_file_room.h"

namespace {

using Clock = std::chrono::steady_clock;

// in_flight is the total over all threads. latency_ms only feeds the ideal rate in Report; it
// changes nothing about how requests are sent.
struct Settings {
    std::string inventory;
    size_t in_flight = 1024;
    size_t requests = 10000;
    size_t threads = 8;
    double latency_ms = 50;
    int port = 80;
    std::string path = "/userRpm/StatusRpm.htm";
    std::string user = "admin";
    std::string password = "admin";
};

// Works on groups of three bytes, the missing ones taken as zero. A group of n bytes gives n + 1
// digits and is filled up to four with '='. For "admin" the groups "adm" and "in" become "YWRt"
// and "aW4=".
std::string Base64(const std::string& text) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < text.size(); i += 3) {
        const size_t n = std::min<size_t>(3, text.size() - i);
        uint32_t group = 0;
        for (size_t j = 0; j < 3; ++j) {
            group = group << 8 | (j < n ? static_cast<unsigned char>(text[i + j]) : 0u);
        }
        for (size_t j = 0; j < 4; ++j) {
            out += j <= n ? digits[group >> (18 - 6 * j) & 63] : '=';
        }
    }
    return out;
}

// The state of one slot, reset for each request. `sent` tells Step whether the next event means
// that the connect has ended or that there is something to read.
struct Call {
    int fd = -1;
    size_t router = 0;
    bool sent = false;
    std::string answer;
    Clock::time_point start;
};

// What the loops share: the next request to start, and the results.
struct Shared {
    Shared(const Settings& given, const std::vector<sockaddr_in>& addresses)
        : settings(given), routers(addresses) {}

    // Both references point at objects in main, which must outlive the loops. They and
    // `authorization` are set before the threads start and only read afterwards, so they need no
    // lock.
    const Settings& settings;
    const std::vector<sockaddr_in>& routers;
    std::string authorization;
    // Each fetch hands out a number once, across all threads. It runs past the request total,
    // since a slot learns that nothing is left by drawing a number too high.
    std::atomic<size_t> next{0};
    std::mutex mutex;  // guards what follows
    size_t finished = 0;
    size_t ok = 0;
    std::vector<double> times;
};

// One thread's share of the calls in flight.
class Loop {
public:
    Loop(Shared& shared, size_t in_flight) : shared_(shared), calls_(in_flight) {}

    bool Run() {
        epoll_ = epoll_create1(EPOLL_CLOEXEC);
        if (epoll_ < 0) return false;
        // Fills every slot first. From then on a finished call starts its successor in the same
        // slot, so live_ falls to zero only when the numbers have run out.
        for (size_t slot = 0; slot < calls_.size(); ++slot) Start(slot);
        std::vector<epoll_event> events(256);
        bool ok = true;
        while (live_ > 0) {
            // The 5000 ms limit is on silence across the whole loop, not on one request: any event
            // on any of its sockets starts the wait afresh.
            const int ready =
                epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), 5000);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) {
                std::fprintf(stderr, "emulator_load: no answer for 5 s\n");
                ok = false;
                break;
            }
            for (int i = 0; i < ready; ++i) Step(events[static_cast<size_t>(i)].data.u64);
        }
        close(epoll_);
        // Results are kept per loop and merged once here, so the threads never contend for the
        // mutex while requests are running.
        const std::lock_guard lock(shared_.mutex);
        shared_.finished += finished_;
        shared_.ok += ok_;
        shared_.times.insert(shared_.times.end(), times_.begin(), times_.end());
        return ok;
    }

private:
    // Starts the next request in `slot`, if any is left; one that fails at
    // once is counted and the next one tried.
    void Start(size_t slot) {
        for (;;) {
            const size_t number = shared_.next++;
            if (number >= shared_.settings.requests) return;
            Call& call = calls_[slot];
            call = Call{};
            // Request k goes to router k mod n: with 3 routers, requests 0 to 5 go to 0, 1, 2, 0,
            // 1, 2.
            call.router = number % shared_.routers.size();
            call.start = Clock::now();
            call.fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            const auto& where = shared_.routers[call.router];
            // A non-blocking connect normally returns EINPROGRESS; its outcome comes later, as the
            // first event on the socket.
            if (call.fd >= 0 &&
                (connect(call.fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0 ||
                 errno == EINPROGRESS)) {
                epoll_event event{};
                event.events = EPOLLOUT | EPOLLIN;
                event.data.u64 = slot;
                epoll_ctl(epoll_, EPOLL_CTL_ADD, call.fd, &event);
                ++live_;
                return;
            }
            Record(call, false);
        }
    }

    void Step(size_t slot) {
        Call& call = calls_[slot];
        // The first event says only that the connect attempt is over. SO_ERROR tells whether it
        // succeeded.
        if (!call.sent) {
            int error = 0;
            socklen_t size = sizeof error;
            getsockopt(call.fd, SOL_SOCKET, SO_ERROR, &error, &size);
            char host[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &shared_.routers[call.router].sin_addr, host, sizeof host);
            // The authorization text ends in its own line break, so the last "\r\n" here is the
            // empty line that closes the request head.
            const std::string request = "GET " + shared_.settings.path +
                                        " HTTP/1.1\r\nHost: " + host + "\r\n" +
                                        shared_.authorization + "\r\n";
            // A partial send counts as a failure; nothing keeps the rest of the request for a
            // later event.
            if (error != 0 || send(call.fd, request.data(), request.size(), MSG_NOSIGNAL) !=
                                  static_cast<ssize_t>(request.size())) {
                Finish(slot, false);
                return;
            }
            call.sent = true;
            // Without dropping EPOLLOUT the level-triggered epoll would report the writable socket
            // on every wait, and the loop would spin until the answer came.
            epoll_event event{};
            event.events = EPOLLIN;
            event.data.u64 = slot;
            epoll_ctl(epoll_, EPOLL_CTL_MOD, call.fd, &event);
            return;
        }
        char buffer[16384];
        // One read per event is enough: if more than the buffer holds is waiting, epoll reports
        // the socket again.
        const ssize_t got = recv(call.fd, buffer, sizeof buffer, 0);
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
        if (got > 0) call.answer.append(buffer, static_cast<size_t>(got));
        const size_t head_end = call.answer.find("\r\n\r\n");
        if (head_end != std::string::npos) {
            const std::string head = call.answer.substr(0, head_end);
            // Stays at npos when the head has no Content-Length spelled exactly so; such a call
            // ends as failed when the peer closes. The 18 below is the length of the searched
            // text, line break included.
            size_t length = std::string::npos;
            const size_t field = head.find("\r\nContent-Length: ");
            if (field != std::string::npos)
                length = std::strtoul(head.c_str() + field + 18, nullptr, 10);
            // The 4 is the blank line after the head: with head_end at 120 and a length of 500,
            // the answer is complete at 624 bytes.
            if (length != std::string::npos && call.answer.size() >= head_end + 4 + length) {
                Finish(slot, head.compare(0, 12, "HTTP/1.1 200") == 0);
                return;
            }
        }
        // The peer closed or the read failed before the answer was complete.
        if (got <= 0) Finish(slot, false);
    }

    // Start overwrites the slot's Call, so the socket must be closed and the time recorded before
    // it. Reusing the slot inside a batch of events is fine: a slot has one socket in the set, and
    // a batch holds at most one event for it.
    void Finish(size_t slot, bool ok) {
        Call& call = calls_[slot];
        close(call.fd);  // also leaves the epoll set
        call.fd = -1;
        --live_;
        Record(call, ok);
        Start(slot);
    }

    // Failed requests add a time as well, so the reported percentiles cover them too. The time
    // runs from before the socket was created.
    void Record(const Call& call, bool ok) {
        ++finished_;
        if (ok) ++ok_;
        times_.push_back(std::chrono::duration<double>(Clock::now() - call.start).count());
    }

    Shared& shared_;
    std::vector<Call> calls_;
    std::vector<double> times_;
    int epoll_ = -1;
    // Sockets now in the epoll set; Run goes on while there are some.
    size_t live_ = 0;
    size_t finished_ = 0;
    size_t ok_ = 0;
};

// Reads and sorts the shared results without the lock, so it must run after the threads are
// joined. With 1024 in flight at 50 ms the ideal is 1024 / 0.05 = 20480 requests/s; 10000 requests
// in 0.5 s make 20000, a share of 0.98.
void Report(const Settings& settings, Shared& shared, double seconds) {
    const double rate = seconds > 0 ? static_cast<double>(shared.finished) / seconds : 0;
    const double ideal = static_cast<double>(settings.in_flight) / (settings.latency_ms / 1000);
    std::printf(
        "emulator alone: %zu requests (%zu ok), %zu in flight, %.2f s, %.1f requests/s, "
        "ideal %.1f, share %.2f\n",
        shared.finished, shared.ok, settings.in_flight, seconds, rate, ideal, rate / ideal);
    std::vector<double>& times = shared.times;
    std::sort(times.begin(), times.end());
    // Picks from the sorted times by rank, rounding down: of 10000 times, at(990) is index 9899
    // and at(1000) is the last, 9999.
    const auto at = [&](size_t per_mille) {
        return times.empty() ? 0.0 : times[per_mille * (times.size() - 1) / 1000];
    };
    std::printf("emulator alone: request times %.1f ms median, %.1f ms at 99%%, %.1f ms most\n",
                at(500) * 1000, at(990) * 1000, at(1000) * 1000);
}

bool ReadSettings(int argc, char** argv, Settings* settings) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--inventory") {
            settings->inventory = value;
        } else if (name == "--in-flight") {
            settings->in_flight = std::strtoul(value.c_str(), nullptr, 10);
        } else if (name == "--requests") {
            settings->requests = std::strtoul(value.c_str(), nullptr, 10);
        } else if (name == "--threads") {
            settings->threads = std::strtoul(value.c_str(), nullptr, 10);
        } else if (name == "--latency-ms") {
            settings->latency_ms = std::strtod(value.c_str(), nullptr);
        } else if (name == "--port") {
            settings->port = std::atoi(value.c_str());
        } else if (name == "--path") {
            settings->path = value;
        } else if (name == "--user") {
            settings->user = value;
        } else if (name == "--password") {
            settings->password = value;
        } else {
            return false;
        }
    }
    // An even argc means an option without its value. Text that is no number parses as 0, which
    // these checks reject for the in-flight count, threads and latency.
    return argc % 2 == 1 && !settings->inventory.empty() && settings->in_flight > 0 &&
           settings->threads > 0 && settings->latency_ms > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!ReadSettings(argc, argv, &settings)) {
        std::fprintf(stderr,
                     "usage: emulator_load --inventory FILE --in-flight N --requests N "
                     "--latency-ms N [--threads N] [--port N] [--path PATH] "
                     "[--user NAME --password TEXT]\n");
        return 2;
    }
    std::vector<sockaddr_in> routers;
    std::ifstream inventory(settings.inventory);
    for (std::string line; std::getline(inventory, line);) {
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_port = htons(static_cast<uint16_t>(settings.port));
        // A line counts only if it is a bare IPv4 address; blank lines, names and lines with
        // anything after the address are skipped.
        if (inet_pton(AF_INET, line.c_str(), &where.sin_addr) == 1) routers.push_back(where);
    }
    if (routers.empty()) {
        std::fprintf(stderr, "emulator_load: no address in %s\n", settings.inventory.c_str());
        return 2;
    }
    Shared shared(settings, routers);
    shared.authorization =
        "Authorization: Basic " + Base64(settings.user + ":" + settings.password) + "\r\n";
    // Room for every connection before the threads start: a table of open
    // files grown under them would make each socket they open wait.
    wr745n::host::MakeRoomForOpenFiles(settings.in_flight + 65);
    // No more threads than calls in flight, so every loop has at least one slot.
    const size_t threads = std::min(settings.threads, settings.in_flight);
    std::vector<Loop> loops;
    for (size_t i = 0; i < threads; ++i) {
        // The first loops take the remainder, one slot each: 10 in flight over 4 threads gives 3,
        // 3, 2 and 2.
        loops.emplace_back(shared,
                           settings.in_flight / threads + (i < settings.in_flight % threads));
    }
    std::atomic<bool> all_ok{true};
    const auto start = Clock::now();
    std::vector<std::thread> running;
    for (auto& loop : loops) {
        // The threads hold references into `loops`, so the vector must be complete before the
        // first one starts; growing it would move the elements.
        running.emplace_back([&loop, &all_ok] {
            if (!loop.Run()) all_ok = false;
        });
    }
    for (auto& thread : running) thread.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Only a loop that could not run or fell silent ends the program this way. Failed requests
    // still give a report, where they lower the ok count.
    if (!all_ok) return 1;
    Report(settings, shared, seconds);
    return 0;
}
