// The emulated machine as a profile describes it: fixed tables filled by the profile parser and
// read by the emulated SMC and HID services. Private to the stand-in.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace standin {

// Limits of one profile. A profile beyond them is a profile error, not a truncated machine.
constexpr uint32_t MAX_SMC_KEYS = 16384;
constexpr uint32_t MAX_SMC_ENTRIES = 65536; // DATA entries of all smc lines together
constexpr uint32_t MAX_INDEX_FAILS = 256;
constexpr uint32_t MAX_HID_SERVICES = 1024;
constexpr uint32_t MAX_HID_VALUES = 65536;    // VALUE entries of all hid lines together
constexpr uint32_t MAX_NAME_BYTES = 1u << 20; // the HID names of all hid lines together
constexpr size_t MAX_LINE_BYTES = 65536;
constexpr size_t MAX_PROFILE_BYTES = 8u << 20;

constexpr uint32_t SMC_DATA_BYTES = 32;

// Defaults of a hid line's page= and usage=: Apple's vendor page, temperature sensor.
constexpr uint32_t HID_DEFAULT_PAGE = 0xff00;
constexpr uint32_t HID_DEFAULT_USAGE = 5;

enum SmcEntryKind : uint8_t {
  ENTRY_HEX = 0,       // hex digits, or "-" when nbytes is 0
  ENTRY_NUMBER = 1,    // =NUMBER, encoded in the key's type (written back as a number)
  ENTRY_FAIL = 2,      // the key-info exchange that takes it fails, and so does a read
  ENTRY_READ_FAIL = 3, // the key-info exchange that takes it succeeds, a read fails
};

// One DATA entry: the read answer's 32 data bytes (the ones not given are zero).
struct SmcEntry {
  uint8_t data[SMC_DATA_BYTES];
  uint8_t nbytes; // bytes the profile gave (for writing it back)
  uint8_t kind;   // SmcEntryKind
};

struct SmcKey {
  uint32_t key;  // four bytes, first in the most significant byte
  uint32_t type; // packed the same way
  uint8_t size;  // what the key-info answer gives
  uint8_t infoResult;
  uint8_t readResult;
  uint32_t firstEntry; // into machineEntries
  uint32_t nEntries;   // at least 1
  uint32_t next;       // entry the next key-info exchange takes
  uint32_t taken;      // entry the last key-info exchange took (0 before any)
};

// A value of a hid line's VALUE list; none means that event copy yields no event.
struct HidValue {
  double value;
  uint8_t none;
};

// What a service's "Product" property is. A Mac's product names are strings; the others stand
// for what a driver may publish under that key.
enum HidProduct : uint8_t {
  PRODUCT_NONE = 0,      // no such property
  PRODUCT_STRING,        // a string: the name of the hid line
  PRODUCT_UNCONVERTIBLE, // a string that does not convert to UTF-8 (an unpaired surrogate)
  PRODUCT_NUMBER,
  PRODUCT_DATA,
  PRODUCT_OTHER,
};
// How a hid line's product= option names each of them.
inline constexpr const char *PRODUCT_WORDS[] = {"none",   "string", "unconvertible",
                                                "number", "data",   "other"};
static_assert(sizeof PRODUCT_WORDS / sizeof PRODUCT_WORDS[0] == PRODUCT_OTHER + 1);

struct HidService {
  uint32_t nameOffset; // into machineNames, for PRODUCT_STRING
  uint32_t nameLength;
  uint8_t product; // HidProduct
  uint32_t page;
  uint32_t usage;
  uint32_t firstValue; // into machineValues
  uint32_t nValues;    // at least 1
  uint32_t next;       // value the next event copy takes
};

// What the machine calls itself: the texts sysctlbyname answers for the model identifier, the
// chip and the OS version (profile::MachineName, in profile/machine.h, and its limit), each
// where the profile names it.
constexpr uint32_t MACHINE_NAMES = 3;
constexpr size_t MAX_MACHINE_TEXT = 255;

struct MachineText {
  char text[MAX_MACHINE_TEXT + 1]; // zero-terminated; it holds no other zero byte
  uint8_t given;                   // 1 when the profile names it
};

extern SmcKey machineKeys[MAX_SMC_KEYS];
extern uint32_t nMachineKeys;
extern SmcEntry machineEntries[MAX_SMC_ENTRIES];
extern uint32_t nMachineEntries;
extern uint32_t machineIndexFails[MAX_INDEX_FAILS];
extern uint32_t nMachineIndexFails;
extern HidService machineServices[MAX_HID_SERVICES];
extern uint32_t nMachineServices;
extern HidValue machineValues[MAX_HID_VALUES];
extern uint32_t nMachineValues;
extern char machineNames[MAX_NAME_BYTES];
extern MachineText machineTexts[MACHINE_NAMES];
extern uint32_t nMachineNameBytes;
// The name of the profile the machine was loaded from (its path, for a file); empty for none.
extern char machineFile[1024];

// Empties every table: a machine without SMC and HID services.
void machine_clear(void);

// The first smc line with this key, or -1. Rebuilt by machine_index_keys after loading.
long machine_find_key(uint32_t key);
void machine_index_keys(void);

// Four bytes, first in the most significant byte.
inline uint32_t pack_code(const uint8_t *bytes) {
  return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) |
         uint32_t(bytes[3]);
}

inline void unpack_code(uint32_t code, uint8_t *bytes) {
  bytes[0] = uint8_t(code >> 24);
  bytes[1] = uint8_t(code >> 16);
  bytes[2] = uint8_t(code >> 8);
  bytes[3] = uint8_t(code);
}

constexpr uint32_t code_of(const char (&text)[5]) {
  return (uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16) |
         (uint32_t(uint8_t(text[2])) << 8) | uint32_t(uint8_t(text[3]));
}

} // namespace standin
