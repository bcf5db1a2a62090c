#pragma once

// The browser build has no libcurl: HttpFetchWeb.cpp does the same over the browser's fetch.
#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace stillframe {

// How long and how much one request may take. The defaults are the game's; tests shorten the
// times so that a server that never answers costs them a fraction of a second.
struct HttpLimits {
    long connectTimeoutMs = 3000;
    long totalTimeoutMs = 10000;
    std::size_t maxBodyBytes = 64 * 1024;
    // All of an answer's header lines together; a real one is well under a kilobyte.
    std::size_t maxHeaderBytes = 16 * 1024;
};

enum class HttpOutcome { Ok, BadAddress, Refused, TimedOut, TooLarge, HttpStatus, Failed };

struct HttpResponse {
    HttpOutcome outcome = HttpOutcome::Failed;
    long status = 0;
    std::string body;
    // Why it failed, in words for the log. Never the address: its query may carry a token.
    std::string reason;
};

struct CurlLibrary;

// GET requests over libcurl's multi interface, driven by Poll from the frame loop: no thread,
// no call that waits. Only http and https, TLS verified, no redirects followed, each request
// bounded by HttpLimits.
class HttpFetch {
public:
    using Done = std::function<void(const HttpResponse&)>;

    explicit HttpFetch(HttpLimits limits = {});
    ~HttpFetch();
    HttpFetch(const HttpFetch&) = delete;
    HttpFetch& operator=(const HttpFetch&) = delete;

    // Starts a request; done runs from a later Poll, never from inside Get, also when the
    // address is refused at once. Returns the request's id.
    int Get(const std::string& url, Done done);
    // done never runs.
    void Cancel(int request);
    // Moves every transfer on without waiting and runs done for those that ended.
    void Poll();
    bool IsBusy() const { return !waiting_.empty() || !transfers_.empty() || !ended_.empty(); }

private:
    struct Transfer;
    struct Ended {
        int request;
        HttpResponse response;
    };

    // A request made and not yet handed to the client (the browser's starts at once).
    struct Waiting {
        int request;
        std::string url;
    };

#ifndef __EMSCRIPTEN__
    bool OpenClient(std::string& why);
    void Start(int request, const std::string& url);
    Ended Finish(Transfer& transfer, CURLcode result);
#endif
    // Ends the request with that outcome; its handler runs from the next RunEndedHandlers.
    void Fail(int request, HttpOutcome outcome, std::string reason);
    void RunEndedHandlers();

    HttpLimits limits_;
#ifndef __EMSCRIPTEN__
    const CurlLibrary* curl_ = nullptr;
    CURLM* multi_ = nullptr;
#endif
    std::vector<Waiting> waiting_;
    std::map<int, std::unique_ptr<Transfer>> transfers_;
    std::deque<Ended> ended_;
    std::map<int, Done> done_;
    int lastRequest_ = 0;
};

}  // namespace stillframe
