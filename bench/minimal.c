/* The least a plugin of this protocol must do, as a yardstick for the real one: a thread that
 * sleeps like the watchdog, line-buffered standard output, the environment read, the handshake,
 * and the empty reply to every "sample". It has no sensors to read. */
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* Built with FRAME_PIECES, the empty reply goes out in the five pieces in which the plugin
 * streams every reply: the cost of that frame with no other work around it. */
static void put_empty_reply(void) {
#ifdef FRAME_PIECES
  fputs("{\"ok\":true,\"groups\":[", stdout);
  fputs("],\"fans\":[", stdout);
  fputs("],\"power\":{", stdout);
  fputs("},\"sensors\":[", stdout);
  fputs("]}\n", stdout);
#else
  fputs("{\"ok\":true,\"groups\":[],\"fans\":[],\"power\":{},\"sensors\":[]}\n", stdout);
#endif
}

static void *watchdog(void *unused) {
  (void)unused;
  pid_t parent = getppid();
  for (;;) {
    sleep(2);
    if (getppid() != parent)
      _exit(0);
  }
}

int main(int argc, char **argv) {
  pthread_t thread;
  (void)pthread_create(&thread, NULL, watchdog, NULL);
  setvbuf(stdout, NULL, _IOLBF, 0);
  const char *simulate = getenv("VELMORIN_TEMPS_SIMULATE");
  (void)simulate;

  printf("{\"velmorin_plugin\":%d,\"kind\":\"temperatures\",\"version\":\"%s\"}\n", 1, "1.0");
  fflush(stdout);
  if (argc > 1 && strcmp(argv[1], "--once") == 0) {
    put_empty_reply();
    fflush(stdout);
    return 0;
  }

  char line[256];
  while (fgets(line, sizeof line, stdin) != NULL) {
    if (strncmp(line, "quit", 4) == 0)
      return 0;
    if (strncmp(line, "sample", 6) == 0) {
      put_empty_reply();
    } else {
      puts("{\"ok\":false,\"error\":\"unknown command\"}");
    }
    fflush(stdout);
  }
  return 0;
}
