#pragma once
// A one-file HTTP server on 127.0.0.1 for tests of code that fetches over the network: it answers every GET
// with the status, headers and body it was given (changeable while it runs) and counts the requests.
// Started on a free port by the constructor, stopped by the destructor.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace TestSupport {

class TinyHttpServer {
public:
    TinyHttpServer();
    ~TinyHttpServer();
    TinyHttpServer(const TinyHttpServer&) = delete;
    TinyHttpServer& operator=(const TinyHttpServer&) = delete;

    int port() const { return _port; }
    // http://127.0.0.1:PORT + path
    std::string Url(const std::string& path = "/remote_config.json") const;
    // What every following request gets. `headers` are extra lines, each ending in \r\n.
    void Answer(int status, std::string body, std::string headers = {});
    int requests() const { return _requests.load(); }

private:
    void Loop();

    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::atomic<int> _requests{0};
    std::mutex _mutex;
    int _status = 200;
    std::string _body = "{}";
    std::string _headers;
    std::thread _thread;
};

}  // namespace TestSupport
