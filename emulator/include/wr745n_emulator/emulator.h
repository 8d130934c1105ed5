// The router emulator: a real HTTP server on cpp-httplib that stands in for
// TL-WR745N routers in tests and demos. One Emulator serves one or many
// routers, each on its own address, each with its own state.
//
// Thread-safe: tests change state and read the request log while the module
// talks to the server from other threads.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wr745n::emulator {

struct AttachedClient {
    std::string name;  // host name as the router lists it (may hold spaces or commas)
    std::string mac;   // e.g. "00-1A-2B-3C-4D-5E"
    std::string ip;
    std::string lease = "01:00:00";
    bool wireless = false;  // listed on the wireless station page

    bool operator==(const AttachedClient&) const = default;
};

// Everything a router remembers. Strings are bytes as the router would
// write them into its pages (GBK unless the page is switched to UTF-8).
struct RouterState {
    // Device
    std::string model = "TL-WR745N";  // named on the start page "/"
    std::string firmware = "3.13.2 Build 130415 Rel.51342n";
    std::string hardware = "WR745N v1 00000000";
    // Wireless network
    bool wifi_enabled = true;
    std::string ssid = "Office";
    int channel = 6;
    // Wireless security: encryption mode as GetWifiEncry numbers it
    // (0 none, 1 WEP, 2/3/4 pre-shared key option 1/2/3)
    int encryption_mode = 4;
    std::string passphrase = "correct-horse";  // pre-shared key
    std::string wep_key;                       // WEP key 1
    // WAN; wan_type as the router numbers it: dynamic 0, static 1, PPPoE 2
    bool wan_link_up = true;
    int wan_type = 0;
    std::string wan_ip = "100.64.10.2";
    std::string wan_mask = "255.255.255.0";
    std::string wan_gateway = "100.64.10.1";
    std::string dns1 = "100.64.0.53";
    std::string dns2 = "100.64.0.54";
    std::string pppoe_account = "user@isp";
    std::string pppoe_password = "isp-secret";
    // Clients and log
    std::vector<AttachedClient> clients;
    std::vector<std::string> log;  // oldest first

    bool operator==(const RouterState&) const = default;
};

// One request as the server received it.
struct RecordedRequest {
    std::string router;                     // the address it was sent to
    std::string method;                     // "GET"
    std::string target;                     // raw request target, e.g. "/a.htm?x=%D6"
    std::vector<std::string> header_lines;  // exactly as received, without CR LF
    int status = 0;                         // what the emulator answered (0: no answer)
};

// Misbehaviour switched on for one path (path without query string) of one router.
struct Fault {
    enum class Kind {
        Status,             // answer with `status` (and a small body); 3xx carry a Location
        CloseBeforeAnswer,  // read the request, close without sending a byte
        ResetMidBody,       // status 200, part of the body, then a TCP reset
        Stall,              // send nothing for `duration`, then close
        StallMidBody,       // status 200, half the body, nothing for `duration`, then close
        SlowStatusLine,     // a 200's status line a byte at a time, `duration` apart, then the rest
        NoFinalLineFeed,    // the normal page with its last line feed removed
        Chunked,            // the normal page in chunked transfer encoding
        EmptyBody,          // status 200, Content-Length 0
        NonHttp,            // a line of garbage instead of an HTTP answer, then close
        HugeBody,           // status 200, `size` bytes of page-like text without Content-Length
    };
    Kind kind = Kind::Status;
    int status = 500;
    std::chrono::milliseconds duration{35000};
    size_t size = 64u << 20;
};

struct RouterOptions {
    std::string address = "127.0.0.1";  // where this router listens (port from EmulatorOptions)
    RouterState state;
};

struct EmulatorOptions {
    std::vector<RouterOptions> routers = {RouterOptions{}};
    int port = 80;
    std::string user = "admin";
    std::string password = "admin";
    std::chrono::milliseconds latency{0};  // added before every answer
    double failure_rate = 0.0;             // share of requests answered 500, 0..1
    // After a reboot request: for this long the router refuses connections
    // (or, with reboot_slow, answers after reboot_slow_latency).
    std::chrono::milliseconds reboot_downtime{0};
    bool reboot_slow = false;
    std::chrono::milliseconds reboot_slow_latency{2000};
    // Requests() keeps the latest this many requests (0: all of them).
    size_t max_recorded_requests = 0;
    // Called with each request line as received, without its line end, when
    // the request arrives; from the thread serving it, so from many at once.
    std::function<void(const std::string& request_line)> on_request_line;
};

class Emulator {
public:
    explicit Emulator(EmulatorOptions options = {});
    ~Emulator();  // stops
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    // Binds every router's address and serves in background threads.
    bool Start(std::string* error = nullptr);
    void Stop();
    // The port every router listens on: the one the system chose when the
    // options asked for port 0 and the emulator is started.
    int Port() const;

    // State of the router at `address` (the first router when empty).
    RouterState State(const std::string& address = {}) const;
    void SetState(const RouterState& state, const std::string& address = {});
    void Mutate(const std::function<void(RouterState&)>& change, const std::string& address = {});

    // Serve exactly these bytes (status 200) for `path` instead of the generated page.
    void OverridePage(const std::string& path, std::string body, const std::string& address = {});
    // Switch a fault on for `path` ("" or "*" for every path).
    void SetFault(const std::string& path, Fault fault, const std::string& address = {});
    void SetFaultOnEveryRouter(const std::string& path, Fault fault);  // one call for them all
    void ClearFaults();  // faults and page overrides, all routers
    // Serve `path` converted to UTF-8, its charset declared as "utf-8"
    // (false: back to GBK). Not undone by ClearFaults.
    void SetPageUtf8(const std::string& path, bool utf8, const std::string& address = {});

    std::vector<RecordedRequest> Requests() const;  // in arrival order, all routers
    void ClearRequests();                           // MalformedRequests() too
    // Requests to command or form paths with unknown, missing or malformed
    // fields; each entry names the target and what was wrong. Such a request
    // changes nothing.
    std::vector<std::string> MalformedRequests() const;
    int RebootCount(const std::string& address = {}) const;
    int FactoryResetCount(const std::string& address = {}) const;

    // Hooks for tests, to wait on what the emulator sees instead of on the
    // clock. Every wait gives up after `bound` and then returns false.
    //
    // Requests that arrived since the emulator was made or ClearRequests(),
    // also those that Requests() no longer keeps.
    size_t RequestsArrived() const;
    bool WaitForRequests(size_t count, std::chrono::milliseconds bound) const;
    // The most requests that were being answered at one moment, all routers
    // together, since the emulator was made or ClearRequests().
    size_t PeakConcurrentRequests() const;
    // Until every connection the emulator accepted is closed on its side too.
    bool WaitUntilIdle(std::chrono::milliseconds bound) const;
    // Until the router at `address` takes connections again after the
    // downtime of a restart.
    bool WaitUntilServing(std::chrono::milliseconds bound, const std::string& address = {}) const;

    // The page the router serves for `path` now (status 200 body), for seeds and tests.
    std::optional<std::string> RenderPage(const std::string& path,
                                          const std::string& address = {}) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace wr745n::emulator
