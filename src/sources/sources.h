// Sensor sources: the SMC client, the SMC temperature keys and the HID temperature services.
// Set up once at start; read in every sample cycle.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "platform/platform.h"

// The record exchanged with the AppleSMC user client: the request and the answer of one call.
// Multi-byte fields are in host byte order; the data bytes are in the SMC's own order.
struct SmcKeyInfo {
  uint32_t size; // bytes of data
  uint32_t type; // four characters, the first in the most significant byte
  uint8_t reserved[4];
};

struct SmcParam {
  uint32_t key; // four characters, the first in the most significant byte
  uint8_t reserved[24];
  SmcKeyInfo info;
  uint8_t result; // 0 is success
  uint8_t status;
  uint8_t command;
  uint8_t reserved2;
  uint32_t index; // of the by-index command
  uint8_t data[32];
};

static_assert(sizeof(SmcParam) == 80);
static_assert(offsetof(SmcParam, key) == 0);
static_assert(offsetof(SmcParam, info) == 28);
static_assert(offsetof(SmcParam, info.size) == 28);
static_assert(offsetof(SmcParam, info.type) == 32);
static_assert(offsetof(SmcParam, result) == 40);
static_assert(offsetof(SmcParam, command) == 42);
static_assert(offsetof(SmcParam, index) == 44);
static_assert(offsetof(SmcParam, data) == 48);

// Four characters as an SMC code: the first in the most significant byte.
constexpr uint32_t smc_code(const char (&text)[5]) {
  return (uint32_t)(unsigned char)text[0] << 24 | (uint32_t)(unsigned char)text[1] << 16 |
         (uint32_t)(unsigned char)text[2] << 8 | (uint32_t)(unsigned char)text[3];
}

constexpr uint8_t SMC_CMD_READ_VALUE = 5;
constexpr uint8_t SMC_CMD_KEY_BY_INDEX = 8;
constexpr uint8_t SMC_CMD_KEY_INFO = 9;
constexpr uint32_t SMC_SELECTOR = 2;

enum { MAX_SMC_KEYS = 600 };
// The reply's fans: at most this many, keys F0Ac to F3Mx.
enum { SMC_MAX_FANS = 4 };

// The temperature event of a HID service, and its level field (degrees Celsius).
constexpr int64_t HID_EVENT_TEMPERATURE = 15;
constexpr uint32_t HID_FIELD_TEMPERATURE_LEVEL = (uint32_t)(HID_EVENT_TEMPERATURE << 16);

extern uint32_t smc;                  // connection handle; 0 when there is no SMC
extern char smcKeys[MAX_SMC_KEYS][5]; // four characters and a zero byte each
extern int32_t nSmcKeys;
extern CFArrayRef hidServices; // made at start and never released; NULL for none

// smc.cpp
void smc_open(void);
// One exchange: the platform call's own result (0 when the answer was filled in), whatever
// the answer's result byte says.
kern_return_t smc_exchange(uint32_t connection, const SmcParam *request, SmcParam *answer);
// One exchange that succeeded both ways: the call and the SMC's result byte.
int smc_call(uint32_t connection, const SmcParam *request, SmcParam *answer);
// Reads the key at key (four characters, no terminator needed) as a number. On failure
// returns 0 and leaves *value as it was.
int smc_read(uint32_t connection, const char *key, double *value);
// The number that a read answer's data holds for the type and size of the key-info answer;
// 0 for a type that is not decoded (then *value is left as it was).
int smc_decode(uint32_t type, uint32_t size, const uint8_t *data, double *value);

// smc_keys.cpp
void smc_discover_keys(void);
void smc_sample_keys(void);

// hid.cpp
void hid_open(void);
void hid_sample_services(void);
