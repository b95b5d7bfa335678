// The SMC temperature keys: found once by walking the SMC's key list, read every cycle.
#include <string.h>

#include "sources/convert.h"
#include "sources/sources.h"
#include "table/table.h"

char smcKeys[MAX_SMC_KEYS][5];
int32_t nSmcKeys;

// Tp, Te, Ts, Tg (CPU clusters and GPU) and TH0 (SSD); exact bytes, case-sensitive.
static int is_temperature_key(const unsigned char *k) {
  if (k[0] != 'T')
    return 0;
  if (k[1] == 'p' || k[1] == 'e' || k[1] == 's' || k[1] == 'g')
    return 1;
  return k[1] == 'H' && k[2] == '0';
}

static const char *key_group(const char *key) {
  if (key[0] != 'T')
    return "ssd";
  switch (key[1]) {
  case 'e': return "cpu-e";
  case 'p': return "cpu-p";
  case 's': return "cpu-s";
  case 'g': return "gpu";
  default: return "ssd";
  }
}

void smc_discover_keys(void) {
  double keyCount = 0.0;
  if (!smc_read(smc, "#KEY", &keyCount))
    return;
  uint32_t count = count_u32(keyCount);
  if (count == 0 || nSmcKeys >= MAX_SMC_KEYS)
    return;

  for (uint32_t i = 0;; i++) {
    SmcParam request = {};
    SmcParam answer;
    request.command = SMC_CMD_KEY_BY_INDEX;
    request.index = i;
    // A failed index gives key code 0, which no filter accepts.
    uint32_t code = smc_call(smc, &request, &answer) ? answer.key : 0;
    unsigned char k[4] = {(unsigned char)(code >> 24), (unsigned char)(code >> 16),
                          (unsigned char)(code >> 8), (unsigned char)code};
    if (is_temperature_key(k)) {
      memcpy(smcKeys[nSmcKeys], k, 4);
      smcKeys[nSmcKeys][4] = '\0';
      nSmcKeys++;
    }
    if (i + 1 == count || nSmcKeys >= MAX_SMC_KEYS)
      return;
  }
}

void smc_sample_keys(void) {
  if (smc == 0 || nSmcKeys < 1)
    return;
  for (int32_t i = 0; i < nSmcKeys; i++) {
    double c;
    if (!smc_read(smc, smcKeys[i], &c))
      continue;
    add(smcKeys[i], key_group(smcKeys[i]), "smc", c);
  }
}
