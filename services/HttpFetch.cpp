#include "services/HttpFetch.h"

#include <string_view>
#include <utility>
#include <vector>

#include "services/CurlLibrary.h"

namespace stillframe {

namespace {

constexpr const char* kProtocols = "http,https";
// Loopback is never sent through a proxy the environment names.
constexpr const char* kNoProxy = "localhost,127.0.0.1,::1";

// Checked here as well as by CURLOPT_PROTOCOLS_STR, so a wrong setting gets a clear reason.
bool IsHttpAddress(const CurlLibrary& curl, const std::string& url) {
    CURLU* parsed = curl.url();
    if (!parsed) return false;
    bool ok = false;
    char* scheme = nullptr;
    if (curl.url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl.url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && scheme) {
        const std::string name(scheme);
        ok = name == "http" || name == "https";
    }
    curl.free(scheme);
    curl.url_cleanup(parsed);
    return ok;
}

}  // namespace

struct HttpFetch::Transfer {
    const CurlLibrary& curl;
    int request;
    std::size_t maxBody;
    std::size_t maxHeader;
    CURL* easy = nullptr;
    std::string body;
    bool tooLarge = false;
    std::size_t headerBytes = 0;
    bool headerTooLarge = false;
    bool headerEnded = false;

    Transfer(const CurlLibrary& library, int id, const HttpLimits& limits)
        : curl(library),
          request(id),
          maxBody(limits.maxBodyBytes),
          maxHeader(limits.maxHeaderBytes) {}
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    ~Transfer() {
        if (easy) curl.easy_cleanup(easy);
    }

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

    // Called once for each whole header line. An empty line ends a block of them; a status
    // line starts one (an interim answer such as 100 Continue has a block of its own).
    static std::size_t Header(char* data, std::size_t size, std::size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        transfer.headerBytes += bytes;
        if (transfer.headerBytes > transfer.maxHeader) {
            transfer.headerTooLarge = true;
            return 0;
        }
        const std::string_view line(data, bytes);
        if (line == "\r\n" || line == "\n") transfer.headerEnded = true;
        if (line.starts_with("HTTP/")) transfer.headerEnded = false;
        return bytes;
    }

    std::string HeaderTooLong() const {
        return "response header too long (over " + std::to_string(maxHeader) + " bytes)";
    }
};

HttpFetch::HttpFetch(HttpLimits limits) : limits_(limits) {}

HttpFetch::~HttpFetch() {
    for (auto& [request, transfer] : transfers_)
        curl_->multi_remove_handle(multi_, transfer->easy);
    transfers_.clear();
    if (multi_) curl_->multi_cleanup(multi_);
}

int HttpFetch::Get(const std::string& url, Done done) {
    const int request = ++lastRequest_;
    done_[request] = std::move(done);
    // Started by the next Poll, which opens libcurl first if need be: a request made while the
    // first screen is built then never holds its first frame back.
    waiting_.push_back({request, url});
    return request;
}

bool HttpFetch::OpenClient(std::string& why) {
    if (multi_) return true;
    curl_ = CurlLibrary::Open(why);
    if (curl_) multi_ = curl_->multi_init();
    if (curl_ && !multi_) why = "libcurl could not make a transfer set";
    return multi_ != nullptr;
}

void HttpFetch::Start(int request, const std::string& url) {
    std::string why;
    if (!OpenClient(why)) {
        Fail(request, HttpOutcome::Failed, "the HTTP client could not start: " + why);
        return;
    }
    const CurlLibrary& curl = *curl_;
    if (!IsHttpAddress(curl, url)) {
        Fail(request, HttpOutcome::BadAddress, "the address is not an http or https address");
        return;
    }
    auto transfer = std::make_unique<Transfer>(curl, request, limits_);
    transfer->easy = curl.easy_init();
    if (!transfer->easy) {
        Fail(request, HttpOutcome::Failed, "the HTTP client could not start");
        return;
    }
    CURL* easy = transfer->easy;
    const curl_off_t maxBody = static_cast<curl_off_t>(limits_.maxBodyBytes);
    const auto setopt = curl.easy_setopt;
    const bool set =
        setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK &&
        setopt(easy, CURLOPT_PROTOCOLS_STR, kProtocols) == CURLE_OK &&
        setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols) == CURLE_OK &&
        // A redirect is an answer we do not take: it could lead anywhere.
        setopt(easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
        setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
        setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
        setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs) == CURLE_OK &&
        setopt(easy, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs) == CURLE_OK &&
        // Without it, a name lookup's timeout would use signals, which the game does not own.
        setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        setopt(easy, CURLOPT_NOPROXY, kNoProxy) == CURLE_OK &&
        setopt(easy, CURLOPT_MAXFILESIZE_LARGE, maxBody) == CURLE_OK &&
        setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write) == CURLE_OK &&
        setopt(easy, CURLOPT_WRITEDATA, transfer.get()) == CURLE_OK &&
        setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::Header) == CURLE_OK &&
        setopt(easy, CURLOPT_HEADERDATA, transfer.get()) == CURLE_OK &&
        setopt(easy, CURLOPT_PRIVATE, transfer.get()) == CURLE_OK &&
        setopt(easy, CURLOPT_USERAGENT, "Stillframe") == CURLE_OK &&
        curl.multi_add_handle(multi_, easy) == CURLM_OK;
    if (!set) {
        Fail(request, HttpOutcome::Failed, "the HTTP client refused the request");
        return;
    }
    transfers_.emplace(request, std::move(transfer));
}

void HttpFetch::Cancel(int request) {
    done_.erase(request);
    std::erase_if(waiting_, [request](const Waiting& each) { return each.request == request; });
    const auto found = transfers_.find(request);
    if (found == transfers_.end()) return;
    curl_->multi_remove_handle(multi_, found->second->easy);
    transfers_.erase(found);
}

HttpFetch::Ended HttpFetch::Finish(Transfer& transfer, CURLcode result) {
    HttpResponse response;
    switch (result) {
        case CURLE_OK: {
            long status = 0;
            curl_->easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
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
        case CURLE_OUT_OF_MEMORY:
            // libcurl refuses one header line of more than CURL_MAX_HTTP_HEADER bytes before
            // it reaches Header, and calls that running out of memory.
            if (!transfer.headerEnded) {
                response.outcome = HttpOutcome::TooLarge;
                response.reason = transfer.HeaderTooLong();
                break;
            }
            [[fallthrough]];
        case CURLE_FILESIZE_EXCEEDED:
        case CURLE_WRITE_ERROR:
            if (transfer.headerTooLarge) {
                response.outcome = HttpOutcome::TooLarge;
                response.reason = transfer.HeaderTooLong();
                break;
            }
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
            response.reason = curl_->easy_strerror(result);
            break;
    }
    return {transfer.request, std::move(response)};
}

void HttpFetch::Poll() {
    std::vector<Waiting> waiting;
    waiting.swap(waiting_);
    for (const Waiting& each : waiting)
        Start(each.request, each.url);
    if (!transfers_.empty()) {
        int running = 0;
        curl_->multi_perform(multi_, &running);
        int queued = 0;
        while (CURLMsg* message = curl_->multi_info_read(multi_, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            char* owner = nullptr;
            curl_->easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
            auto* transfer = reinterpret_cast<Transfer*>(owner);
            if (!transfer) continue;
            ended_.push_back(Finish(*transfer, message->data.result));
            curl_->multi_remove_handle(multi_, transfer->easy);
            transfers_.erase(transfer->request);
        }
    }
    RunEndedHandlers();
}

}  // namespace stillframe
