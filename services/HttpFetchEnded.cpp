#include "services/HttpFetch.h"

#include <utility>

// What both builds' clients share: how a request ends and how its handler is run.
namespace stillframe {

void HttpFetch::Fail(int request, HttpOutcome outcome, std::string reason) {
    HttpResponse response;
    response.outcome = outcome;
    response.reason = std::move(reason);
    ended_.push_back({request, std::move(response)});
}

void HttpFetch::RunEndedHandlers() {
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
