// The HTTP server: GNU libmicrohttpd, a small pool of poll() event loops per listening
// socket, so that idle and slow connections cost a descriptor and a few KiB each and no
// thread, and a TLS handshake holds up only the connections of its loop. A scrape waits for the
// plugin's sample; it is suspended off the loop and served by a worker, so that a slow sample
// stalls no other connection's I/O.
#pragma once

#include "http_metrics.h"
#include "web_config.h"

#include <condition_variable>
#include <ctime>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <prometheus/collectable.h>
#include <string>
#include <thread>
#include <vector>

struct MHD_Daemon;
struct MHD_Connection;

struct ServerSettings {
  std::vector<int> listeners;      // bound, listening sockets; the server closes them
  int max_requests = 40;           // scrapes served at once, more get 503; 0: no limit
  unsigned max_connections = 1024; // per listening socket
  std::string telemetry_path = "/metrics";
  WebConfig web;
  // What /metrics serves, in this order.
  std::vector<std::shared_ptr<prometheus::Collectable>> collectables;
  std::shared_ptr<HttpMetrics> metrics; // counted whether or not it is served
};

struct Request;

class Server {
public:
  Server();
  ~Server();
  Server(const Server &) = delete;
  Server &operator=(const Server &) = delete;

  // 1 when every listener serves; 0 with the reason in WHY.
  int start(ServerSettings settings, std::string &why);
  // Answers the scrapes under way, then closes every connection.
  void stop();

  // libmicrohttpd's callbacks.
  int handle(MHD_Connection *connection, const char *url, const char *method, size_t *upload_size,
             void **state);
  void completed(void **state);

private:
  void work();
  void check();
  void watch();
  void serve(Request &request);
  int queue(Request *request);
  int queue_check(Request *request);
  void busy(Request &request);
  int failing(const std::string &source, time_t now) const;
  void failed(const std::string &source, time_t now);
  Request *next_check();
  Request *next(std::deque<Request *> &queue, std::condition_variable &wake, bool &stopping);
  void hand_over(Request *request, std::deque<Request *> &queue, std::condition_variable &wake);
  int take_slot(Request &request);
  int respond(MHD_Connection *connection, Request &request);

  ServerSettings settings_;
  std::unique_ptr<BasicAuth> auth_;
  std::vector<MHD_Daemon *> daemons_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_;       // the workers'
  std::condition_variable check_wake_; // check()'s
  std::condition_variable stop_watch_; // watch()'s
  std::deque<Request *> jobs_;         // authenticated scrapes
  std::deque<Request *> checks_;       // requests waiting for bcrypt, a bounded few
  struct Failed {
    time_t last = 0;        // the last failed password from the address
    unsigned long turn = 0; // when it last had a check, in turns_
  };
  std::map<std::string, Failed> failed_; // the addresses whose passwords failed
  unsigned long turns_ = 0;
  int suspended_ = 0; // requests suspended and not yet answered
  int requests_ = 0;  // requests libmicrohttpd has not completed
  bool stopping_ = false;
};

// Raises the soft limit on open descriptors as far as the hard one allows; returns the limit
// now in force.
unsigned raise_descriptor_limit();

// The connections each of LISTENERS listening sockets may hold under DESCRIPTORS.
unsigned connections_for(unsigned descriptors, size_t listeners);
