// The machine tables and the lookup of a key by name.
#include "platform/standin/machine.h"

#include "profile/machine.h"

#include <string.h>

namespace standin {

SmcKey machineKeys[MAX_SMC_KEYS];
uint32_t nMachineKeys;
SmcEntry machineEntries[MAX_SMC_ENTRIES];
uint32_t nMachineEntries;
uint32_t machineIndexFails[MAX_INDEX_FAILS];
uint32_t nMachineIndexFails;
HidService machineServices[MAX_HID_SERVICES];
uint32_t nMachineServices;
HidValue machineValues[MAX_HID_VALUES];
uint32_t nMachineValues;
char machineNames[MAX_NAME_BYTES];
uint32_t nMachineNameBytes;
char machineFile[1024];
MachineText machineTexts[MACHINE_NAMES];
static_assert(MACHINE_NAMES == profile::MACHINE_NAMES &&
              MAX_MACHINE_TEXT == profile::MAX_MACHINE_TEXT);

// Open addressing over twice as many slots as keys; a slot holds key index + 1, 0 when empty.
constexpr uint32_t KEY_SLOT_BITS = 15;
constexpr uint32_t KEY_SLOTS = 1u << KEY_SLOT_BITS;
static_assert(KEY_SLOTS >= 2 * MAX_SMC_KEYS && MAX_SMC_KEYS < 65536);
static uint16_t keySlots[KEY_SLOTS];

// The top bits of a multiplicative hash.
static uint32_t slot_of(uint32_t key) { return (key * 2654435761u) >> (32 - KEY_SLOT_BITS); }

void machine_clear(void) {
  nMachineKeys = 0;
  nMachineEntries = 0;
  nMachineIndexFails = 0;
  nMachineServices = 0;
  nMachineValues = 0;
  nMachineNameBytes = 0;
  machineFile[0] = '\0';
  memset(machineTexts, 0, sizeof machineTexts);
  memset(keySlots, 0, sizeof keySlots);
}

void machine_index_keys(void) {
  memset(keySlots, 0, sizeof keySlots);
  for (uint32_t i = 0; i < nMachineKeys; i++) {
    uint32_t s = slot_of(machineKeys[i].key);
    while (keySlots[s] != 0 && machineKeys[keySlots[s] - 1].key != machineKeys[i].key)
      s = (s + 1) & (KEY_SLOTS - 1);
    if (keySlots[s] == 0)
      keySlots[s] = uint16_t(i + 1); // the first line with a key wins
  }
}

long machine_find_key(uint32_t key) {
  uint32_t s = slot_of(key);
  while (keySlots[s] != 0) {
    if (machineKeys[keySlots[s] - 1].key == key)
      return long(keySlots[s] - 1);
    s = (s + 1) & (KEY_SLOTS - 1);
  }
  return -1;
}

} // namespace standin
