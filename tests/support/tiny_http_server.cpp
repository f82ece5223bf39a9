/*
 * Answers HTTP requests on the loopback address from one background thread, one connection at a
 * time. The constructor opens the listener and starts the loop, which reads a request head, counts
 * it, sends the current answer and closes the connection. A mutex guards the answer's parts
 * because the test may change them meanwhile.
 */
#include "support/tiny_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace TestSupport {

TinyHttpServer::TinyHttpServer() {
    _listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (_listener < 0) throw std::runtime_error("test server: no socket");
    const int yes = 1;
    ::setsockopt(_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;  // any free port
    if (::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(_listener, 8) != 0)
        throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    socklen_t length = sizeof address;
    ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
    _thread = std::thread([this] { Loop(); });
}

TinyHttpServer::~TinyHttpServer() {
    _stop = true;
    ::shutdown(_listener, SHUT_RDWR);
    // The listener is closed only after the join, since the loop may still be polling that
    // descriptor.
    if (_thread.joinable()) _thread.join();
    ::close(_listener);
}

std::string TinyHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

void TinyHttpServer::Answer(int status, std::string body, std::string headers) {
    std::lock_guard lock(_mutex);
    _status = status;
    _body = std::move(body);
    _headers = std::move(headers);
}

void TinyHttpServer::Loop() {
    while (!_stop) {
        pollfd waiting{_listener, POLLIN, 0};
        // The 100 ms limit brings the loop back to check _stop even when nobody connects.
        if (::poll(&waiting, 1, 100) <= 0) continue;
        const int client = ::accept(_listener, nullptr, nullptr);
        if (client < 0) continue;
        // Reads the request head; the body of a GET is empty.
        std::string request;
        char buffer[1024];
        // Searches all bytes so far, as the blank line may be split between two reads.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            request.append(buffer, static_cast<size_t>(got));
        }
        // Counted before sending, so a client holding its answer is already included in
        // requests().
        ++_requests;
        std::string answer;
        {
            std::lock_guard lock(_mutex);
            answer = "HTTP/1.1 " + std::to_string(_status) + " Test\r\nContent-Type: application/json\r\n" +
                     "Content-Length: " + std::to_string(_body.size()) + "\r\nConnection: close\r\n" + _headers +
                     "\r\n" + _body;
        }
        size_t sent = 0;
        while (sent < answer.size()) {
            // send may take only part of the data; MSG_NOSIGNAL turns a closed peer into an error
            // instead of a SIGPIPE that could end the process.
            const ssize_t n = ::send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        ::close(client);
    }
}

}  // namespace TestSupport
