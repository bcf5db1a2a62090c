// HttpFetch in a browser, through emscripten's fetch (an XMLHttpRequest underneath), in place of
// HttpFetch.cpp's libcurl. The same bounds and the same outcomes, so RemoteConfig sees a failed
// or an odd answer the same way in both builds. The browser verifies TLS itself, offers no
// separate connect timeout (the whole request's bound covers it), and needs the server to allow
// the game's origin (CORS); an answer it blocks is a failure like a refused connection.
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "services/HttpFetch.h"

namespace stillframe {

namespace {

bool IsHttpAddress(const std::string& url) {
    std::string scheme = url.substr(0, url.find(':'));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool http = scheme == "http" || scheme == "https";
    return http && url.compare(scheme.size(), 3, "://") == 0 && url.size() > scheme.size() + 3;
}

// emscripten 3.1.6 frees a fetch closed in flight without stopping its request, whose later
// events would write into the freed memory; so the request is stopped here first, its handlers
// dropped. Fetch.xhrs is that version's table of requests, at fetch id - 1.
EM_JS(void, StopRequest, (unsigned id), {
    var xhr = Fetch.xhrs[id - 1];
    if (!xhr) return;
    xhr.onload = xhr.onerror = xhr.ontimeout = xhr.onprogress = xhr.onreadystatechange = null;
    xhr.abort();
});

// The request answered from another address than the one asked: the browser followed a
// redirect, which the game does not take (libcurl is told not to follow them).
EM_JS(int, WasRedirected, (unsigned id), {
    var xhr = Fetch.xhrs[id - 1];
    if (!xhr || !xhr.responseURL) return 0;
    var asked = new URL(xhr.url_, location.href);
    asked.hash = "";
    return asked.href != xhr.responseURL ? 1 : 0;
});

}  // namespace

struct HttpFetch::Transfer {
    static constexpr unsigned short kDone = 4;  // XMLHttpRequest.DONE

    int request = 0;
    emscripten_fetch_t* fetch = nullptr;
    HttpLimits limits;
    double startedMs = 0;
    bool ended = false;
    HttpResponse response;

    ~Transfer() { Stop(); }

    void Stop() {
        if (!fetch) return;
        if (fetch->readyState != kDone) StopRequest(fetch->id);
        // Closing in flight calls the error handler at once; it must find no transfer.
        fetch->userData = nullptr;
        emscripten_fetch_close(fetch);
        fetch = nullptr;
    }

    void End(HttpOutcome outcome, std::string reason) {
        ended = true;
        response.outcome = outcome;
        response.reason = std::move(reason);
    }

    void TooLarge() {
        End(HttpOutcome::TooLarge,
            "the answer is larger than " + std::to_string(limits.maxBodyBytes) + " bytes");
    }

    // The browser calls these between frames; they only note the outcome, which Poll hands on.
    static void Succeeded(emscripten_fetch_t* fetch) {
        auto* transfer = static_cast<Transfer*>(fetch->userData);
        if (!transfer || transfer->ended) return;
        transfer->response.status = fetch->status;
        if (fetch->numBytes > transfer->limits.maxBodyBytes) return transfer->TooLarge();
        if (WasRedirected(fetch->id)) {
            return transfer->End(HttpOutcome::HttpStatus, "the server redirected the request");
        }
        transfer->ended = true;
        transfer->response.outcome = HttpOutcome::Ok;
        transfer->response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    }

    static void Failed(emscripten_fetch_t* fetch) {
        auto* transfer = static_cast<Transfer*>(fetch->userData);
        if (!transfer || transfer->ended) return;
        transfer->response.status = fetch->status;
        if (fetch->status >= 300) {
            return transfer->End(HttpOutcome::HttpStatus, "the server answered with status " +
                                                              std::to_string(fetch->status));
        }
        // Status 0 says no more than that the browser got no answer it may show us.
        if (emscripten_get_now() - transfer->startedMs >= transfer->limits.totalTimeoutMs) {
            return transfer->TimedOut();
        }
        transfer->End(HttpOutcome::Failed,
                      "the browser got no answer (offline, refused, or not allowed by CORS)");
    }

    // Past the cap the request is stopped at once rather than read and thrown away.
    static void Progressed(emscripten_fetch_t* fetch) {
        auto* transfer = static_cast<Transfer*>(fetch->userData);
        if (!transfer || transfer->ended) return;
        const std::uint64_t cap = transfer->limits.maxBodyBytes;
        if (fetch->totalBytes > cap || fetch->dataOffset + fetch->numBytes > cap) {
            transfer->TooLarge();
            StopRequest(fetch->id);
        }
    }

    void TimedOut() {
        End(HttpOutcome::TimedOut,
            "no answer within " + std::to_string(limits.totalTimeoutMs) + " ms");
    }
};

HttpFetch::HttpFetch(HttpLimits limits) : limits_(limits) {}

HttpFetch::~HttpFetch() = default;

int HttpFetch::Get(const std::string& url, Done done) {
    const int request = ++lastRequest_;
    done_[request] = std::move(done);
    if (!IsHttpAddress(url)) {
        Fail(request, HttpOutcome::BadAddress, "the address is not an http or https address");
        return request;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->limits = limits_;
    transfer->startedMs = emscripten_get_now();

    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, "GET");
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // The browser's own bound, behind Poll's: either ends the request.
    attributes.timeoutMSecs = static_cast<unsigned long>(limits_.totalTimeoutMs);
    attributes.userData = transfer.get();
    attributes.onsuccess = &Transfer::Succeeded;
    attributes.onerror = &Transfer::Failed;
    attributes.onprogress = &Transfer::Progressed;
    transfer->fetch = emscripten_fetch(&attributes, url.c_str());
    if (!transfer->fetch) {
        Fail(request, HttpOutcome::Failed, "the browser refused the request");
        return request;
    }
    transfers_.emplace(request, std::move(transfer));
    return request;
}

void HttpFetch::Cancel(int request) {
    done_.erase(request);
    transfers_.erase(request);
}

void HttpFetch::Poll() {
    const double now = emscripten_get_now();
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        Transfer& transfer = *it->second;
        if (!transfer.ended && now - transfer.startedMs >= limits_.totalTimeoutMs) {
            transfer.TimedOut();
        }
        if (!transfer.ended) {
            ++it;
            continue;
        }
        ended_.push_back({transfer.request, std::move(transfer.response)});
        it = transfers_.erase(it);
    }
    RunEndedHandlers();
}

}  // namespace stillframe
