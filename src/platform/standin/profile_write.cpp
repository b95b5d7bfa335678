// The loaded machine written back as a profile in canonical form: the machine lines (model,
// chip, os-version), the smc lines in their order, then the smc-index-fail lines, then the hid
// lines; KEY, TYPE, NAME and the machine's texts quoted, DATA decided by the bytes alone (as a
// recording of the machine writes it), options only where they differ from the default,
// comments and blank lines gone. Loading the output
// gives the same machine, and writing that again gives the same text.
#include <string.h>

#include "platform/standin/machine.h"
#include "platform/standin/numbers.h"
#include "platform/standin/runtime.h"
#include "platform/standin/standin.h"
#include "platform/standin/text.h"
#include "profile/machine.h"

using profile::MACHINE_WORDS;

namespace standin {

static void write_entry(Out &o, const SmcEntry &e, const SmcKey &k) {
  if (e.kind == ENTRY_FAIL)
    return out_text(o, "fail");
  if (e.kind == ENTRY_READ_FAIL)
    return out_text(o, "read-fail");
  profile::format_data(o, k.type, k.size, e.data);
}

static void write_smc(Out &o, const SmcKey &k) {
  out_text(o, "smc ");
  out_code(o, k.key);
  out_text(o, " ");
  out_code(o, k.type);
  out_format(o, " %u ", unsigned(k.size));
  for (uint32_t i = 0; i < k.nEntries; i++) {
    if (i > 0)
      out_text(o, ",");
    write_entry(o, machineEntries[k.firstEntry + i], k);
  }
  if (k.infoResult != 0)
    out_format(o, " info-result=0x%02x", unsigned(k.infoResult));
  if (k.readResult != 0)
    out_format(o, " read-result=0x%02x", unsigned(k.readResult));
  out_text(o, "\n");
}

static void write_hid(Out &o, const HidService &s) {
  out_text(o, "hid ");
  for (uint32_t i = 0; i < s.nValues; i++) {
    if (i > 0)
      out_text(o, ",");
    const HidValue &v = machineValues[s.firstValue + i];
    if (v.none)
      out_text(o, "-");
    else
      format_double(o, v.value);
  }
  out_text(o, " ");
  if (s.product == PRODUCT_STRING)
    out_quoted(o, reinterpret_cast<const uint8_t *>(machineNames + s.nameOffset), s.nameLength, 0);
  else
    out_text(o, "-");
  if (s.page != HID_DEFAULT_PAGE)
    out_format(o, " page=0x%04x", s.page);
  if (s.usage != HID_DEFAULT_USAGE)
    out_format(o, " usage=%u", s.usage);
  if (s.product != PRODUCT_STRING && s.product != PRODUCT_NONE)
    out_format(o, " product=%s", PRODUCT_WORDS[s.product]);
  out_text(o, "\n");
}

} // namespace standin

using namespace standin;

int standin_write_profile(char *out, size_t outsize) {
  ensure_started();
  Out o{out, out != nullptr ? outsize : 0, 0};
  for (uint32_t i = 0; i < MACHINE_NAMES; i++) {
    const MachineText &m = machineTexts[i];
    if (!m.given)
      continue;
    out_format(o, "machine %s ", MACHINE_WORDS[i]);
    out_quoted(o, reinterpret_cast<const uint8_t *>(m.text), strlen(m.text), 0);
    out_text(o, "\n");
  }
  for (uint32_t i = 0; i < nMachineKeys; i++)
    write_smc(o, machineKeys[i]);
  for (uint32_t i = 0; i < nMachineIndexFails; i++)
    out_format(o, "smc-index-fail %u\n", machineIndexFails[i]);
  for (uint32_t i = 0; i < nMachineServices; i++)
    write_hid(o, machineServices[i]);
  if (!out_finish(o) || o.len > size_t(0x7FFFFFFF))
    return -1;
  return int(o.len);
}
