// The AppleSMC service of the emulated machine: lookup, open, release, and the 80-byte
// exchanges of its user client, answered from the profile's smc lines.
#include <stddef.h>
#include <string.h>

#include "platform/standin/apple.h"
#include "platform/standin/machine.h"
#include "platform/standin/objects.h"
#include "platform/standin/runtime.h"
#include "platform/standin/standin.h"

namespace standin {

// The user client's parameter record, in host byte order.
struct SmcRecord {
  uint32_t key;
  uint8_t reserved[24];
  uint32_t infoSize;
  uint32_t infoType;
  uint8_t infoAttributes;
  uint8_t infoPad[3];
  uint8_t result;
  uint8_t status;
  uint8_t command;
  uint8_t pad;
  uint32_t index;
  uint8_t data[SMC_DATA_BYTES];
};
static_assert(sizeof(SmcRecord) == 80);
static_assert(offsetof(SmcRecord, infoSize) == 28);
static_assert(offsetof(SmcRecord, infoType) == 32);
static_assert(offsetof(SmcRecord, result) == 40);
static_assert(offsetof(SmcRecord, status) == 41);
static_assert(offsetof(SmcRecord, command) == 42);
static_assert(offsetof(SmcRecord, index) == 44);
static_assert(offsetof(SmcRecord, data) == 48);

constexpr uint32_t SMC_SELECTOR = 2;
constexpr uint8_t CMD_READ = 5;
constexpr uint8_t CMD_BY_INDEX = 8;
constexpr uint8_t CMD_KEY_INFO = 9;

// The SMC's result bytes.
constexpr uint8_t SMC_BAD_COMMAND = 0x82;
constexpr uint8_t SMC_KEY_NOT_FOUND = 0x84;
constexpr uint8_t SMC_SIZE_MISMATCH = 0x87;
constexpr uint8_t SMC_INDEX_RANGE = 0xB8;

// IOKit and Mach return codes.
constexpr kern_return_t RET_ERROR = kern_return_t(0xE00002BCu);
constexpr kern_return_t RET_NO_RESOURCES = kern_return_t(0xE00002BEu);
constexpr kern_return_t RET_BAD_ARGUMENT = kern_return_t(0xE00002C2u);
constexpr kern_return_t RET_UNSUPPORTED = kern_return_t(0xE00002C7u);
constexpr kern_return_t RET_INVALID_DEST = 0x10000003; // MACH_SEND_INVALID_DEST
constexpr kern_return_t RET_INVALID_NAME = 15;         // KERN_INVALID_NAME

// Service ids handed out by IOServiceGetMatchingService, one slot each while not released.
constexpr uint32_t MAX_SERVICE_IDS = 256;
constexpr mach_port_t SERVICE_BASE = 0x2003;
static uint8_t serviceLive[MAX_SERVICE_IDS];

// Connection handles: CONNECTION_BASE + 4 * n for the n-th open; they stay valid until reset.
constexpr uint32_t MAX_CONNECTIONS = 1u << 20;
constexpr mach_port_t CONNECTION_BASE = 0x5103;
static uint32_t nConnections;

constexpr uint32_t KEY_COUNT_KEY = code_of("#KEY");
constexpr uint32_t TYPE_UI32 = code_of("ui32");

void smc_service_reset(void) {
  memset(serviceLive, 0, sizeof serviceLive);
  nConnections = 0;
}

static long service_slot(io_object_t object) {
  if (object < SERVICE_BASE || (object - SERVICE_BASE) % 4 != 0)
    return -1;
  uint32_t slot = (object - SERVICE_BASE) / 4;
  return slot < MAX_SERVICE_IDS && serviceLive[slot] ? long(slot) : -1;
}

static bool connection_valid(mach_port_t connection) {
  return connection >= CONNECTION_BASE && (connection - CONNECTION_BASE) % 4 == 0 &&
         (connection - CONNECTION_BASE) / 4 < nConnections;
}

static bool index_fails(uint32_t index) {
  for (uint32_t i = 0; i < nMachineIndexFails; i++)
    if (machineIndexFails[i] == index)
      return true;
  return false;
}

// "#KEY" when no smc line lists it: "ui32", size 4, the number of smc lines.
static bool implicit_key_count(uint32_t key) {
  return key == KEY_COUNT_KEY && machine_find_key(key) < 0;
}

// Fills the answer (a copy of the request) and returns whether the exchange fails.
static bool key_info(SmcRecord &answer) {
  if (implicit_key_count(answer.key)) {
    answer.infoSize = 4;
    answer.infoType = TYPE_UI32;
    answer.result = 0;
    return false;
  }
  long i = machine_find_key(answer.key);
  if (i < 0) {
    answer.result = SMC_KEY_NOT_FOUND;
    return false;
  }
  SmcKey &k = machineKeys[i];
  answer.infoSize = k.size;
  answer.infoType = k.type;
  answer.result = k.infoResult;
  k.taken = k.next;
  k.next = (k.next + 1) % k.nEntries;
  return machineEntries[k.firstEntry + k.taken].kind == ENTRY_FAIL;
}

static bool read_value(SmcRecord &answer) {
  if (implicit_key_count(answer.key)) {
    if (answer.infoSize != 4) {
      answer.result = SMC_SIZE_MISMATCH;
      return false;
    }
    memset(answer.data, 0, sizeof answer.data);
    unpack_code(nMachineKeys, answer.data);
    answer.result = 0;
    return false;
  }
  long i = machine_find_key(answer.key);
  if (i < 0) {
    answer.result = SMC_KEY_NOT_FOUND;
    return false;
  }
  const SmcKey &k = machineKeys[i];
  if (answer.infoSize != k.size) {
    answer.result = SMC_SIZE_MISMATCH;
    return false;
  }
  const SmcEntry &e = machineEntries[k.firstEntry + k.taken];
  if (e.kind == ENTRY_FAIL || e.kind == ENTRY_READ_FAIL)
    return true;
  memcpy(answer.data, e.data, sizeof answer.data);
  answer.result = k.readResult;
  return false;
}

static bool key_by_index(SmcRecord &answer) {
  if (answer.index < nMachineKeys) {
    answer.key = machineKeys[answer.index].key;
    answer.result = 0;
  } else {
    answer.result = SMC_INDEX_RANGE;
  }
  return index_fails(answer.index);
}

} // namespace standin

using namespace standin;

extern "C" {

const mach_port_t kIOMainPortDefault = 0;
mach_port_t mach_task_self_ = 0x103;

CFMutableDictionaryRef IOServiceMatching(const char *name) {
  ensure_started();
  if (name == nullptr)
    return nullptr;
  Object *o = object_new(OBJ_MATCHING);
  if (o == nullptr)
    return nullptr;
  o->u.smcClass = strcmp(name, "AppleSMC") == 0;
  return reinterpret_cast<CFMutableDictionaryRef>(o);
}

// Consumes one reference of matching, whatever it finds.
io_service_t IOServiceGetMatchingService(mach_port_t mainPort, CFDictionaryRef matching) {
  ensure_started();
  if (matching == nullptr)
    return 0;
  const Object *o = object_of(matching, OBJ_FREE, "IOServiceGetMatchingService");
  bool smcClass = o->kind == OBJ_MATCHING && o->u.smcClass;
  CFRelease(matching);
  if (mainPort != kIOMainPortDefault || !smcClass || nMachineKeys == 0 ||
      fault(STANDIN_FAULT_NO_SMC_SERVICE))
    return 0;
  for (uint32_t slot = 0; slot < MAX_SERVICE_IDS; slot++) {
    if (serviceLive[slot])
      continue;
    serviceLive[slot] = 1;
    liveIoObjects++;
    return SERVICE_BASE + 4 * slot;
  }
  return 0;
}

kern_return_t IOServiceOpen(io_service_t service, task_port_t owningTask, uint32_t type,
                            io_connect_t *connect) {
  ensure_started();
  if (service_slot(service) < 0)
    return RET_INVALID_DEST;
  if (owningTask != mach_task_self_ || type != 0 || connect == nullptr)
    return RET_BAD_ARGUMENT;
  if (fault(STANDIN_FAULT_OPEN_FAILS))
    return RET_ERROR;
  if (fault(STANDIN_FAULT_OPEN_HANDLE_0)) {
    *connect = 0;
    return 0;
  }
  if (nConnections == MAX_CONNECTIONS)
    return RET_NO_RESOURCES;
  *connect = CONNECTION_BASE + 4 * nConnections++;
  return 0;
}

kern_return_t IOObjectRelease(io_object_t object) {
  ensure_started();
  long slot = service_slot(object);
  if (slot < 0)
    return RET_INVALID_NAME;
  serviceLive[slot] = 0;
  liveIoObjects--;
  return 0;
}

// A request that cannot be checked leaves the answer untouched. Otherwise the answer is
// written whole, also when a profile's "fail" or smc-index-fail makes the call return an
// error: a caller that ignored the error would then see a plausible answer, not zeros.
// Stricter than the SMC: a request must leave every byte zero that its command does not carry,
// so that a caller reusing an answer as a request is caught.
static bool request_clean(const SmcRecord &request) {
  if (request.command != CMD_KEY_INFO && request.command != CMD_READ &&
      request.command != CMD_BY_INDEX)
    return true; // answered with a failure result below
  SmcRecord rest = request;
  rest.command = 0;
  if (request.command == CMD_KEY_INFO || request.command == CMD_READ)
    rest.key = 0;
  if (request.command == CMD_READ)
    rest.infoSize = 0;
  if (request.command == CMD_BY_INDEX)
    rest.index = 0;
  static const SmcRecord zero = {};
  return memcmp(&rest, &zero, sizeof rest) == 0;
}

kern_return_t IOConnectCallStructMethod(mach_port_t connection, uint32_t selector,
                                        const void *inputStruct, size_t inputStructCnt,
                                        void *outputStruct, size_t *outputStructCnt) {
  ensure_started();
  exchangeCount++;
  SmcRecord request;
  if (inputStruct == nullptr || inputStructCnt < sizeof request) {
    trace_line("smc bad-request\n");
    return RET_BAD_ARGUMENT;
  }
  memcpy(&request, inputStruct, sizeof request);
  trace_line("smc %u %08x %u\n", unsigned(request.command), request.key, request.index);
  if (!connection_valid(connection))
    return RET_INVALID_DEST;
  if (selector != SMC_SELECTOR)
    return RET_UNSUPPORTED;
  if (inputStructCnt != sizeof request || outputStruct == nullptr || outputStructCnt == nullptr ||
      *outputStructCnt < sizeof request)
    return RET_BAD_ARGUMENT;
  if (!request_clean(request))
    return RET_BAD_ARGUMENT;
  if (fault(STANDIN_FAULT_EXCHANGE))
    return RET_ERROR;

  SmcRecord answer = request;
  bool fails = false;
  switch (request.command) {
  case CMD_KEY_INFO: fails = key_info(answer); break;
  case CMD_READ: fails = read_value(answer); break;
  case CMD_BY_INDEX: fails = key_by_index(answer); break;
  default: answer.result = SMC_BAD_COMMAND; break;
  }
  memcpy(outputStruct, &answer, sizeof answer);
  *outputStructCnt = sizeof answer;
  return fails ? RET_ERROR : 0;
}

} // extern "C"
