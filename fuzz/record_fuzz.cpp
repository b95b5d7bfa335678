// The recorder on a machine made from the input (machine_program.h; the first byte, the sample
// target's fault switches, is skipped, so that both targets share their inputs). The recording
// must load; loaded and recorded again it must give the same profile, comments aside, and the
// plugin's first reply on both must be the same. Where no key or service lists values taken in
// turn, that reply must also be the original machine's.
//
// Each text is parsed once: the second run on a machine starts from the copy kept after its
// load (machine_snapshot.h). The second recording must equal the first byte for byte, so it is
// not loaded: its machine, and the reply on it, are the first recording's. The original
// machine is sampled only where its reply is compared.
#include "harness.h"
#include "machine_program.h"
#include "machine_snapshot.h"
#include "record/record.h"

enum { RECORDING_BYTES = 8 << 20 };
static char recordings[2][RECORDING_BYTES];
static char output[RECORDING_BYTES]; // the recorder's, comments and all

// The recording of the loaded machine, comment lines left out; returns its length.
static size_t record(char *out, RecordSummary *summary) {
  FILE *memory = fmemopen(output, sizeof output, "w");
  if (memory == nullptr)
    finding("cannot open a memory stream");
  RecordHeader header = {"fuzz", "fuzz", "fuzz", "fuzz"};
  if (!record_machine(memory, &header, summary) || fflush(memory) != 0)
    finding("the recording could not be written (more than %d bytes?)", RECORDING_BYTES);
  long written = ftell(memory);
  fclose(memory);
  size_t length = written > 0 ? (size_t)written : 0, n = 0;
  for (size_t i = 0; i < length;) {
    const char *newline = (const char *)memchr(output + i, '\n', length - i);
    size_t end = newline != nullptr ? (size_t)(newline - output) + 1 : length;
    if (output[i] != '#') {
      memcpy(out + n, output + i, end - i);
      n += end - i;
    }
    i = end;
  }
  return n;
}

// The plugin's start-up and first reply on the loaded machine; malloc'ed.
static char *first_reply(size_t *length) {
  char *out = nullptr;
  start_sources();
  with_memory_stdio(nullptr, 0, &out, length, sample);
  return out;
}

static MachineSnapshot loaded;

// Loads text and keeps the machine in loaded.
static void load(const char *text, size_t length, const char *what) {
  forget_everything();
  char err[512];
  if (!standin_load_text(text, length, what, err, sizeof err))
    finding("%s is refused: %s\n%.*s", what, err, (int)length, text);
  machine_save(loaded);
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
  size_t originalLength = 0;
  char *original = nullptr; // compared only where no list is taken in turn
  if (!lists) {
    original = first_reply(&originalLength);
    machine_restore(loaded);
  }
  RecordSummary summary;
  size_t n1 = record(recordings[0], &summary);
  if (summary.cut) { // beyond what a profile holds: not replayed alike, and said so
    free(original);
    return 0;
  }

  load(recordings[0], n1, "the recording");
  size_t replayLength;
  char *replay = first_reply(&replayLength);
  machine_restore(loaded);
  size_t n2 = record(recordings[1], &summary);
  if (n2 != n1 || memcmp(recordings[0], recordings[1], n1) != 0)
    finding("recording the recording changes it:\n%.*s---\n%.*s", (int)n1, recordings[0], (int)n2,
            recordings[1]);

  if (!lists)
    expect_same_reply(original, originalLength, replay, replayLength, "machine and recording");
  free(original);
  free(replay);
  return 0;
}
