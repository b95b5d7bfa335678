// Each distinct reply line checked once.
#include "reply_once.h"

#include <stdint.h>
#include <string.h>

#include "json_check.h"

enum : size_t { SLOTS = 1024, BYTES = 4u << 20 };

struct Slot { // a line that passed
  uint64_t hash;
  size_t offset, length; // into bytes; length 0: empty
};

static Slot slots[SLOTS];
static size_t nSlots;
static char bytes[BYTES];
static size_t nBytes;

// FNV-1a, 64 bits.
static uint64_t hash_of(const char *line, size_t length) {
  uint64_t h = 0xcbf29ce484222325u;
  for (size_t i = 0; i < length; i++)
    h = (h ^ (uint8_t)line[i]) * 0x100000001b3u;
  return h;
}

int reply_check_once(const char *line, size_t length, char *why, size_t whysize) {
  uint64_t h = hash_of(line, length);
  size_t s = h & (SLOTS - 1);
  for (; slots[s].length != 0; s = (s + 1) & (SLOTS - 1))
    if (slots[s].hash == h && slots[s].length == length &&
        memcmp(bytes + slots[s].offset, line, length) == 0)
      return 1;
  if (!reply_check(line, length, why, whysize))
    return 0;
  if (length > BYTES)
    return 1;
  if (nSlots == SLOTS / 2 || nBytes + length > BYTES) { // full: start again
    memset(slots, 0, sizeof slots);
    nSlots = 0;
    nBytes = 0;
    s = h & (SLOTS - 1);
  }
  memcpy(bytes + nBytes, line, length);
  slots[s] = Slot{h, nBytes, length};
  nSlots++;
  nBytes += length;
  return 1;
}
