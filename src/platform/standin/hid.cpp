// The HID event system of the emulated machine: the client, its matching, the services of the
// profile's hid lines, their "Product" property and their temperature events.
#include <stdint.h>
#include <string.h>

#include "platform/standin/apple.h"
#include "platform/standin/machine.h"
#include "platform/standin/objects.h"
#include "platform/standin/runtime.h"
#include "platform/standin/standin.h"

namespace standin {

constexpr int64_t EVENT_TEMPERATURE = 15;
constexpr uint32_t FIELD_TEMPERATURE_LEVEL = (15u << 16);

// The service clients: service number n is serviceClients[n]. They are owned by the services
// arrays, never by the caller.
struct ServiceClient {
  uint32_t number;
};
static ServiceClient serviceClients[MAX_HID_SERVICES];

long service_client_number(const void *ref) {
  uintptr_t p = uintptr_t(ref), base = uintptr_t(serviceClients);
  if (p < base || p >= base + sizeof serviceClients || (p - base) % sizeof(ServiceClient) != 0)
    return -1;
  return long((p - base) / sizeof(ServiceClient));
}

const void *service_client_at(uint16_t number) { return &serviceClients[number]; }

static HidService &service_of(IOHIDServiceClientRef service, const char *call) {
  if (service == nullptr)
    die("%s of NULL", call);
  long n = service_client_number(service);
  if (n < 0)
    object_of(service, OBJ_FREE, call); // dies with the best description
  if (n < 0 || uint32_t(n) >= nMachineServices)
    die("%s of %p, which is no HID service of this machine", call, static_cast<void *>(service));
  return machineServices[n];
}

static HidMatch match_of(const Object *matching, const char *key) {
  const void *value = dictionary_value(matching, key);
  if (value == nullptr)
    return HidMatch{MATCH_ANY, 0};
  const Object *number = object_peek(value);
  if (number == nullptr || number->kind != OBJ_NUMBER)
    return HidMatch{MATCH_NONE, 0};
  return HidMatch{MATCH_VALUE, number->u.number};
}

static bool matches(const HidMatch &m, uint32_t value) {
  return m.state == MATCH_ANY || (m.state == MATCH_VALUE && m.value == int64_t(value));
}

} // namespace standin

using namespace standin;

extern "C" {

IOHIDEventSystemClientRef IOHIDEventSystemClientCreate(CFAllocatorRef) {
  ensure_started();
  if (fault(STANDIN_FAULT_NO_HID_CLIENT))
    return nullptr;
  return reinterpret_cast<IOHIDEventSystemClientRef>(object_new(OBJ_HID_CLIENT));
}

// The numbers under "PrimaryUsagePage" and "PrimaryUsage" select the services from now on; a
// key that is absent does not restrict, one that is not a number matches nothing.
void IOHIDEventSystemClientSetMatching(IOHIDEventSystemClientRef client, CFDictionaryRef matching) {
  ensure_started();
  Object *c = object_of(client, OBJ_HID_CLIENT, "IOHIDEventSystemClientSetMatching");
  c->u.client.page = HidMatch{MATCH_ANY, 0};
  c->u.client.usage = HidMatch{MATCH_ANY, 0};
  if (matching == nullptr)
    return;
  const Object *m = object_of(matching, OBJ_FREE, "IOHIDEventSystemClientSetMatching");
  if (m->kind != OBJ_DICTIONARY && m->kind != OBJ_MATCHING)
    object_of(matching, OBJ_DICTIONARY, "IOHIDEventSystemClientSetMatching");
  c->u.client.page = match_of(m, "PrimaryUsagePage");
  c->u.client.usage = match_of(m, "PrimaryUsage");
}

CFArrayRef IOHIDEventSystemClientCopyServices(IOHIDEventSystemClientRef client) {
  ensure_started();
  const Object *c = object_of(client, OBJ_HID_CLIENT, "IOHIDEventSystemClientCopyServices");
  Object *array = fault(STANDIN_FAULT_NO_SERVICES) ? nullptr : array_new();
  if (array == nullptr) {
    trace_line("hid-services 0\n");
    return nullptr;
  }
  for (uint32_t i = 0; i < nMachineServices; i++)
    if (matches(c->u.client.page, machineServices[i].page) &&
        matches(c->u.client.usage, machineServices[i].usage))
      array_append(array, uint16_t(i));
  trace_line("hid-services %u\n", array_count(array));
  return reinterpret_cast<CFArrayRef>(array);
}

CFTypeRef IOHIDServiceClientCopyProperty(IOHIDServiceClientRef service, CFStringRef key) {
  ensure_started();
  const HidService &s = service_of(service, "IOHIDServiceClientCopyProperty");
  const Object *k = object_of(key, OBJ_STRING, "IOHIDServiceClientCopyProperty");
  propertyCopyCount++;
  trace_line("hid-property %u\n", uint32_t(&s - machineServices));
  if (fault(STANDIN_FAULT_NO_PROPERTY) || !string_equals(k, "Product"))
    return nullptr;
  switch (s.product) {
  case PRODUCT_STRING: return string_new(machineNames + s.nameOffset, s.nameLength, false);
  case PRODUCT_UNCONVERTIBLE: return string_new("", 0, true);
  case PRODUCT_NUMBER: return object_new(OBJ_NUMBER); // the number 0
  case PRODUCT_DATA: return object_new(OBJ_DATA);
  case PRODUCT_OTHER: return object_new(OBJ_OTHER);
  default: return nullptr;
  }
}

// Only the temperature event, asked for without a matching event and without options. Each
// such copy takes the service's next value.
IOHIDEventRef IOHIDServiceClientCopyEvent(IOHIDServiceClientRef service, int64_t type,
                                          void *matching, int64_t options) {
  ensure_started();
  HidService &s = service_of(service, "IOHIDServiceClientCopyEvent");
  eventCopyCount++;
  uint32_t number = uint32_t(&s - machineServices);
  trace_line("hid-event %u\n", number);
  if (fault(STANDIN_FAULT_NO_EVENT) || type != EVENT_TEMPERATURE || matching != nullptr ||
      options != 0)
    return nullptr;
  const HidValue &v = machineValues[s.firstValue + s.next];
  s.next = (s.next + 1) % s.nValues;
  if (v.none)
    return nullptr;
  Object *event = object_new(OBJ_EVENT);
  if (event == nullptr)
    return nullptr;
  event->u.event.value = v.value;
  event->u.event.service = number;
  return reinterpret_cast<IOHIDEventRef>(event);
}

double IOHIDEventGetFloatValue(IOHIDEventRef event, uint32_t field) {
  ensure_started();
  const Object *e = object_of(event, OBJ_EVENT, "IOHIDEventGetFloatValue");
  return field == FIELD_TEMPERATURE_LEVEL ? e->u.event.value : 0.0;
}

} // extern "C"
