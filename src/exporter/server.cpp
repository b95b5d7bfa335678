#include "server.h"

#include "encoding.h"
#include "log.h"
#include "tls.h"

#include "version.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <fcntl.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <prometheus/text_serializer.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#if defined(__APPLE__)
#include <sys/syslimits.h>
#endif

enum Kind { METRICS, LANDING, NOT_FOUND, BAD_METHOD };

struct Request {
  MHD_Connection *connection = nullptr;
  Kind kind = NOT_FOUND;
  bool check_auth = false; // a bcrypt run for check()
  std::string source;      // the client's address (IPv6: its /64), for fair password checks
  std::string user;
  std::string password;
  bool gzip = false;      // the client takes gzip
  bool in_flight = false; // counted in HttpMetrics::in_flight
  bool ready = false;     // code and body filled in
  bool suspended = false; // handed to a worker
  unsigned code = 200;
  std::string body;
};

namespace {

// A connection with nothing sent or received for this long is closed, seconds. Longer than
// the scrape intervals of the field (Prometheus's default is 1 minute), so that a kept-open
// scrape connection is not closed under its next scrape.
constexpr unsigned CONNECTION_TIMEOUT = 120;
// The descriptors kept back from the connections: the plugin's pipes, standard streams, a
// restart's pipes; and LISTENER_DESCRIPTORS for each listening socket.
constexpr unsigned RESERVED_DESCRIPTORS = 32;
// A listening socket's own: the socket, and the wake-up channel of each of its event loops
// (at most 4, event_loops()) and of the daemon over them: an eventfd, or a pipe on macOS.
constexpr unsigned LISTENER_DESCRIPTORS = 1 + 2 * (4 + 1);
// The most connections a listening socket holds, whatever the descriptor limit allows.
constexpr unsigned MOST_CONNECTIONS = 16384;
constexpr const char *REALM = "velmorin-temps-exporter";
// The requests waiting for bcrypt (at cost 10 some 50 ms each, one at a time): more get 503 at
// once, so that made-up passwords cost a bounded wait and memory, and never a scrape's worker.
// No address has more than CHECKS_PER_SOURCE of them waiting (a scraper asks once at a time).
constexpr size_t CHECKS_WAITING = 64;
constexpr size_t CHECKS_PER_SOURCE = 2;
// The addresses whose passwords failed, remembered for FAILED_FOR seconds since their last
// failure (at most FAILED_SOURCES of them: past it the longest-quiet one is forgotten). Their
// checks wait behind those of every other address, and take turns among themselves.
constexpr size_t FAILED_SOURCES = 4096;
constexpr time_t FAILED_FOR = 600;
constexpr const char *EXPOSITION_TYPE = "text/plain; version=0.0.4; charset=utf-8";

std::mutex log_mutex;
time_t last_log = 0;
unsigned quiet_lines = 0;
// While a daemon starts, its messages are kept for the one line that tells why it did not.
bool starting = false;
std::string start_error;

// libmicrohttpd's messages (a refused connection at the limit, a failed TLS handshake) on
// standard error: at most one line every 10 s, so that a flood of bad clients cannot fill
// the log; the lines left out are counted in the next one.
void log_message(char *text) {
  size_t length = std::strlen(text);
  while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r')) {
    text[--length] = '\0';
  }
  std::lock_guard<std::mutex> lock(log_mutex);
  if (starting) {
    start_error = text;
    return;
  }
  time_t now = std::time(nullptr);
  if (last_log != 0 && now - last_log < 10) {
    quiet_lines++;
    return;
  }
  last_log = now;
  log_warn(std::string("http: ") + text, {{"left_out", std::to_string(quiet_lines)}});
  quiet_lines = 0;
}

void log_line(void *, const char *format, va_list args) {
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  log_message(text);
}

MHD_Result on_request(void *server, MHD_Connection *connection, const char *url, const char *method,
                      const char *, const char *, size_t *upload_size, void **state) {
  return static_cast<Server *>(server)->handle(connection, url, method, upload_size, state)
             ? MHD_YES
             : MHD_NO;
}

void on_completed(void *server, MHD_Connection *, void **state, MHD_RequestTerminationCode) {
  static_cast<Server *>(server)->completed(state);
}

// The event loops of one listening socket: one a core, at least 2 and at most 4 (each has a
// thread and a descriptor or two of its own), and no more than the connections it holds.
unsigned event_loops(unsigned connections) {
  return std::min(std::clamp(std::thread::hardware_concurrency(), 2U, 4U),
                  std::max(connections, 1U));
}

// Without TCP_NODELAY the body, written after the headers, can wait for the scraper's
// delayed acknowledgement.
// The path as sent: no %-decoding, so that /metrics is served at /metrics alone and not at
// /%6detrics or /metrics%00.
size_t keep_path(void *, MHD_Connection *, char *text) { return std::strlen(text); }

// The client's address as a key of the password checks' shares: an IPv4 address whole
// (also as an IPv4-mapped IPv6 one), an IPv6 address by its /64, the least a site is given.
std::string source_of(MHD_Connection *connection) {
  const MHD_ConnectionInfo *info =
      MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  if (info == nullptr || info->client_addr == nullptr) {
    return "";
  }
  const sockaddr *address = info->client_addr;
  if (address->sa_family == AF_INET) {
    const auto *four = reinterpret_cast<const sockaddr_in *>(address);
    return std::string(reinterpret_cast<const char *>(&four->sin_addr), 4);
  }
  if (address->sa_family == AF_INET6) {
    const auto *six = reinterpret_cast<const sockaddr_in6 *>(address);
    const auto *bytes = reinterpret_cast<const char *>(&six->sin6_addr);
    if (IN6_IS_ADDR_V4MAPPED(&six->sin6_addr)) {
      return std::string(bytes + 12, 4);
    }
    return std::string(bytes, 8) + "/64";
  }
  return "";
}

// METRICS is --web.telemetry-path.
Kind route(const std::string &path, const std::string &method, const std::string &metrics) {
  if (path != metrics && path != "/") {
    return NOT_FOUND;
  }
  if (method != "GET" && method != "HEAD") {
    return BAD_METHOD;
  }
  return path == metrics ? METRICS : LANDING;
}

// METRICS is --web.telemetry-path: printable ASCII without quotes, <, > or &, as options.cpp
// takes it.
std::string landing_page(const std::string &metrics) {
  return "<!DOCTYPE html>\n<html><head><title>velmorin-temps exporter</title></head>\n"
         "<body><h1>velmorin-temps exporter</h1>\n<p>Version " VELMORIN_TEMPS_VERSION "</p>\n"
         "<p><a href=\"" +
         metrics + "\">Metrics</a></p></body></html>\n";
}

// The code and body of every answer but a scrape's.
void plain_answer(Request &request, const std::string &metrics) {
  switch (request.kind) {
  case LANDING: request.code = 200, request.body = landing_page(metrics); break;
  case BAD_METHOD: request.code = 405, request.body = "405 method not allowed\n"; break;
  default: request.code = 404, request.body = "404 page not found\n"; break;
  }
}

} // namespace

Server::Server() = default;

Server::~Server() { stop(); }

int Server::start(ServerSettings settings, std::string &why) {
  settings_ = std::move(settings);
  auth_ = std::make_unique<BasicAuth>(settings_.web.users);
  // poll(), not epoll: libmicrohttpd 0.9.75's epoll loop is edge-triggered and takes a read
  // shorter than its buffer for a drained socket, so the end of stream that came with a
  // request's last bytes (a client that sends part of a request, or all of it, and shuts
  // down its side) is never read, and the connection waits in CLOSE-WAIT for the idle
  // time-out. poll() reports it again until it is read. (macOS has no epoll: poll there too.)
  unsigned flags = MHD_USE_POLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG;
  if (!settings_.web.cert_pem.empty()) {
    if (MHD_is_feature_supported(MHD_FEATURE_TLS) != MHD_YES) {
      why = "this libmicrohttpd was built without TLS";
      return 0;
    }
    flags |= MHD_USE_TLS;
  }
  unsigned per_ip = std::clamp(settings_.max_connections / 8, 4U, 1024U);
  for (size_t i = 0; i < settings_.listeners.size(); i++) {
    int fd = settings_.listeners[i];
    (void)fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    std::vector<MHD_OptionItem> options = {
        {MHD_OPTION_EXTERNAL_LOGGER, reinterpret_cast<intptr_t>(log_line), nullptr},
        {MHD_OPTION_LISTEN_SOCKET, fd, nullptr},
        {MHD_OPTION_CONNECTION_LIMIT, settings_.max_connections, nullptr},
        {MHD_OPTION_PER_IP_CONNECTION_LIMIT, per_ip, nullptr},
        {MHD_OPTION_CONNECTION_TIMEOUT, CONNECTION_TIMEOUT, nullptr},
        // Each listening socket is served by a pool of event loops, each with its share of
        // the connections: a TLS handshake (a few milliseconds of CPU) holds up only the
        // connections of its loop, and a flood of them takes several cores before a scrape
        // waits behind it.
        {MHD_OPTION_THREAD_POOL_SIZE, event_loops(settings_.max_connections), nullptr},
        // A request's headers fit many times over. At this size libmicrohttpd maps each
        // connection's memory apart from the heap (pages never touched cost nothing), and
        // gives it back to the system when the connection closes: measured, a smaller pool
        // from the heap kept 10 MB after 2,000 connections had gone (docs/performance.md).
        {MHD_OPTION_CONNECTION_MEMORY_LIMIT, intptr_t{64} * 1024, nullptr},
        {MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(on_completed), this},
        {MHD_OPTION_UNESCAPE_CALLBACK, reinterpret_cast<intptr_t>(keep_path), nullptr}};
    if (flags & MHD_USE_TLS) {
      options.push_back(
          {MHD_OPTION_HTTPS_MEM_CERT, 0, const_cast<char *>(settings_.web.cert_pem.c_str())});
      options.push_back(
          {MHD_OPTION_HTTPS_MEM_KEY, 0, const_cast<char *>(settings_.web.key_pem.c_str())});
      // The TLS versions and suites of the web configuration: TLS 1.2 at least by default.
      options.push_back(
          {MHD_OPTION_HTTPS_PRIORITIES, 0, const_cast<char *>(settings_.web.priorities.c_str())});
      // With client_ca_file, every client is asked for its certificate; handle() checks it.
      if (!settings_.web.client_ca_pem.empty()) {
        options.push_back({MHD_OPTION_HTTPS_MEM_TRUST, 0,
                           const_cast<char *>(settings_.web.client_ca_pem.c_str())});
      }
    }
    options.push_back({MHD_OPTION_END, 0, nullptr});
    {
      std::lock_guard<std::mutex> lock(log_mutex);
      starting = true;
      start_error.clear();
    }
    MHD_Daemon *daemon = MHD_start_daemon(flags, 0, nullptr, nullptr, on_request, this,
                                          MHD_OPTION_ARRAY, options.data(), MHD_OPTION_END);
    {
      std::lock_guard<std::mutex> lock(log_mutex);
      starting = false;
      why = std::string(flags & MHD_USE_TLS ? "cannot start the HTTPS server"
                                            : "cannot start the HTTP server") +
            (start_error.empty() ? "" : ": " + start_error);
    }
    if (daemon == nullptr) {
      for (size_t j = i; j < settings_.listeners.size(); j++) {
        close(settings_.listeners[j]);
      }
      stop();
      return 0;
    }
    daemons_.push_back(daemon);
  }
  // Scrapes wait for the plugin one at a time: a few workers keep one slow sample from
  // holding up the quick ones. bcrypt has its own thread, so that no scrape waits behind it.
  for (int i = 0; i < 4; i++) {
    workers_.emplace_back([this] { work(); });
  }
  workers_.emplace_back([this] { check(); });
  workers_.emplace_back([this] { watch(); });
  return 1;
}

void Server::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  check_wake_.notify_all();
  stop_watch_.notify_all();
  for (auto &worker : workers_) {
    worker.join();
  }
  workers_.clear();
  // libmicrohttpd must not be stopped with a connection suspended: the answers the workers
  // resumed are sent first (the loop takes a few milliseconds). A poll() loop writes an
  // answer on its turn after the one it was made in, so every request under way is waited
  // for until libmicrohttpd has completed it.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if ((suspended_ == 0 && requests_ == 0) || std::chrono::steady_clock::now() > deadline) {
        break;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  for (MHD_Daemon *daemon : daemons_) {
    MHD_stop_daemon(daemon); // closes its listening socket
  }
  daemons_.clear();
}

int Server::handle(MHD_Connection *connection, const char *url, const char *method,
                   size_t *upload_size, void **state) {
  if (*state == nullptr) {
    auto *request = new Request;
    request->connection = connection;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_++;
    }
    *state = request;
    return 1;
  }
  Request &request = *static_cast<Request *>(*state);
  if (*upload_size != 0) {
    *upload_size = 0; // a request's body is read and dropped
    return 1;
  }
  if (!request.ready) {
    request.kind = route(url, method, settings_.telemetry_path);
    std::string refused;
    if (!settings_.web.cert_pem.empty() &&
        !client_certificate_ok(connection, settings_.web, refused)) {
      // Before any password is looked at: a client without a good certificate costs no bcrypt.
      request.code = 403;
      request.body = "403 " + refused + "\n";
      request.ready = true;
    } else if (auth_->enabled()) {
      char *password = nullptr;
      char *user = MHD_basic_auth_get_username_password(connection, &password);
      if (user != nullptr) {
        request.user = user;
        request.password = password != nullptr ? password : "";
      }
      // A NUL in the credentials cuts them short where libmicrohttpd decodes them: refused,
      // not taken as the shorter ones.
      if (user != nullptr &&
          basic_credentials_whole(MHD_lookup_connection_value(connection, MHD_HEADER_KIND,
                                                              MHD_HTTP_HEADER_AUTHORIZATION),
                                  request.user, request.password)) {
        request.check_auth = !auth_->cached(request.user, request.password);
        request.source = source_of(connection);
      } else {
        request.code = 401;
        request.body = "401 Unauthorized\n";
        request.ready = true;
      }
      MHD_free(user);
      MHD_free(password);
    }
    request.gzip = accepts_gzip(
        MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_ACCEPT_ENCODING));
    if (!request.ready && request.check_auth && queue_check(&request)) {
      return 1;
    }
  }
  // From here on the request is authenticated, or answered.
  if (!request.ready && request.kind == METRICS) {
    std::lock_guard<std::mutex> lock(mutex_);
    (void)take_slot(request);
  }
  if (!request.ready && request.kind != METRICS) {
    plain_answer(request, settings_.telemetry_path);
    request.ready = true;
  }
  if (!request.ready && queue(&request)) {
    return 1;
  }
  if (request.suspended) {
    std::lock_guard<std::mutex> lock(mutex_);
    suspended_--;
    request.suspended = false;
  }
  return respond(connection, request);
}

int Server::queue(Request *request) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (stopping_) {
    // No worker is left to take it: answered at once.
    request->code = 503;
    request->body = "503 stopping\n";
    request->ready = true;
    if (request->in_flight) {
      settings_.metrics->in_flight--;
      request->in_flight = false;
    }
    return 0;
  }
  hand_over(request, jobs_, wake_);
  return 1;
}

// With mutex_ held: REQUEST suspended, and queued in QUEUE for the thread that waits on WAKE.
void Server::hand_over(Request *request, std::deque<Request *> &queue,
                       std::condition_variable &wake) {
  MHD_suspend_connection(request->connection);
  request->suspended = true;
  suspended_++;
  queue.push_back(request);
  wake.notify_one();
}

// With mutex_ held. 1 with a place among the --web.max-requests scrapes taken; 0 with the
// 503 filled in.
int Server::take_slot(Request &request) {
  int limit = settings_.max_requests;
  if (stopping_ || (limit > 0 && settings_.metrics->in_flight.load() >= limit)) {
    request.code = 503;
    request.body = "503 limit of concurrent scrapes reached (" + std::to_string(limit) +
                   "), try again later\n";
    request.ready = true;
    return 0;
  }
  settings_.metrics->in_flight++;
  request.in_flight = true;
  return 1;
}

// 1 when REQUEST waits for check(), suspended; 0 with the 503 filled in. 503 rather than 401
// when the queue is full: the password was not looked at. 401 would tell the client (and
// whoever reads Prometheus's scrape error) that it is wrong; 503 says the server is busy, as
// past --web.max-requests.
//
// A flood of wrong passwords must not keep out a scraper whose password is right: each
// address has at most CHECKS_PER_SOURCE checks waiting, and when all places are taken a request
// of an address whose passwords have not failed takes the place of the last one waiting from
// an address whose passwords have.
int Server::queue_check(Request *request) {
  std::lock_guard<std::mutex> lock(mutex_);
  time_t now = std::time(nullptr);
  size_t same = 0;
  Request *displaced = nullptr;
  for (Request *waiting : checks_) {
    same += waiting->source == request->source;
    if (failing(waiting->source, now)) {
      displaced = waiting;
    }
  }
  if (checks_.size() >= CHECKS_WAITING && !failing(request->source, now) && displaced != nullptr &&
      same < CHECKS_PER_SOURCE) {
    checks_.erase(std::find(checks_.begin(), checks_.end(), displaced));
    busy(*displaced);
    // The request is the connection's from here: libmicrohttpd may answer and free it at once.
    MHD_resume_connection(displaced->connection);
  }
  if (stopping_ || checks_.size() >= CHECKS_WAITING || same >= CHECKS_PER_SOURCE) {
    if (stopping_) {
      request->code = 503;
      request->body = "503 stopping\n";
      request->ready = true;
    } else {
      busy(*request);
    }
    return 0;
  }
  hand_over(request, checks_, check_wake_);
  return 1;
}

// REQUEST answered with 503, its password not looked at.
void Server::busy(Request &request) {
  request.code = 503;
  request.body = "503 too many passwords waiting to be checked, try again later\n";
  request.ready = true;
}

// With mutex_ held: whether a password from SOURCE failed within FAILED_FOR seconds.
int Server::failing(const std::string &source, time_t now) const {
  auto found = failed_.find(source);
  return found != failed_.end() && now - found->second.last < FAILED_FOR;
}

// With mutex_ held: a failed password from SOURCE remembered, the longest-quiet address
// forgotten past FAILED_SOURCES.
void Server::failed(const std::string &source, time_t now) {
  auto found = failed_.find(source);
  if (found == failed_.end() && failed_.size() >= FAILED_SOURCES) {
    auto oldest =
        std::min_element(failed_.begin(), failed_.end(), [](const auto &a, const auto &b) {
          return a.second.last < b.second.last;
        });
    failed_.erase(oldest);
  }
  failed_[source].last = now;
}

// With mutex_ held: the check to run next, taken out of checks_. The first of an address
// whose passwords have not failed; else, of the addresses whose passwords have, the first
// request of the one whose turn came longest ago, so that each such address has an equal share
// of bcrypt however many requests it sends.
Request *Server::next_check() {
  time_t now = std::time(nullptr);
  auto chosen = checks_.end();
  for (auto i = checks_.begin(); i != checks_.end(); ++i) {
    if (!failing((*i)->source, now)) {
      chosen = i;
      break;
    }
    if (chosen == checks_.end() || failed_[(*i)->source].turn < failed_[(*chosen)->source].turn) {
      chosen = i;
    }
  }
  Request *request = *chosen;
  checks_.erase(chosen);
  if (failing(request->source, now)) {
    failed_[request->source].turn = ++turns_;
  }
  return request;
}

int Server::respond(MHD_Connection *connection, Request &request) {
  if (request.kind == METRICS) {
    settings_.metrics->answered(request.code);
  }
  MHD_Response *response = MHD_create_response_from_buffer(request.body.size(), request.body.data(),
                                                           MHD_RESPMEM_MUST_COPY);
  if (response == nullptr) {
    return 0;
  }
  const char *type = request.kind == METRICS && request.code == 200   ? EXPOSITION_TYPE
                     : request.kind == LANDING && request.code == 200 ? "text/html; charset=utf-8"
                                                                      : "text/plain; charset=utf-8";
  (void)MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, type);
  if (request.kind == METRICS) {
    (void)MHD_add_response_header(response, MHD_HTTP_HEADER_VARY, "Accept-Encoding");
    if (request.gzip && request.code == 200) {
      (void)MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_ENCODING, "gzip");
    }
  }
  if (request.code == 405) {
    (void)MHD_add_response_header(response, MHD_HTTP_HEADER_ALLOW, "GET, HEAD");
  }
  MHD_Result queued = request.code == 401
                          ? MHD_queue_basic_auth_fail_response(connection, REALM, response)
                          : MHD_queue_response(connection, request.code, response);
  MHD_destroy_response(response);
  return queued == MHD_YES;
}

// At the connection limit libmicrohttpd accepts no more, and the kernel keeps new ones
// waiting: said once a second at most, as the limit's own line.
void Server::watch() {
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (stop_watch_.wait_for(lock, std::chrono::seconds(1), [this] { return stopping_; })) {
        return;
      }
    }
    for (MHD_Daemon *daemon : daemons_) { // fixed from start() to stop()
      const MHD_DaemonInfo *info = MHD_get_daemon_info(daemon, MHD_DAEMON_INFO_CURRENT_CONNECTIONS);
      if (info != nullptr && info->num_connections >= settings_.max_connections) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "%u connections, the most a listening socket holds under the descriptor "
                      "limit: new ones wait for one to close",
                      info->num_connections);
        log_message(text);
      }
    }
  }
}

void Server::completed(void **state) {
  if (*state != nullptr) {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_--;
  }
  delete static_cast<Request *>(*state);
  *state = nullptr;
}

// The next request of QUEUE, waited for on WAKE; nullptr once the server stops and QUEUE is
// empty. STOPPING: whether the server was stopping when it was taken.
Request *Server::next(std::deque<Request *> &queue, std::condition_variable &wake, bool &stopping) {
  std::unique_lock<std::mutex> lock(mutex_);
  wake.wait(lock, [&] { return stopping_ || !queue.empty(); });
  if (queue.empty()) {
    return nullptr;
  }
  Request *request = queue.front();
  queue.pop_front();
  stopping = stopping_;
  return request;
}

void Server::work() {
  for (;;) {
    bool stopping = false;
    Request *request = next(jobs_, wake_, stopping);
    if (request == nullptr) {
      return;
    }
    if (stopping) {
      request->code = 503;
      request->body = "503 stopping\n";
    } else {
      serve(*request);
    }
    if (request->in_flight) {
      settings_.metrics->in_flight--;
      request->in_flight = false;
    }
    // The request is the connection's from here: libmicrohttpd may answer and free it at once.
    request->ready = true;
    MHD_resume_connection(request->connection);
  }
}

// bcrypt, one request at a time. A scrape that passes takes its place among the scrapes and
// goes on, still suspended, to the workers; every other request is answered from here.
void Server::check() {
  for (;;) {
    bool stopping = false;
    Request *request = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      check_wake_.wait(lock, [&] { return stopping_ || !checks_.empty(); });
      if (checks_.empty()) {
        return;
      }
      request = next_check();
      stopping = stopping_;
    }
    int ok = !stopping && auth_->check(request->user, request->password);
    request->password.clear();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!ok && !stopping_) {
        failed(request->source, std::time(nullptr));
      }
      if (stopping_) {
        request->code = 503;
        request->body = "503 stopping\n";
      } else if (!ok) {
        request->code = 401;
        request->body = "401 Unauthorized\n";
      } else if (request->kind != METRICS) {
        plain_answer(*request, settings_.telemetry_path);
      } else if (take_slot(*request)) {
        jobs_.push_back(request);
        wake_.notify_one();
        continue;
      }
    }
    // The request is the connection's from here: libmicrohttpd may answer and free it at once.
    request->ready = true;
    MHD_resume_connection(request->connection);
  }
}

// A scrape, authenticated.
void Server::serve(Request &request) {
  try {
    std::vector<prometheus::MetricFamily> families;
    for (const auto &collectable : settings_.collectables) {
      for (auto &family : collectable->Collect()) {
        families.push_back(std::move(family));
      }
    }
    std::string text = prometheus::TextSerializer().Serialize(families);
    request.code = 200;
    if (!request.gzip) {
      request.body = std::move(text);
    } else if (!gzip(text, request.body)) {
      request.code = 500;
      request.body = "500 cannot compress\n";
    }
  } catch (const std::exception &error) {
    request.code = 500;
    request.body = std::string("500 ") + error.what() + "\n";
  }
}

unsigned raise_descriptor_limit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
    return 256;
  }
  rlim_t want = limit.rlim_max;
#if defined(__APPLE__)
  // macOS refuses a soft limit above OPEN_MAX whatever the hard one says.
  want = std::min<rlim_t>(want, OPEN_MAX);
#endif
  want = std::min<rlim_t>(want, 1 << 20);
  if (limit.rlim_cur < want) {
    rlimit raised = limit;
    raised.rlim_cur = want;
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) {
      limit = raised;
    }
  }
  return static_cast<unsigned>(std::min<rlim_t>(limit.rlim_cur, 1 << 20));
}

unsigned connections_for(unsigned descriptors, size_t listeners) {
  size_t reserved = RESERVED_DESCRIPTORS + LISTENER_DESCRIPTORS * listeners;
  unsigned spare =
      descriptors > reserved * 2 ? descriptors - static_cast<unsigned>(reserved) : descriptors / 2;
  unsigned each = spare / static_cast<unsigned>(std::max<size_t>(listeners, 1));
  return std::clamp(each, 1U, MOST_CONNECTIONS);
}
