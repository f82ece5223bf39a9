// The browser build's stand-in for libcurl, which it leaves out: a page may only fetch what its own origin
// allows, so the remote configuration is not fetched there and starts from its defaults, as it does offline.
// Every transfer fails to start; the rest keeps the desktop's fetch code compiling.
#pragma once
#include <cstdint>

typedef void CURL;
typedef int64_t curl_off_t;
typedef enum { CURLE_OK = 0, CURLE_FAILED_INIT = 2, CURLE_FILESIZE_EXCEEDED = 63 } CURLcode;
typedef enum {
    CURLOPT_URL, CURLOPT_USERAGENT, CURLOPT_WRITEDATA, CURLOPT_WRITEFUNCTION, CURLOPT_ERRORBUFFER,
    CURLOPT_FOLLOWLOCATION, CURLOPT_MAXREDIRS, CURLOPT_MAXFILESIZE_LARGE, CURLOPT_NOSIGNAL,
    CURLOPT_PROTOCOLS_STR, CURLOPT_REDIR_PROTOCOLS_STR, CURLOPT_TIMEOUT_MS, CURLOPT_CONNECTTIMEOUT_MS
} CURLoption;
typedef enum { CURLINFO_RESPONSE_CODE, CURLINFO_RETRY_AFTER } CURLINFO;
#define CURL_ERROR_SIZE 256
#define CURL_GLOBAL_DEFAULT 3

inline CURLcode curl_global_init(long) { return CURLE_OK; }
inline CURL* curl_easy_init() { return nullptr; }
inline CURLcode curl_easy_setopt(CURL*, CURLoption, ...) { return CURLE_FAILED_INIT; }
inline CURLcode curl_easy_perform(CURL*) { return CURLE_FAILED_INIT; }
inline CURLcode curl_easy_getinfo(CURL*, CURLINFO, ...) { return CURLE_FAILED_INIT; }
inline void curl_easy_cleanup(CURL*) {}
inline const char* curl_easy_strerror(CURLcode) { return "the browser build makes no transfers"; }
