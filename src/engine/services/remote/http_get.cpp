#include "engine/services/remote/http_get.h"

#include <curl/curl.h>

#include <filesystem>
#include <mutex>
#include <string>

#include "engine/services/shared_library.h"

namespace Engine {
namespace {

// libcurl is opened on the first download rather than linked: it brings some thirty libraries (TLS, LDAP,
// Kerberos, ...) that every run and every test process would otherwise map and relocate at start-up.
struct Curl {
    bool loaded = false;
    std::string error;
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
};

const Curl& LoadCurl() {
    static const Curl curl = [] {
        Curl c;
        SharedLibrary lib = SharedLibrary::Open(CURL_LIBRARY);
        lib.Find(c.globalInit, "curl_global_init");
        lib.Find(c.easyInit, "curl_easy_init");
        lib.Find(c.easySetopt, "curl_easy_setopt");
        lib.Find(c.easyPerform, "curl_easy_perform");
        lib.Find(c.easyGetinfo, "curl_easy_getinfo");
        lib.Find(c.easyStrerror, "curl_easy_strerror");
        lib.Find(c.easyCleanup, "curl_easy_cleanup");
        c.loaded = lib.ok();
        c.error = lib.error();
        return c;
    }();
    return curl;
}

struct Download {
    std::string body;
    size_t maxBytes = 0;
    bool tooLarge = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* download = static_cast<Download*>(user);
    const size_t bytes = size * count;
    if (download->body.size() + bytes > download->maxBytes) {
        download->tooLarge = true;
        return 0;  // makes libcurl stop with a write error
    }
    download->body.append(data, bytes);
    return bytes;
}

// "file:///a/b" -> "/a/b"; empty for anything else.
std::optional<std::filesystem::path> FilePath(const std::string& url) {
    constexpr std::string_view prefix = "file://";
    if (url.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    std::string rest = url.substr(prefix.size());
    if (rest.rfind("localhost/", 0) == 0) rest = rest.substr(9);
    return std::filesystem::path(rest);
}

// On the first download, on whichever worker thread makes it: libcurl's global set-up is thread-safe in the
// versions the game runs with (7.84 on), and the once-flag holds every other first caller until it is done.
void GlobalInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (const Curl& c = LoadCurl(); c.loaded) c.globalInit(CURL_GLOBAL_DEFAULT);
    });
}

}  // namespace

HttpGetResult HttpGet(const std::string& url, double timeoutSeconds, size_t maxBytes) {
    HttpGetResult result;
    if (auto path = FilePath(url)) {
        // A folder, a pipe or a device would hang or never end; only plain files are read.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(*path, ec)) {
            result.error = "'" + path->string() + "' is not a file that can be read";
            return result;
        }
    }
    GlobalInitOnce();
    const Curl& lib = LoadCurl();
    if (!lib.loaded) {
        result.error = lib.error;
        return result;
    }
    CURL* curl = lib.easyInit();
    if (!curl) {
        result.error = "libcurl could not start a transfer";
        return result;
    }
    Download download;
    download.maxBytes = maxBytes;
    char errorText[CURL_ERROR_SIZE] = {};
    const long timeoutMs = static_cast<long>(timeoutSeconds * 1000.0);
    lib.easySetopt(curl, CURLOPT_URL, url.c_str());
    lib.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    lib.easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    lib.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    lib.easySetopt(curl, CURLOPT_MAXREDIRS, 3L);
    lib.easySetopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    lib.easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    lib.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for timeouts
    lib.easySetopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    lib.easySetopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    lib.easySetopt(curl, CURLOPT_WRITEDATA, &download);
    lib.easySetopt(curl, CURLOPT_ERRORBUFFER, errorText);
    lib.easySetopt(curl, CURLOPT_USERAGENT, "twinroll");
    const CURLcode code = lib.easyPerform(curl);
    if (code == CURLE_OK) {
        result.transferred = true;
        lib.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
        curl_off_t retryAfter = 0;
        if (lib.easyGetinfo(curl, CURLINFO_RETRY_AFTER, &retryAfter) == CURLE_OK && retryAfter > 0)
            result.retryAfterSeconds = static_cast<double>(retryAfter);
        result.body = std::move(download.body);
    } else if (download.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "the answer is larger than " + std::to_string(maxBytes) + " bytes";
    } else {
        result.error = errorText[0] ? errorText : lib.easyStrerror(code);
    }
    lib.easyCleanup(curl);
    return result;
}

std::string UrlForLog(const std::string& url) {
    std::string out = url;
    if (const size_t cut = out.find_first_of("?#"); cut != std::string::npos) out = out.substr(0, cut);
    // scheme://user:password@host/... -> scheme://host/...
    if (const size_t scheme = out.find("://"); scheme != std::string::npos) {
        const size_t hostStart = scheme + 3;
        const size_t pathStart = out.find('/', hostStart);
        const size_t at = out.rfind('@', pathStart == std::string::npos ? out.size() : pathStart);
        if (at != std::string::npos && at >= hostStart) out.erase(hostStart, at + 1 - hostStart);
    }
    return out;
}

}  // namespace Engine
