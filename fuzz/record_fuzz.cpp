// The recorder on a machine made from the input (machine_program.h; the first byte, the sample
// target's fault switches, is skipped, so that both targets share their inputs). The recording
// must load; loaded and recorded again it must give the same profile, comments aside, and the
// plugin's first reply on both must be the same. Where no key or service lists values taken in
// turn, that reply must also be the original machine's.
#include "harness.h"
#include "machine_program.h"
#include "platform/standin/machine.h"
#include "record/record.h"

enum { RECORDING_BYTES = 8 << 20 };
static char recordings[2][RECORDING_BYTES];

// The recording of the loaded machine, comment lines left out; returns its length.
static size_t record(char *out, RecordSummary *summary) {
  char *text = nullptr;
  size_t length = 0;
  FILE *memory = open_memstream(&text, &length);
  if (memory == nullptr)
    finding("cannot open a memory stream");
  RecordHeader header = {"fuzz", "fuzz", "fuzz", "fuzz"};
  if (!record_machine(memory, &header, summary))
    finding("the recording could not be written");
  fclose(memory);
  size_t n = 0;
  for (size_t i = 0; i < length;) {
    size_t end = i;
    while (end < length && text[end] != '\n')
      end++;
    if (text[i] != '#') {
      if (n + end + 1 - i > RECORDING_BYTES)
        finding("a recording of more than %d bytes", RECORDING_BYTES);
      memcpy(out + n, text + i, end + 1 - i);
      n += end + 1 - i;
    }
    i = end + 1;
  }
  free(text);
  return n;
}

// The plugin's start-up and first reply on the loaded machine; malloc'ed.
static char *first_reply(size_t *length) {
  char *out = nullptr;
  start_sources();
  with_memory_stdio(nullptr, 0, &out, length, sample);
  return out;
}

static void load(const char *text, size_t length, const char *what) {
  forget_everything();
  char err[512];
  if (!standin_load_text(text, length, what, err, sizeof err))
    finding("%s is refused: %s\n%.*s", what, err, (int)length, text);
}

static bool has_lists(void) {
  for (uint32_t i = 0; i < standin::nMachineKeys; i++)
    if (standin::machineKeys[i].nEntries > 1)
      return true;
  for (uint32_t i = 0; i < standin::nMachineServices; i++)
    if (standin::machineServices[i].nValues > 1)
      return true;
  return false;
}

static void expect_same_reply(const char *a, size_t na, const char *b, size_t nb,
                              const char *what) {
  if (na != nb || memcmp(a, b, na) != 0)
    finding("%s: the first replies differ:\n%.*s---\n%.*s", what, (int)na, a, (int)nb, b);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Bytes b{data, size, 0};
  (void)take(b);
  size_t length = make_profile(b);

  load(profile, length, "the machine");
  bool lists = has_lists();
  size_t originalLength;
  char *original = first_reply(&originalLength);

  load(profile, length, "the machine");
  RecordSummary summary;
  size_t n1 = record(recordings[0], &summary);
  if (summary.cut) { // beyond what a profile holds: not replayed alike, and said so
    free(original);
    return 0;
  }

  load(recordings[0], n1, "the recording");
  size_t replayLength;
  char *replay = first_reply(&replayLength);
  load(recordings[0], n1, "the recording");
  size_t n2 = record(recordings[1], &summary);
  if (n2 != n1 || memcmp(recordings[0], recordings[1], n1) != 0)
    finding("recording the recording changes it:\n%.*s---\n%.*s", (int)n1, recordings[0], (int)n2,
            recordings[1]);
  load(recordings[1], n2, "the second recording");
  size_t againLength;
  char *again = first_reply(&againLength);

  expect_same_reply(replay, replayLength, again, againLength, "recording and its recording");
  if (!lists)
    expect_same_reply(original, originalLength, replay, replayLength, "machine and recording");
  free(original);
  free(replay);
  free(again);
  return 0;
}
