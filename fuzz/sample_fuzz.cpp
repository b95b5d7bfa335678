// Whole sample cycles on a machine made from the input (machine_program.h), and the stand-in's
// fault switches, at start-up or from the first cycle on. The machine is loaded with
// standin_load, started as main does, and sampled one to three times; every reply must pass
// reply_check (each distinct line checked once: reply_once.h), and no cycle may keep a CF
// object or an IOKit service.
//
// With VT_FUZZ_PRINT set the profile made is written to standard error.
#include "harness.h"
#include "machine_program.h"
#include "reply_once.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Bytes b{data, size, 0};
  uint8_t header = take(b);
  unsigned faults = header & 1 ? take16(b) & 0x7FF : 0;
  bool faultsAtStart = header & 2;
  int cycles = 1 + (header >> 2) % 3;
  size_t length = make_profile(b);
  if (getenv("VT_FUZZ_PRINT") != nullptr)
    fprintf(stderr, "faults 0x%03x %s, %d cycles\n%.*s", faults,
            faultsAtStart ? "at start" : "from the first cycle", cycles, (int)length, profile);

  forget_everything();
  char err[512];
  if (!standin_load_text(profile, length, "fuzz.profile", err, sizeof err))
    finding("the harness wrote a profile the stand-in refuses: %s", err);
  if (faultsAtStart)
    standin_set_faults(faults);
  start_sources();
  standin_set_faults(faults);

  long live = standin_live_objects();
  for (int cycle = 0; cycle < cycles; cycle++) {
    char *out = nullptr;
    size_t outLength = 0;
    with_memory_stdio(nullptr, 0, &out, &outLength, sample);
    char why[256];
    if (!reply_check_once(out, outLength, why, sizeof why))
      finding("cycle %d: no valid reply document: %s\n%.*s", cycle, why, (int)outLength, out);
    free(out);
    if (standin_live_objects() != live)
      finding("cycle %d: %ld CF objects alive, %ld after start-up", cycle, standin_live_objects(),
              live);
    if (standin_live_io_objects() != 0)
      finding("cycle %d: %ld IOKit services not released", cycle, standin_live_io_objects());
  }
  return 0;
}
