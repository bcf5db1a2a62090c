#include "services/CurlLibrary.h"

#include <dlfcn.h>

#include <optional>

namespace stillframe {

namespace {

// The name Debian's libcurl4 packages install: the library's interface version, not its own.
constexpr const char* kLibraryFile = "libcurl.so.4";

template <class Function>
bool Find(void* library, const char* name, Function& into, std::string& missing) {
    into = reinterpret_cast<Function>(dlsym(library, name));
    if (!into && missing.empty()) missing = name;
    return into != nullptr;
}

std::optional<CurlLibrary> Load(std::string& why) {
    // Never closed: libcurl's global state lives as long as the process.
    void* library = dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = dlerror();
        why = std::string(kLibraryFile) + " cannot be loaded: " + (error ? error : "?");
        return std::nullopt;
    }
    CurlLibrary curl{};
    std::string missing;
    Find(library, "curl_global_init", curl.global_init, missing);
    Find(library, "curl_multi_init", curl.multi_init, missing);
    Find(library, "curl_multi_cleanup", curl.multi_cleanup, missing);
    Find(library, "curl_multi_add_handle", curl.multi_add_handle, missing);
    Find(library, "curl_multi_remove_handle", curl.multi_remove_handle, missing);
    Find(library, "curl_multi_perform", curl.multi_perform, missing);
    Find(library, "curl_multi_info_read", curl.multi_info_read, missing);
    Find(library, "curl_easy_init", curl.easy_init, missing);
    Find(library, "curl_easy_cleanup", curl.easy_cleanup, missing);
    Find(library, "curl_easy_setopt", curl.easy_setopt, missing);
    Find(library, "curl_easy_getinfo", curl.easy_getinfo, missing);
    Find(library, "curl_easy_strerror", curl.easy_strerror, missing);
    Find(library, "curl_url", curl.url, missing);
    Find(library, "curl_url_cleanup", curl.url_cleanup, missing);
    Find(library, "curl_url_set", curl.url_set, missing);
    Find(library, "curl_url_get", curl.url_get, missing);
    Find(library, "curl_free", curl.free, missing);
    if (!missing.empty()) {
        why = std::string(kLibraryFile) + " is too old: it has no " + missing;
        return std::nullopt;
    }
    if (curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        why = std::string(kLibraryFile) + " could not be set up";
        return std::nullopt;
    }
    return curl;
}

}  // namespace

const CurlLibrary* CurlLibrary::Open(std::string& why) {
    static std::string reason;
    static const std::optional<CurlLibrary> library = Load(reason);
    why = reason;
    return library ? &*library : nullptr;
}

}  // namespace stillframe
