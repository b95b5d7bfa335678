// The command loop fed arbitrary bytes as standard input. The first byte chooses the
// simulation setting (none, "garbage", or two values that must act as none); the rest is the
// input. Each piece of input (up to a newline, at most 255 bytes) is one command until "quit";
// the loop must answer every piece with the line the protocol gives it, in order: a reply
// document (checked by reply_check), the unknown-command reply, or under "garbage" from the
// third sample command on the garbage line.
//
// The machine is parsed once and restored before each input (machine_snapshot.h), and each
// distinct reply line is checked once (reply_once.h): most inputs repeat the same few replies.
#include <stddef.h>
#include <stdint.h>

#include "harness.h"
#include "machine_snapshot.h"
#include "plugin/plugin.h"
#include "reply_once.h"

static const char MACHINE[] = "hid 45.5,46,47.25 \"PMU tdie1\"\n"
                              "hid 36,- \"NAND CH0 temp\"\n"
                              "smc Tp01 \"flt \" 4 =52.5,=53,=54.5\n"
                              "smc Tg0f \"sp78\" 2 =40.5,fail\n"
                              "smc FNum \"ui8 \" 1 =1\n"
                              "smc F0Ac \"flt \" 4 =1200,=1300.6\n"
                              "smc F0Mn \"flt \" 4 =0\n"
                              "smc PSTR \"flt \" 4 =12.5,=1000\n";

static const char UNKNOWN[] = "{\"ok\":false,\"error\":\"unknown command\"}\n";
static const char GARBAGE[] = "%% not json %%\n";

static const char *const MODES[] = {nullptr, "garbage", "GARBAGE", ""};

// At most OUTPUT_BYTES of replies: about 9,400 sample commands of a few hundred bytes each.
enum { MAX_INPUT = 1 << 16 };
static char expectedKinds[MAX_INPUT];

// The answer each piece must get, one letter a line: R reply, U unknown command, G garbage.
static size_t expected_lines(const uint8_t *in, size_t n, bool garbage) {
  size_t lines = 0;
  int samples = 0;
  for (size_t pos = 0; pos < n;) {
    const uint8_t *piece = in + pos;
    size_t len = 0;
    while (len < 255 && pos + len < n)
      if (piece[len++] == '\n')
        break;
    pos += len;
    if (len >= 4 && memcmp(piece, "quit", 4) == 0)
      break;
    char kind = 'U';
    if (len >= 6 && memcmp(piece, "sample", 6) == 0)
      kind = garbage && samples++ >= 2 ? 'G' : 'R';
    expectedKinds[lines++] = kind;
  }
  return lines;
}

static void check_output(const char *out, size_t outLength, size_t nExpected) {
  size_t line = 0;
  for (size_t pos = 0; pos < outLength; line++) {
    const char *end = (const char *)memchr(out + pos, '\n', outLength - pos);
    if (end == nullptr)
      finding("line %zu has no line feed", line);
    size_t len = (size_t)(end - (out + pos)) + 1;
    if (line >= nExpected)
      finding("%zu lines or more, %zu expected", line + 1, nExpected);
    char kind = expectedKinds[line];
    char why[256];
    if (kind == 'R' && !reply_check_once(out + pos, len, why, sizeof why))
      finding("line %zu is no valid reply document: %s\n%.*s", line, why, (int)len, out + pos);
    if (kind == 'U' && (len != sizeof UNKNOWN - 1 || memcmp(out + pos, UNKNOWN, len) != 0))
      finding("line %zu is not the unknown-command reply: %.*s", line, (int)len, out + pos);
    if (kind == 'G' && (len != sizeof GARBAGE - 1 || memcmp(out + pos, GARBAGE, len) != 0))
      finding("line %zu is not the garbage line: %.*s", line, (int)len, out + pos);
    pos += len;
  }
  if (line != nExpected)
    finding("%zu lines, %zu expected", line, nExpected);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > MAX_INPUT)
    return 0;
  const char *simulate = MODES[data[0] & 3];
  const uint8_t *input = data + 1;
  size_t inputLength = size - 1;

  static MachineSnapshot machine;
  static bool loaded;
  if (!loaded) {
    forget_everything();
    char err[256];
    if (!standin_load(MACHINE, "machine", err, sizeof err))
      finding("the harness's machine does not load: %s", err);
    machine_save(machine);
    loaded = true;
  }
  machine_restore(machine);
  start_sources();

  char *out = nullptr;
  size_t outLength = 0;
  int status = -1;
  with_memory_stdio((const char *)input, inputLength, &out, &outLength,
                    [&] { status = command_loop(simulate); });
  if (status != 0)
    finding("command_loop returned %d", status);
  bool garbage = simulate != nullptr && strcmp(simulate, "garbage") == 0;
  check_output(out, outLength, expected_lines(input, inputLength, garbage));
  free(out);
  return 0;
}
