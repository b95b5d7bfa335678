/* The HTTP floor of a libmicrohttpd exporter: the bytes of the file given, served at /metrics
   by a static handler from one response made at start. Prints "port N" on standard error,
   serves until SIGTERM. It answers as src/exporter/server.cpp does: the first call of the
   handler only takes note of the request, the second answers it (answered on the first,
   libmicrohttpd closes the connection after every response). The daemon's flags, options and
   connection memory are the exporter's.

   --hand-off: the second call suspends the connection and hands it to a worker thread, which
   resumes it at once; the third call answers, as the exporter hands each scrape to a worker.
   --gzip: the response says Content-Encoding: gzip (the file is then a gzip stream).

   Built by tools/exporter_cpu.py --floor microhttpd: cc -O2 microhttpd.c -lmicrohttpd */
#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static struct MHD_Response *response;
static int hand_off;

/* The worker's queue of suspended connections: a ring of fixed size, enough for the one
   scraper of a measurement and many more. */
enum { QUEUE_SIZE = 1024 };
static struct MHD_Connection *queue[QUEUE_SIZE];
static size_t queue_head, queue_count;
static int stopping;
static pthread_mutex_t queue_mutex = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t queue_wake = PTHREAD_COND_INITIALIZER;

static void *work(void *unused) {
  (void)unused;
  pthread_mutex_lock(&queue_mutex);
  for (;;) {
    while (queue_count == 0 && !stopping)
      pthread_cond_wait(&queue_wake, &queue_mutex);
    if (queue_count == 0)
      break;
    struct MHD_Connection *connection = queue[queue_head];
    queue_head = (queue_head + 1) % QUEUE_SIZE;
    queue_count--;
    pthread_mutex_unlock(&queue_mutex);
    MHD_resume_connection(connection);
    pthread_mutex_lock(&queue_mutex);
  }
  pthread_mutex_unlock(&queue_mutex);
  return NULL;
}

/* The request's state, in *REQUEST: NULL before the first call, then SEEN, then (handed off)
   WAITING until the worker resumed it. */
static char seen_mark, waiting_mark;
#define SEEN ((void *)&seen_mark)
#define WAITING ((void *)&waiting_mark)

static enum MHD_Result answer(void *context, struct MHD_Connection *connection, const char *url,
                              const char *method, const char *version, const char *upload,
                              size_t *upload_size, void **request) {
  (void)context, (void)url, (void)method, (void)version, (void)upload;
  if (*request == NULL) {
    *request = SEEN;
    return MHD_YES;
  }
  if (*upload_size != 0) {
    *upload_size = 0;
    return MHD_YES;
  }
  if (hand_off && *request == SEEN) {
    pthread_mutex_lock(&queue_mutex);
    if (queue_count < QUEUE_SIZE) {
      *request = WAITING;
      MHD_suspend_connection(connection);
      queue[(queue_head + queue_count) % QUEUE_SIZE] = connection;
      queue_count++;
      pthread_cond_signal(&queue_wake);
      pthread_mutex_unlock(&queue_mutex);
      return MHD_YES;
    }
    pthread_mutex_unlock(&queue_mutex);
  }
  return MHD_queue_response(connection, MHD_HTTP_OK, response);
}

int main(int argc, char **argv) {
  const char *path = NULL;
  int gzip = 0;
  for (int i = 1; i < argc; i++) {
    if (strcmp(argv[i], "--hand-off") == 0)
      hand_off = 1;
    else if (strcmp(argv[i], "--gzip") == 0)
      gzip = 1;
    else if (path == NULL)
      path = argv[i];
    else
      path = "";
  }
  if (path == NULL || path[0] == '\0') {
    fprintf(stderr, "usage: %s BODY-FILE [--hand-off] [--gzip]\n", argv[0]);
    return 2;
  }
  FILE *in = fopen(path, "rb");
  if (in == NULL)
    return 1;
  static char body[1 << 22];
  size_t size = fread(body, 1, sizeof body, in);
  fclose(in);
  response = MHD_create_response_from_buffer(size, body, MHD_RESPMEM_PERSISTENT);
  MHD_add_response_header(response, "Content-Type", "text/plain; version=0.0.4; charset=utf-8");
  MHD_add_response_header(response, "Vary", "Accept-Encoding");
  if (gzip)
    MHD_add_response_header(response, "Content-Encoding", "gzip");
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, NULL);
  pthread_t worker;
  if (pthread_create(&worker, NULL, work, NULL) != 0)
    return 1;
  struct sockaddr_in address;
  memset(&address, 0, sizeof address);
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  /* The exporter's event loops: poll(), one loop a core, from 2 to 4. */
  long cores = sysconf(_SC_NPROCESSORS_ONLN);
  unsigned loops = cores < 2 ? 2 : cores > 4 ? 4 : (unsigned)cores;
  struct MHD_Daemon *daemon = MHD_start_daemon(
      MHD_USE_POLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG, 0, NULL, NULL,
      answer, NULL, MHD_OPTION_SOCK_ADDR, &address, MHD_OPTION_CONNECTION_LIMIT, (unsigned)16384,
      MHD_OPTION_PER_IP_CONNECTION_LIMIT, (unsigned)1024, MHD_OPTION_CONNECTION_TIMEOUT,
      (unsigned)120, MHD_OPTION_THREAD_POOL_SIZE, loops, MHD_OPTION_CONNECTION_MEMORY_LIMIT,
      (size_t)64 * 1024, MHD_OPTION_END);
  if (daemon == NULL)
    return 1;
  fprintf(stderr, "port %d\n", MHD_get_daemon_info(daemon, MHD_DAEMON_INFO_BIND_PORT)->port);
  int signal_number = 0;
  sigwait(&stop, &signal_number);
  pthread_mutex_lock(&queue_mutex);
  stopping = 1;
  pthread_cond_signal(&queue_wake);
  pthread_mutex_unlock(&queue_mutex);
  pthread_join(worker, NULL);
  MHD_stop_daemon(daemon);
  return 0;
}
