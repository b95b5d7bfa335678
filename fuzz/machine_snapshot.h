// A loaded machine kept and put back without parsing its profile again. Sampling changes the
// machine (the next entry of every list taken in turn), so a target that runs the plugin twice
// on one machine needs it as loaded each time: restoring the copy gives the same tables as
// loading the same text again, at the cost of a copy of the rows in use.
#pragma once

#include <string.h>

#include "harness.h"
#include "platform/standin/machine.h"

struct MachineSnapshot {
  standin::SmcKey keys[standin::MAX_SMC_KEYS];
  standin::SmcEntry entries[standin::MAX_SMC_ENTRIES];
  uint32_t indexFails[standin::MAX_INDEX_FAILS];
  standin::HidService services[standin::MAX_HID_SERVICES];
  standin::HidValue values[standin::MAX_HID_VALUES];
  char names[standin::MAX_NAME_BYTES];
  char file[sizeof standin::machineFile];
  uint32_t nKeys, nEntries, nIndexFails, nServices, nValues, nNameBytes;
};

template <class T> static void copy_rows(T *to, const T *from, uint32_t n) {
  memcpy(to, from, n * sizeof *from);
}

// The machine as loaded now (call it right after a load, before anything samples it).
inline void machine_save(MachineSnapshot &s) {
  using namespace standin;
  s.nKeys = nMachineKeys, s.nEntries = nMachineEntries, s.nIndexFails = nMachineIndexFails;
  s.nServices = nMachineServices, s.nValues = nMachineValues, s.nNameBytes = nMachineNameBytes;
  copy_rows(s.keys, machineKeys, nMachineKeys);
  copy_rows(s.entries, machineEntries, nMachineEntries);
  copy_rows(s.indexFails, machineIndexFails, nMachineIndexFails);
  copy_rows(s.services, machineServices, nMachineServices);
  copy_rows(s.values, machineValues, nMachineValues);
  copy_rows(s.names, machineNames, nMachineNameBytes);
  memcpy(s.file, machineFile, sizeof s.file);
}

// What loading the saved machine's profile again does: everything forgotten, the saved
// machine in place.
inline void machine_restore(const MachineSnapshot &s) {
  using namespace standin;
  forget_everything();
  nMachineKeys = s.nKeys, nMachineEntries = s.nEntries, nMachineIndexFails = s.nIndexFails;
  nMachineServices = s.nServices, nMachineValues = s.nValues, nMachineNameBytes = s.nNameBytes;
  copy_rows(machineKeys, s.keys, s.nKeys);
  copy_rows(machineEntries, s.entries, s.nEntries);
  copy_rows(machineIndexFails, s.indexFails, s.nIndexFails);
  copy_rows(machineServices, s.services, s.nServices);
  copy_rows(machineValues, s.values, s.nValues);
  copy_rows(machineNames, s.names, s.nNameBytes);
  memcpy(machineFile, s.file, sizeof machineFile);
  machine_index_keys();
}
