#pragma once
// One GET of a small document over HTTP(S), or a file:// read, through libcurl, for the services that
// fetch their data (remote configuration). Blocking: call it on a worker thread (any thread will do).
#include <cstddef>
#include <optional>
#include <string>

namespace Engine {

// The library the fetches go through, opened on the first one.
inline constexpr const char* CURL_LIBRARY = "libcurl.so.4";

struct HttpGetResult {
    // The transfer itself worked (the server may still have answered with an error status).
    bool transferred = false;
    long status = 0;  // HTTP status; 0 for file:// reads
    std::string body;
    // Why nothing could be read ("Couldn't connect to server", "larger than 65536 bytes", ...).
    std::string error;
    // The server's Retry-After, in seconds, when it sent one.
    std::optional<double> retryAfterSeconds;

    bool Ok() const { return transferred && (status == 0 || (status >= 200 && status < 300)); }
};

// Only http, https and file URLs are used; redirects are followed (at most 3) to http and https only. A
// file:// URL must name a regular file. Gives up after timeoutSeconds, and on a body above maxBytes.
HttpGetResult HttpGet(const std::string& url, double timeoutSeconds, size_t maxBytes);

// The URL without what could be secret in it (user and password, query, fragment), for log lines.
std::string UrlForLog(const std::string& url);

}  // namespace Engine
