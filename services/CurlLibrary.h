#pragma once

#include <curl/curl.h>

#include <string>

namespace stillframe {

// libcurl, opened when the first request is made rather than linked: it brings some thirty
// libraries (TLS, Kerberos, LDAP, SSH) whose loading would otherwise delay the first frame by
// more than anything the game itself does before it. The functions HttpFetch uses, by name.
struct CurlLibrary {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_url) url;
    decltype(&::curl_url_cleanup) url_cleanup;
    decltype(&::curl_url_set) url_set;
    decltype(&::curl_url_get) url_get;
    decltype(&::curl_free) free;

    // The library, opened and set up once for the process; null when it cannot be, with the
    // reason in `why`.
    static const CurlLibrary* Open(std::string& why);
};

}  // namespace stillframe
