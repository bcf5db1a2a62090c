// The remote configuration's body reader: whatever a server (or a stale cache) answers must
// give values or a reason, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/RemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    const auto values = stillframe::RemoteConfig::ReadBody(
        std::string_view(reinterpret_cast<const char*>(data), size), why);
    // A refusal always says why.
    if (!values && why.empty()) __builtin_trap();
    return 0;
}
