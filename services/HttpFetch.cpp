#include "services/HttpFetch.h"

#include <utility>
#include <vector>

namespace stillframe {

namespace {

constexpr const char* kProtocols = "http,https";
// Loopback is never sent through a proxy the environment names.
constexpr const char* kNoProxy = "localhost,127.0.0.1,::1";

void InitCurlOnce() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

// Checked here as well as by CURLOPT_PROTOCOLS_STR, so a wrong setting gets a clear reason.
bool IsHttpAddress(const std::string& url) {
    CURLU* parsed = curl_url();
    if (!parsed) return false;
    bool ok = false;
    char* scheme = nullptr;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && scheme) {
        const std::string name(scheme);
        ok = name == "http" || name == "https";
    }
    curl_free(scheme);
    curl_url_cleanup(parsed);
    return ok;
}

}  // namespace

struct HttpFetch::Transfer {
    int request = 0;
    CURL* easy = nullptr;
    std::string body;
    std::size_t maxBody = 0;
    bool tooLarge = false;

    ~Transfer() { curl_easy_cleanup(easy); }

    // Past the cap the transfer is aborted at once rather than read and thrown away.
    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        if (bytes > transfer.maxBody - transfer.body.size()) {
            transfer.tooLarge = true;
            return 0;
        }
        transfer.body.append(data, bytes);
        return bytes;
    }
};

HttpFetch::HttpFetch(HttpLimits limits) : limits_(limits) {
    InitCurlOnce();
    multi_ = curl_multi_init();
}

HttpFetch::~HttpFetch() {
    for (auto& [request, transfer] : transfers_) {
        if (multi_) curl_multi_remove_handle(multi_, transfer->easy);
    }
    transfers_.clear();
    if (multi_) curl_multi_cleanup(multi_);
}

void HttpFetch::Fail(int request, HttpOutcome outcome, std::string reason) {
    HttpResponse response;
    response.outcome = outcome;
    response.reason = std::move(reason);
    ended_.push_back({request, std::move(response)});
}

int HttpFetch::Get(const std::string& url, Done done) {
    const int request = ++lastRequest_;
    done_[request] = std::move(done);
    if (!IsHttpAddress(url)) {
        Fail(request, HttpOutcome::BadAddress, "the address is not an http or https address");
        return request;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->maxBody = limits_.maxBodyBytes;
    transfer->easy = curl_easy_init();
    if (!multi_ || !transfer->easy) {
        Fail(request, HttpOutcome::Failed, "the HTTP client could not start");
        return request;
    }
    CURL* easy = transfer->easy;
    const curl_off_t maxBody = static_cast<curl_off_t>(limits_.maxBodyBytes);
    const bool set =
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kProtocols) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols) == CURLE_OK &&
        // A redirect is an answer we do not take: it could lead anywhere.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs) == CURLE_OK &&
        // Without it, a name lookup's timeout would use signals, which the game does not own.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_NOPROXY, kNoProxy) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, maxBody) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get()) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get()) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Stillframe") == CURLE_OK &&
        curl_multi_add_handle(multi_, easy) == CURLM_OK;
    if (!set) {
        Fail(request, HttpOutcome::Failed, "the HTTP client refused the request");
        return request;
    }
    transfers_.emplace(request, std::move(transfer));
    return request;
}

void HttpFetch::Cancel(int request) {
    done_.erase(request);
    const auto found = transfers_.find(request);
    if (found == transfers_.end()) return;
    curl_multi_remove_handle(multi_, found->second->easy);
    transfers_.erase(found);
}

HttpFetch::Ended HttpFetch::Finish(Transfer& transfer, CURLcode result) {
    HttpResponse response;
    switch (result) {
        case CURLE_OK: {
            long status = 0;
            curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
            response.status = status;
            if (status >= 200 && status < 300) {
                response.outcome = HttpOutcome::Ok;
                response.body = std::move(transfer.body);
            } else {
                response.outcome = HttpOutcome::HttpStatus;
                response.reason = "the server answered with status " + std::to_string(status);
            }
            break;
        }
        case CURLE_OPERATION_TIMEDOUT:
            response.outcome = HttpOutcome::TimedOut;
            response.reason = "no answer within " + std::to_string(limits_.totalTimeoutMs) + " ms";
            break;
        case CURLE_COULDNT_CONNECT:
            response.outcome = HttpOutcome::Refused;
            response.reason = "the server refused the connection";
            break;
        case CURLE_FILESIZE_EXCEEDED:
        case CURLE_WRITE_ERROR:
            if (result == CURLE_FILESIZE_EXCEEDED || transfer.tooLarge) {
                response.outcome = HttpOutcome::TooLarge;
                response.reason =
                    "the answer is larger than " + std::to_string(limits_.maxBodyBytes) + " bytes";
                break;
            }
            [[fallthrough]];
        default:
            // libcurl's own words for it; its error buffer could quote the address.
            response.outcome = HttpOutcome::Failed;
            response.reason = curl_easy_strerror(result);
            break;
    }
    return {transfer.request, std::move(response)};
}

void HttpFetch::Poll() {
    if (!transfers_.empty()) {
        int running = 0;
        curl_multi_perform(multi_, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            char* owner = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
            auto* transfer = reinterpret_cast<Transfer*>(owner);
            if (!transfer) continue;
            ended_.push_back(Finish(*transfer, message->data.result));
            curl_multi_remove_handle(multi_, transfer->easy);
            transfers_.erase(transfer->request);
        }
    }
    // Handlers may start or cancel requests, so they run on a list taken off first.
    std::deque<Ended> ended;
    ended.swap(ended_);
    for (Ended& each : ended) {
        const auto found = done_.find(each.request);
        if (found == done_.end()) continue;
        Done done = std::move(found->second);
        done_.erase(found);
        if (done) done(each.response);
    }
}

}  // namespace stillframe
