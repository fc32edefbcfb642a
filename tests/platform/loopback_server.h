// A small HTTP/1.1 server on 127.0.0.1 for the web-request tests: a fixed table of routes.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vm::test {

struct received_request {
  std::string method;
  std::string target;                          // path and query, as sent
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

// Listens on an ephemeral port of 127.0.0.1 only and serves one connection at
// a time on its own thread, closing each after one answer. Every wait is cut
// into short slices that watch the stop flag, so the destructor returns within
// a fraction of a second whatever a client is doing.
//
// Routes: GET /hello -> 200 "hi"; GET /created -> 201 "made"; POST /echo ->
// 200 with the request body; POST /sink -> 200 with the body's length in
// decimal (for bodies too long to echo); GET /error -> 500 "boom"; GET /redirect -> 302 to
// /hello; GET /loop -> 302 to itself; GET /slow -> 200 "late" after 2 s;
// GET /bytes/N -> N bytes with a Content-Length; GET /stream/N -> N bytes
// ended by closing the connection; anything else -> 404 "missing".
class loopback_server final {
 public:
  loopback_server() {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listen_fd_ < 0) return;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(listen_fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listen_fd_, 32) != 0 ||
        ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
      ::close(listen_fd_);
      listen_fd_ = -1;
      return;
    }
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { run(); });
  }

  ~loopback_server() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listen_fd_ >= 0) ::close(listen_fd_);
  }

  loopback_server(const loopback_server&) = delete;
  loopback_server& operator=(const loopback_server&) = delete;

  // 0 when the server could not start.
  int port() const { return port_; }

  std::string url(const std::string& target) const {
    return "http://127.0.0.1:" + std::to_string(port_) + target;
  }

  std::vector<received_request> received() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }

 private:
  using clock = std::chrono::steady_clock;
  static constexpr std::size_t max_request_bytes = std::size_t{4} << 20;
  static constexpr auto connection_time = std::chrono::seconds(5);
  static constexpr int slice_ms = 20;

  struct answer {
    int code = 200;
    std::string body;
    std::string location;
    bool content_length = true;
    bool slow = false;
  };

  void run() {
    while (!stop_) {
      pollfd p{listen_fd_, POLLIN, 0};
      if (::poll(&p, 1, slice_ms) <= 0) continue;
      const int fd = ::accept(listen_fd_, nullptr, nullptr);
      if (fd < 0) continue;
      serve(fd, clock::now() + connection_time);
      ::close(fd);
    }
  }

  // Waits until fd is ready for `events`; false at the deadline or on stop.
  bool wait_for(int fd, short events, clock::time_point deadline) const {
    while (!stop_ && clock::now() < deadline) {
      pollfd p{fd, events, 0};
      const int n = ::poll(&p, 1, slice_ms);
      if (n > 0) return true;
      if (n < 0) return false;
    }
    return false;
  }

  void serve(int fd, clock::time_point deadline) {
    received_request request;
    if (!read_request(fd, deadline, request)) return;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      received_.push_back(request);
    }
    const answer a = route(request);
    if (a.slow) {
      const auto until = clock::now() + std::chrono::seconds(2);
      while (!stop_ && clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (stop_) return;
    }
    std::string out = "HTTP/1.1 " + std::to_string(a.code) + " " + reason(a.code) + "\r\n";
    if (a.content_length) out += "Content-Length: " + std::to_string(a.body.size()) + "\r\n";
    if (!a.location.empty()) out += "Location: " + a.location + "\r\n";
    out += "Content-Type: text/plain\r\nConnection: close\r\n\r\n" + a.body;
    send_all(fd, out, deadline + std::chrono::seconds(2));
  }

  bool read_request(int fd, clock::time_point deadline, received_request& request) const {
    std::string data;
    std::size_t header_end = std::string::npos;
    std::size_t body_size = 0;
    char chunk[16384];
    while (true) {
      if (header_end == std::string::npos) {
        header_end = data.find("\r\n\r\n");
        if (header_end != std::string::npos) {
          parse_head(data.substr(0, header_end), request);
          const auto length = request.headers.find("content-length");
          if (length != request.headers.end()) {
            body_size = std::strtoul(length->second.c_str(), nullptr, 10);
          }
          if (body_size > max_request_bytes) return false;
        }
      }
      if (header_end != std::string::npos && data.size() >= header_end + 4 + body_size) {
        request.body = data.substr(header_end + 4, body_size);
        return true;
      }
      if (data.size() > max_request_bytes || !wait_for(fd, POLLIN, deadline)) return false;
      const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) return false;
      data.append(chunk, static_cast<std::size_t>(n));
    }
  }

  static void parse_head(const std::string& head, received_request& request) {
    std::size_t line_end = head.find("\r\n");
    const std::string first = head.substr(0, line_end);
    const std::size_t sp1 = first.find(' ');
    const std::size_t sp2 = first.find(' ', sp1 + 1);
    request.method = first.substr(0, sp1);
    request.target = sp1 == std::string::npos ? "" : first.substr(sp1 + 1, sp2 - sp1 - 1);
    while (line_end != std::string::npos) {
      const std::size_t start = line_end + 2;
      line_end = head.find("\r\n", start);
      const std::string line = head.substr(start, line_end - start);
      const std::size_t colon = line.find(':');
      if (colon == std::string::npos) continue;
      std::string name = line.substr(0, colon);
      std::transform(name.begin(), name.end(), name.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      const std::size_t value_start = line.find_first_not_of(' ', colon + 1);
      request.headers[name] = value_start == std::string::npos ? "" : line.substr(value_start);
    }
  }

  static answer route(const received_request& r) {
    const bool get = r.method == "GET";
    const auto sized = [&r](const std::string& prefix) -> long {
      if (r.target.rfind(prefix, 0) != 0) return -1;
      const std::string digits = r.target.substr(prefix.size());
      if (digits.empty() || digits.size() > 9 ||
          !std::all_of(digits.begin(), digits.end(),
                       [](unsigned char c) { return std::isdigit(c); })) {
        return -1;
      }
      return std::stol(digits);
    };
    if (get && r.target == "/hello") return {200, "hi", "", true, false};
    if (get && r.target == "/created") return {201, "made", "", true, false};
    if (r.method == "POST" && r.target == "/echo") return {200, r.body, "", true, false};
    if (r.method == "POST" && r.target == "/sink") {
      return {200, std::to_string(r.body.size()), "", true, false};
    }
    if (get && r.target == "/error") return {500, "boom", "", true, false};
    if (get && r.target == "/redirect") return {302, "", "/hello", true, false};
    if (get && r.target == "/loop") return {302, "", "/loop", true, false};
    if (get && r.target == "/slow") return {200, "late", "", true, true};
    if (const long n = sized("/bytes/"); get && n >= 0) {
      return {200, std::string(static_cast<std::size_t>(n), 'x'), "", true, false};
    }
    if (const long n = sized("/stream/"); get && n >= 0) {
      return {200, std::string(static_cast<std::size_t>(n), 'x'), "", false, false};
    }
    return {404, "missing", "", true, false};
  }

  static std::string reason(int code) {
    switch (code) {
      case 200:
        return "OK";
      case 201:
        return "Created";
      case 302:
        return "Found";
      case 404:
        return "Not Found";
      default:
        return "Error";
    }
  }

  // A client that stops reading (one that aborted a long reply) ends the send.
  void send_all(int fd, const std::string& data, clock::time_point deadline) const {
    std::size_t sent = 0;
    while (sent < data.size() && wait_for(fd, POLLOUT, deadline)) {
      const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
  }

  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<received_request> received_;
  std::thread thread_;
};

// A port of 127.0.0.1 that is bound but never listened on, so that a
// connection to it is refused at once; holding it keeps anyone else from
// taking the port while the test runs.
class closed_port final {
 public:
  closed_port() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) return;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
      port_ = ntohs(addr.sin_port);
    }
  }
  ~closed_port() {
    if (fd_ >= 0) ::close(fd_);
  }
  closed_port(const closed_port&) = delete;
  closed_port& operator=(const closed_port&) = delete;

  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace vm::test
