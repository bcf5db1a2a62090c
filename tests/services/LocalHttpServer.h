/*
 * Serves canned replies to the HTTP client under test. The constructor binds a port and starts the
 * thread, which takes one connection at a time, reads its request, records the target and sends
 * whatever reply is set at that moment. Tests change the reply and read the targets from their own
 * thread, so those fields are shared under one mutex. The destructor joins the thread before it
 * closes the descriptors they both use.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A tiny HTTP server on 127.0.0.1, on a thread of its own, for the network tests: nothing but
// this loopback address is ever contacted. Every request gets the reply set last; a silent
// server accepts connections and never answers. It stops within a few tens of milliseconds.
class LocalHttpServer {
public:
    LocalHttpServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        // Port 0 lets the kernel pick a free port; getsockname then reads the chosen one back for
        // Url.
        sockaddr_in address = Loopback(0);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 8);
        socklen_t size = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        // Started last, because the thread polls listener_ at once. Url reads port_ without the
        // lock, since it does not change after this.
        thread_ = std::thread([this] { Serve(); });
    }
    ~LocalHttpServer() {
        stop_ = true;
        // Once joined, the thread can no longer touch held_ or poll listener_, so both can be
        // closed without the lock.
        thread_.join();
        for (int held : held_)
            close(held);
        close(listener_);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // withLength false leaves Content-Length out: the body ends when the connection closes.
    void Reply(int status, std::string body, bool withLength = true) {
        std::lock_guard lock(mutex_);
        // A new reply also ends silent mode for later requests; connections already held stay
        // unanswered.
        silent_ = false;
        status_ = status;
        body_ = std::move(body);
        withLength_ = withLength;
    }
    // Header lines ("Name: value\r\n" each) sent before the usual ones.
    void ExtraHeaders(std::string lines) {
        std::lock_guard lock(mutex_);
        extraHeaders_ = std::move(lines);
    }
    void Silent() {
        std::lock_guard lock(mutex_);
        silent_ = true;
    }
    std::string Url(const std::string& path = "/config") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // The request lines' targets, in order ("/config?x=1").
    std::vector<std::string> Targets() const {
        std::lock_guard lock(mutex_);
        return targets_;
    }

    // An address on 127.0.0.1 where nothing listens.
    static std::string RefusedUrl() {
        // The bind picks a free port and the close leaves it without a listener.
        const int probe = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = Loopback(0);
        bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t size = sizeof address;
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
        close(probe);
        return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/config";
    }

private:
    static sockaddr_in Loopback(int port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    void Serve() {
        while (!stop_) {
            pollfd waiting{listener_, POLLIN, 0};
            // The 20 ms timeout lets the loop notice stop_ while no client connects.
            if (poll(&waiting, 1, 20) <= 0) continue;
            const int client = accept(listener_, nullptr, nullptr);
            if (client >= 0) Answer(client);
        }
    }

    void Answer(int client) {
        // Limits how long one send may block on a client that has stopped reading, since the
        // destructor's join waits for this thread.
        timeval patience{2, 0};
        setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
        std::string request;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // Reads up to the blank line that ends the headers. The size cap, the deadline and stop_
        // bound the wait for a client that never gets that far.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384 && !stop_ &&
               std::chrono::steady_clock::now() < deadline) {
            pollfd readable{client, POLLIN, 0};
            if (poll(&readable, 1, 20) <= 0) continue;
            char buffer[1024];
            const ssize_t got = recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            request.append(buffer, static_cast<std::size_t>(got));
        }
        // Taken only after the request is read, so a slow client does not block the setters, and
        // kept through the send, so one reply never mixes two settings.
        std::lock_guard lock(mutex_);
        const std::size_t space = request.find(' ');
        // For "GET /config HTTP/1.1" the spaces are at 3 and 11, so 11 - 3 - 1 = 7 characters from
        // position 4 give "/config".
        targets_.push_back(request.substr(space + 1, request.find(' ', space + 1) - space - 1));
        if (silent_) {
            // Left open until the destructor: closing it now would show the client an end of
            // stream instead of silence.
            held_.push_back(client);
            return;
        }
        std::string reply = "HTTP/1.1 " + std::to_string(status_) + " Reply\r\n" + extraHeaders_ +
                            "Connection: close\r\n";
        if (withLength_) reply += "Content-Length: " + std::to_string(body_.size()) + "\r\n";
        reply += "Content-Type: application/json\r\n\r\n" + body_;
        // One send may take only part of the reply. MSG_NOSIGNAL turns a client that hung up early
        // into an error return instead of a SIGPIPE that would kill the test process.
        for (std::size_t sent = 0; sent < reply.size();) {
            const ssize_t wrote =
                send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (wrote <= 0) break;
            sent += static_cast<std::size_t>(wrote);
        }
        close(client);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    bool silent_ = false;
    int status_ = 200;
    std::string body_ = "{}";
    bool withLength_ = true;
    std::string extraHeaders_;
    std::vector<std::string> targets_;
    std::vector<int> held_;
    std::thread thread_;
};

}  // namespace testing_support
