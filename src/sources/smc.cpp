// The SMC client: the AppleSMC user client, one key at a time, decoded to a double.
#include <string.h>

#include "sources/sources.h"

uint32_t smc;

constexpr uint32_t TYPE_FLT = smc_code("flt ");
constexpr uint32_t TYPE_UI8 = smc_code("ui8 ");
constexpr uint32_t TYPE_UI16 = smc_code("ui16");
constexpr uint32_t TYPE_UI32 = smc_code("ui32");
constexpr uint32_t TYPE_FPE2 = smc_code("fpe2");
constexpr uint32_t TYPE_SP78 = smc_code("sp78");

void smc_open(void) {
  // IOServiceGetMatchingService takes over the dictionary.
  CFMutableDictionaryRef matching = IOServiceMatching("AppleSMC");
  io_service_t service = IOServiceGetMatchingService(kIOMainPortDefault, matching);
  if (service == 0) {
    smc = 0;
    return;
  }
  io_connect_t connection = 0;
  kern_return_t opened = IOServiceOpen(service, mach_task_self_, 0, &connection);
  IOObjectRelease(service);
  smc = opened == 0 ? connection : 0;
}

kern_return_t smc_exchange(uint32_t connection, const SmcParam *request, SmcParam *answer) {
  memset(answer, 0, sizeof *answer);
  size_t answerSize = sizeof *answer;
  return IOConnectCallStructMethod(connection, SMC_SELECTOR, request, sizeof *request, answer,
                                   &answerSize);
}

int smc_call(uint32_t connection, const SmcParam *request, SmcParam *answer) {
  return smc_exchange(connection, request, answer) == 0 && answer->result == 0;
}

static uint32_t be16(const uint8_t *d) { return (uint32_t)d[0] << 8 | d[1]; }

static uint32_t be32(const uint8_t *d) {
  return (uint32_t)d[0] << 24 | (uint32_t)d[1] << 16 | (uint32_t)d[2] << 8 | d[3];
}

int smc_decode(uint32_t type, uint32_t size, const uint8_t *data, double *value) {
  if (type == TYPE_FLT && size == 4) {
    uint32_t bits =
        (uint32_t)data[3] << 24 | (uint32_t)data[2] << 16 | (uint32_t)data[1] << 8 | data[0];
    float f;
    memcpy(&f, &bits, sizeof f);
    *value = f;
  } else if (type == TYPE_UI8) {
    *value = data[0];
  } else if (type == TYPE_UI16) {
    *value = be16(data);
  } else if (type == TYPE_UI32) {
    *value = be32(data);
  } else if (type == TYPE_FPE2) {
    *value = be16(data) / 4.0;
  } else if (type == TYPE_SP78) {
    uint32_t u = be16(data);
    int32_t s = u >= 0x8000 ? (int32_t)u - 0x10000 : (int32_t)u;
    *value = s / 256.0;
  } else {
    return 0;
  }
  return 1;
}

// Two exchanges on every read, key info then value: nothing is cached between reads.
int smc_read(uint32_t connection, const char *key, double *value) {
  const unsigned char *k = (const unsigned char *)key;
  uint32_t code = (uint32_t)k[0] << 24 | (uint32_t)k[1] << 16 | (uint32_t)k[2] << 8 | k[3];

  SmcParam request = {};
  SmcParam answer;
  request.key = code;
  request.command = SMC_CMD_KEY_INFO;
  if (!smc_call(connection, &request, &answer))
    return 0;
  uint32_t size = answer.info.size;
  uint32_t type = answer.info.type;
  if (size < 1 || size > sizeof answer.data)
    return 0;

  request = SmcParam{};
  request.key = code;
  request.info.size = size;
  request.command = SMC_CMD_READ_VALUE;
  if (!smc_call(connection, &request, &answer))
    return 0;
  return smc_decode(type, size, answer.data, value);
}
