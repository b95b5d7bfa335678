// The system's information by name, as far as a recording of the machine asks for it: the
// machine's names from its profile, else the stand-in's own answers.
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/utsname.h>

#include "platform/platform.h"
#include "platform/standin/apple.h"
#include "platform/standin/machine.h"
#include "platform/standin/runtime.h"
#include "profile/machine.h"

using profile::MACHINE_SYSCTLS;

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

// The machine name that sysctl NAME answers, or MACHINE_NAMES for none.
static uint32_t machine_name(const char *name) {
  uint32_t i = 0;
  while (i < MACHINE_NAMES && strcmp(name, MACHINE_SYSCTLS[i]) != 0)
    i++;
  return i;
}

int platform_machine_says(const char *name) {
  ensure_started();
  if (name == nullptr)
    return 0;
  uint32_t i = machine_name(name);
  return i < MACHINE_NAMES && machineTexts[i].given;
}

int sysctlbyname(const char *name, void *oldp, size_t *oldlenp, void *newp, size_t newlen) {
  ensure_started();
  if (name == nullptr || oldlenp == nullptr || newp != nullptr || newlen != 0) {
    errno = EINVAL;
    return -1;
  }
  uint32_t given = machine_name(name);
  if (given < MACHINE_NAMES && machineTexts[given].given)
    return answer(machineTexts[given].text, oldp, oldlenp);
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
