// A stand-in router that answers requests from a script, one answer per
// request in arrival order and 404 once the script runs out. It serves
// sequences the emulator cannot, such as two reads of the same page where
// the first succeeds and the second fails.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace wr745n::testing {

class ScriptedRouter {
public:
    struct Answer {
        int status = 200;
        std::string body;
    };

    ScriptedRouter(const std::string& address, std::vector<Answer> script)
        : script_(std::move(script)) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_port = htons(80);
        inet_pton(AF_INET, address.c_str(), &where.sin_addr);
        if (bind(listener_, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 ||
            listen(listener_, 16) != 0) {
            close(listener_);
            throw std::runtime_error("cannot listen on " + address + ":80");
        }
        thread_ = std::thread([this] { Serve(); });
    }

    ~ScriptedRouter() {
        stop_ = true;
        thread_.join();
        close(listener_);
    }

    ScriptedRouter(const ScriptedRouter&) = delete;
    ScriptedRouter& operator=(const ScriptedRouter&) = delete;

    std::vector<std::string> Targets() const {
        std::lock_guard lock(mutex_);
        return targets_;
    }

private:
    void Serve() {
        while (!stop_) {
            pollfd ready{listener_, POLLIN, 0};
            if (poll(&ready, 1, 20) <= 0) continue;
            const int connection = accept(listener_, nullptr, nullptr);
            if (connection < 0) continue;
            AnswerOne(connection);
            close(connection);
        }
    }

    // Reads one request head, records its target and answers with the next
    // scripted answer; every answer closes the connection.
    void AnswerOne(int connection) {
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos) {
            const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) return;
            head.append(buffer, static_cast<size_t>(got));
        }
        const size_t target_start = head.find(' ') + 1;
        const std::string target =
            head.substr(target_start, head.find(' ', target_start) - target_start);
        Answer answer{404, "not found"};
        {
            std::lock_guard lock(mutex_);
            if (targets_.size() < script_.size()) answer = script_[targets_.size()];
            targets_.push_back(target);
        }
        const std::string response = "HTTP/1.1 " + std::to_string(answer.status) +
                                     " Scripted\r\nContent-Type: text/html\r\nContent-Length: " +
                                     std::to_string(answer.body.size()) +
                                     "\r\nConnection: close\r\n\r\n" + answer.body;
        size_t sent = 0;
        while (sent < response.size()) {
            const ssize_t put =
                send(connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
            if (put <= 0) return;
            sent += static_cast<size_t>(put);
        }
    }

    const std::vector<Answer> script_;
    int listener_ = -1;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> targets_;
    std::thread thread_;
};

}  // namespace wr745n::testing
