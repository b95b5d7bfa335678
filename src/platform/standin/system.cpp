// The system's information by name, as far as a recording of the machine asks for it.
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/utsname.h>

#include "platform/standin/apple.h"
#include "platform/standin/machine.h"
#include "platform/standin/runtime.h"

using namespace standin;

// Copies text with its zero byte into oldp, as the real call does; ENOMEM when it does not fit.
static int answer(const char *text, void *oldp, size_t *oldlenp) {
  size_t need = strlen(text) + 1;
  if (oldp == nullptr) {
    *oldlenp = need;
    return 0;
  }
  if (*oldlenp < need) {
    errno = ENOMEM;
    return -1;
  }
  memcpy(oldp, text, need);
  *oldlenp = need;
  return 0;
}

int sysctlbyname(const char *name, void *oldp, size_t *oldlenp, void *newp, size_t newlen) {
  ensure_started();
  if (name == nullptr || oldlenp == nullptr || newp != nullptr || newlen != 0) {
    errno = EINVAL;
    return -1;
  }
  char text[1200];
  if (strcmp(name, "hw.model") == 0) {
    // The file name alone: a path can hold a user's name, and a recording is shared.
    const char *slash = strrchr(machineFile, '/');
    const char *file = slash != nullptr ? slash + 1 : machineFile;
    snprintf(text, sizeof text, "stand-in Mac: %s", file[0] ? file : "no profile");
    return answer(text, oldp, oldlenp);
  }
  if (strcmp(name, "kern.osproductversion") == 0) {
    struct utsname u;
    if (uname(&u) != 0)
      return -1;
    snprintf(text, sizeof text, "%s %s", u.sysname, u.release);
    return answer(text, oldp, oldlenp);
  }
  errno = ENOENT;
  return -1;
}
