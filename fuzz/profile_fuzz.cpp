// The machine profile parser over arbitrary text. It must never crash; a refusal must be one
// "fuzz.profile:LINE: reason" message of printable text; and a profile it accepts must
// round-trip: its canonical text, loaded again, is accepted and written back byte for byte.
#include <stddef.h>
#include <stdint.h>

#include "harness.h"

enum { CANONICAL_BYTES = 32 << 20 };
static char first[CANONICAL_BYTES], second[CANONICAL_BYTES];

static void check_message(const char *err) {
  size_t n = strnlen(err, 4096);
  if (n == 0 || n == 4096)
    finding("refused without a message, or an unterminated one");
  if (strncmp(err, "fuzz.profile:", 13) != 0)
    finding("message without the file name: %s", err);
  for (size_t i = 0; i < n; i++)
    if ((unsigned char)err[i] < 0x20 || err[i] == 0x7F)
      finding("control byte 0x%02x in the message: %s", (unsigned char)err[i], err);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  char err[1024];
  if (!standin_load_text((const char *)data, size, "fuzz.profile", err, sizeof err)) {
    check_message(err);
    return 0;
  }
  int n1 = standin_write_profile(first, sizeof first);
  if (n1 < 0)
    finding("the canonical text of a %zu-byte profile does not fit in %d bytes", size,
            CANONICAL_BYTES);
  if (!standin_load_text(first, (size_t)n1, "canonical", err, sizeof err))
    finding("the canonical text is refused: %s\n%s", err, first);
  int n2 = standin_write_profile(second, sizeof second);
  if (n2 != n1 || memcmp(first, second, (size_t)n1) != 0)
    finding("the canonical text changes when loaded again:\n%s---\n%s", first,
            n2 < 0 ? "(does not fit)" : second);
  return 0;
}
