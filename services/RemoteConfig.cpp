#include "services/RemoteConfig.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "screens/Links.h"

namespace stillframe {

namespace {

// The whole last good answer, as one compact JSON text: an answer is replaced whole, and an
// empty one still says that the server was reached.
constexpr std::string_view kCachedAnswer = "answer";

// Reads a body as a flat object of numbers without building a document: a nested value, an
// array or a value of another type stops the parse at once.
class FlatNumbers {
public:
    using json = nlohmann::json;

    RemoteConfig::Values values;
    std::string why;

    bool null() { return Refuse("a null"); }
    bool boolean(bool) { return Refuse("a true or false"); }
    bool number_integer(json::number_integer_t value) { return Take(static_cast<double>(value)); }
    bool number_unsigned(json::number_unsigned_t value) { return Take(static_cast<double>(value)); }
    bool number_float(json::number_float_t value, const json::string_t&) { return Take(value); }
    bool string(json::string_t&) { return Refuse("a text"); }
    bool binary(json::binary_t&) { return Refuse("binary data"); }
    bool start_object(std::size_t) {
        if (depth_ > 0) return Refuse("an object");
        ++depth_;
        return true;
    }
    bool key(json::string_t& name) {
        key_ = name;
        return true;
    }
    bool end_object() {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) { return Refuse("a list"); }
    bool end_array() { return false; }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
        why = "it is not JSON (at byte " + std::to_string(position) + ")";
        return false;
    }

private:
    bool Take(double value) {
        if (depth_ != 1) return Refuse("a number");
        values.insert_or_assign(key_, value);
        return true;
    }
    bool Refuse(std::string_view what) {
        why = depth_ == 0 ? "it is not a JSON object"
                          : "\"" + key_ + "\" holds " + std::string(what) + ", not a number";
        return false;
    }

    int depth_ = 0;
    std::string key_;
};

std::string WithAttributes(std::string url, const RemoteConfig::Attributes& user,
                           const RemoteConfig::Attributes& app) {
    char separator = url.find('?') == std::string::npos ? '?' : '&';
    for (const auto& [prefix, attributes] : {std::pair{"user.", &user}, std::pair{"app.", &app}}) {
        for (const auto& [name, value] : *attributes) {
            url += separator;
            url += Links::PercentEncode(prefix + name);
            url += '=';
            url += Links::PercentEncode(value);
            separator = '&';
        }
    }
    return url;
}

}  // namespace

RemoteConfig::RemoteConfig(engine::Engine& engine, std::string url, HttpLimits limits)
    : engine_(engine), url_(std::move(url)), http_(limits) {
    serviceId_ = engine_.AddService([this] { Poll(); }, [this] { return IsBusy(); });
}

RemoteConfig::~RemoteConfig() {
    engine_.RemoveService(serviceId_);
}

engine::StoreTable& RemoteConfig::Cache() {
    return engine_.Store().Table(kCacheTable);
}

void RemoteConfig::AddFetchCompleteHandler(std::weak_ptr<engine::Lifetime> owner, Handler handler) {
    RemoveFetchCompleteHandler(owner);
    handlers_.push_back({std::move(owner), std::move(handler)});
}

void RemoteConfig::RemoveFetchCompleteHandler(const std::weak_ptr<engine::Lifetime>& owner) {
    std::erase_if(handlers_, [&](const Registered& registered) {
        return !registered.owner.owner_before(owner) && !owner.owner_before(registered.owner);
    });
}

void RemoteConfig::Fetch(const Attributes& userAttributes, const Attributes& appAttributes) {
    if (request_ || unsent_ || offline_) return;
    if (url_.empty()) {
        ConfigResponse response;
        response.reason = "no address is set";
        offline_ = response;
        return;
    }
    // Sent by the next Poll, so the screen that asks draws its first frame without waiting for
    // the request to go out.
    unsent_ = WithAttributes(url_, userAttributes, appAttributes);
}

double RemoteConfig::GetNumber(std::string_view key, double defaultValue) const {
    const auto found = values_.find(key);
    return found == values_.end() ? defaultValue : found->second;
}

void RemoteConfig::Poll() {
    // Every answer goes through the cache, which waits for the store's file.
    if (engine_.Store().Opening()) return;
    if (unsent_) {
        request_ = http_.Get(std::move(*unsent_),
                             [this](const HttpResponse& response) { Answer(response); });
        unsent_.reset();
    }
    http_.Poll();
    if (offline_) {
        ConfigResponse response = std::move(*offline_);
        offline_.reset();
        Answer(HttpResponse{HttpOutcome::BadAddress, 0, {}, response.reason});
    }
}

bool RemoteConfig::IsBusy() const {
    return unsent_.has_value() || http_.IsBusy() || offline_.has_value();
}

std::optional<RemoteConfig::Values> RemoteConfig::ReadBody(std::string_view body,
                                                           std::string& why) {
    FlatNumbers reader;
    if (!nlohmann::json::sax_parse(body, &reader)) {
        why = reader.why.empty() ? "it is not a JSON object" : reader.why;
        return std::nullopt;
    }
    return std::move(reader.values);
}

void RemoteConfig::Answer(const HttpResponse& http) {
    request_.reset();
    ConfigResponse response;
    std::string why = http.reason;
    if (http.outcome == HttpOutcome::Ok) {
        if (std::optional<Values> values = ReadBody(http.body, why)) {
            values_ = std::move(*values);
            nlohmann::json cached = nlohmann::json::object();
            for (const auto& [key, value] : values_)
                cached[key] = value;
            Cache().SetString(kCachedAnswer, cached.dump(-1, ' ', false,
                                                         nlohmann::json::error_handler_t::replace));
            response.origin = ConfigOrigin::Server;
            Deliver(response);
            return;
        }
        why = "the answer is not usable: " + why;
    }
    std::string ignored;
    if (std::optional<Values> cached = ReadBody(Cache().GetString(kCachedAnswer), ignored)) {
        values_ = std::move(*cached);
        response.origin = ConfigOrigin::Cache;
    } else {
        values_ = defaults_;
        response.origin = ConfigOrigin::Defaults;
    }
    response.reason = why;
    // Running without an address is a choice, not a fault worth a line on every visit.
    if (!url_.empty()) {
        engine_.GetLog().Info(
            "Remote configuration not fetched (" + why + "); using the " +
            (response.origin == ConfigOrigin::Cache ? "last answer" : "defaults"));
    }
    Deliver(response);
}

void RemoteConfig::Deliver(const ConfigResponse& response) {
    // A handler may register or remove handlers, or its owner may go while others run.
    const std::vector<Registered> handlers = handlers_;
    for (const Registered& registered : handlers) {
        const auto owner = registered.owner.lock();
        if (owner && owner->alive && registered.handler) registered.handler(response);
    }
    std::erase_if(handlers_, [](const Registered& registered) {
        const auto owner = registered.owner.lock();
        return !owner || !owner->alive;
    });
}

}  // namespace stillframe
