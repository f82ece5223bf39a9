#include "engine/services/remote/http_get.h"

#include <curl/curl.h>

#include <filesystem>
#include <mutex>

namespace Engine {
namespace {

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

}  // namespace

void HttpGlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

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
    HttpGlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "libcurl could not start a transfer";
        return result;
    }
    Download download;
    download.maxBytes = maxBytes;
    char errorText[CURL_ERROR_SIZE] = {};
    const long timeoutMs = static_cast<long>(timeoutSeconds * 1000.0);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for timeouts
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &download);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "twinroll");
    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        result.transferred = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
        curl_off_t retryAfter = 0;
        if (curl_easy_getinfo(curl, CURLINFO_RETRY_AFTER, &retryAfter) == CURLE_OK && retryAfter > 0)
            result.retryAfterSeconds = static_cast<double>(retryAfter);
        result.body = std::move(download.body);
    } else if (download.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "the answer is larger than " + std::to_string(maxBytes) + " bytes";
    } else {
        result.error = errorText[0] ? errorText : curl_easy_strerror(code);
    }
    curl_easy_cleanup(curl);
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
