// Preloaded into the recorder by its test: fclose of the file VT_FCLOSE_FAILS names closes
// it and then fails with EIO, as the close of a file on a lost network share can. Every other
// stream is closed as the C library closes it.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int fclose(FILE *stream) {
  int (*real)(FILE *) = (int (*)(FILE *))dlsym(RTLD_NEXT, "fclose");
  const char *failing = getenv("VT_FCLOSE_FAILS");
  char link[64];
  char path[PATH_MAX] = "";
  snprintf(link, sizeof link, "/proc/self/fd/%d", fileno(stream));
  ssize_t length = readlink(link, path, sizeof path - 1);
  if (length > 0)
    path[length] = '\0';
  int result = real(stream);
  if (result == 0 && failing != NULL && strcmp(path, failing) == 0) {
    errno = EIO;
    return EOF;
  }
  return result;
}
