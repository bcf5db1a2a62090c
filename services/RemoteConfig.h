#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Handle.h"
#include "services/HttpFetch.h"

namespace engine {
class Engine;
class StoreTable;
}  // namespace engine

namespace stillframe {

// Where the values of an answer came from.
enum class ConfigOrigin { Server, Cache, Defaults };

struct ConfigResponse {
    ConfigOrigin origin = ConfigOrigin::Defaults;
    // Why the server's answer was not taken, for the cache and the defaults.
    std::string reason;
};

// The remote configuration: one GET to the configured address, whose answer is a JSON object
// of keys and numbers, {"UpdateStr": 1.5}. A good answer is kept in the store's table
// "remote_config"; an answer that cannot be had (no address, refused, timed out, too large,
// not such an object) is replaced by the last good one, else by the defaults, and every
// answer says which it is. Registers itself with the engine, which polls it every frame; the
// run hands it to the game session.
class RemoteConfig {
public:
    static constexpr std::string_view kCacheTable = "remote_config";
    using Attributes = std::map<std::string, std::string>;
    using Values = std::map<std::string, double, std::less<>>;
    using Handler = std::function<void(const ConfigResponse&)>;

    // An empty address never goes to the network: answers come from the cache or defaults.
    RemoteConfig(engine::Engine& engine, std::string url, HttpLimits limits = {});
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    void SetDefaults(Values defaults) { defaults_ = std::move(defaults); }
    // Runs for every answer while its owner lives; an owner has one handler, a second
    // registration replaces the first.
    void AddFetchCompleteHandler(std::weak_ptr<engine::Lifetime> owner, Handler handler);
    void RemoveFetchCompleteHandler(const std::weak_ptr<engine::Lifetime>& owner);
    // Asks for the configuration; the answer reaches the handlers from a later frame. While a
    // request is on its way, asking again waits for that one. Attributes travel as query
    // parameters "user.<key>" and "app.<key>".
    void Fetch(const Attributes& userAttributes, const Attributes& appAttributes);
    // A number of the last answer.
    double GetNumber(std::string_view key, double defaultValue) const;

    void Poll();
    bool IsBusy() const;

    // The values of a body, or nothing with why not in `why`: it must be one JSON object whose
    // members are all numbers.
    static std::optional<Values> ReadBody(std::string_view body, std::string& why);

private:
    struct Registered {
        std::weak_ptr<engine::Lifetime> owner;
        Handler handler;
    };

    void Answer(const HttpResponse& response);
    void Deliver(const ConfigResponse& response);

    // Asked for when an answer comes rather than at the start, which may come before the
    // store's file opens (KeyValueStore::OpenLater).
    engine::StoreTable& Cache();

    engine::Engine& engine_;
    std::string url_;
    HttpFetch http_;
    Values defaults_;
    Values values_;
    std::vector<Registered> handlers_;
    // The address of a request asked for and not yet sent, then the request on its way.
    std::optional<std::string> unsent_;
    std::optional<int> request_;
    // An answer known without the network, given at the next Poll as the server's would be.
    std::optional<ConfigResponse> offline_;
    int serviceId_ = 0;
};

}  // namespace stillframe
