// Helpers of the stand-in's own tests: loading a profile, raw SMC exchanges built by byte
// offset (independent of any record type), and reading a HID service's name.
#pragma once

#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <string>

#include "platform/platform.h"
#include "platform/standin/standin.h"

namespace standin_test {

// Loads the profile text or fails the test with the parser's message.
inline void load(const std::string &text) {
  char err[512];
  ASSERT_EQ(standin_load_text(text.data(), text.size(), "test.profile", err, sizeof err), 1) << err;
}

// The load's message, or "" if the text was accepted.
inline std::string load_error(const std::string &text, const char *file = "m.profile") {
  char err[512] = "untouched";
  int ok = standin_load_text(text.data(), text.size(), file, err, sizeof err);
  return ok ? std::string() : std::string(err);
}

inline std::string canonical() {
  static char out[1 << 20];
  int n = standin_write_profile(out, sizeof out);
  return n < 0 ? std::string("<does not fit>") : std::string(out, size_t(n));
}

// Offsets of the 80-byte parameter record.
constexpr size_t AT_KEY = 0, AT_INFO_SIZE = 28, AT_INFO_TYPE = 32, AT_RESULT = 40, AT_STATUS = 41,
                 AT_COMMAND = 42, AT_INDEX = 44, AT_DATA = 48, RECORD = 80;

inline uint32_t get32(const uint8_t *rec, size_t at) {
  uint32_t v;
  memcpy(&v, rec + at, 4);
  return v;
}
inline void put32(uint8_t *rec, size_t at, uint32_t v) { memcpy(rec + at, &v, 4); }

inline uint32_t code(const char *four) {
  const uint8_t *b = reinterpret_cast<const uint8_t *>(four);
  return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

struct Exchange {
  kern_return_t kr;
  uint8_t answer[RECORD];
  uint8_t result() const { return answer[AT_RESULT]; }
  uint32_t key() const { return get32(answer, AT_KEY); }
  uint32_t size() const { return get32(answer, AT_INFO_SIZE); }
  uint32_t type() const { return get32(answer, AT_INFO_TYPE); }
  std::string data(size_t n) const {
    std::string hex;
    char b[3];
    for (size_t i = 0; i < n; i++) {
      snprintf(b, sizeof b, "%02x", answer[AT_DATA + i]);
      hex += b;
    }
    return hex;
  }
};

inline void request(uint8_t *rec, uint8_t command, const char *key, uint32_t infoSize,
                    uint32_t index) {
  memset(rec, 0, RECORD);
  put32(rec, AT_KEY, key != nullptr ? code(key) : 0);
  put32(rec, AT_INFO_SIZE, infoSize);
  rec[AT_COMMAND] = command;
  put32(rec, AT_INDEX, index);
}

inline Exchange call(io_connect_t conn, uint8_t command, const char *key, uint32_t infoSize = 0,
                     uint32_t index = 0) {
  uint8_t in[RECORD];
  request(in, command, key, infoSize, index);
  Exchange e;
  memset(e.answer, 0, RECORD);
  size_t outSize = RECORD;
  e.kr = IOConnectCallStructMethod(conn, 2, in, RECORD, e.answer, &outSize);
  return e;
}

inline Exchange key_info(io_connect_t c, const char *key) { return call(c, 9, key); }
inline Exchange read_key(io_connect_t c, const char *key, uint32_t size) {
  return call(c, 5, key, size);
}
inline Exchange by_index(io_connect_t c, uint32_t index) { return call(c, 8, nullptr, 0, index); }

// Opens the SMC user client of the loaded machine; 0 if there is none.
inline io_connect_t open_smc() {
  io_service_t service =
      IOServiceGetMatchingService(kIOMainPortDefault, IOServiceMatching("AppleSMC"));
  if (service == 0)
    return 0;
  io_connect_t conn = 0;
  kern_return_t kr = IOServiceOpen(service, mach_task_self_, 0, &conn);
  IOObjectRelease(service);
  return kr == 0 ? conn : 0;
}

// The service's "Product" as text, "<none>" without one.
inline std::string product(const void *service) {
  CFTypeRef name = IOHIDServiceClientCopyProperty((IOHIDServiceClientRef)service, CFSTR("Product"));
  if (name == nullptr)
    return "<none>";
  char buf[256];
  CFTypeID type = CFGetTypeID(name);
  Boolean ok = type == CFStringGetTypeID() &&
               CFStringGetCString((CFStringRef)name, buf, sizeof buf, kCFStringEncodingUTF8);
  CFRelease(name);
  if (type != CFStringGetTypeID())
    return type == CFNumberGetTypeID() ? "<number>"
           : type == CFDataGetTypeID() ? "<data>"
                                       : "<other>";
  return ok ? std::string(buf) : std::string("<no fit>");
}

// Resets the stand-in before and after every test.
class Standin : public ::testing::Test {
protected:
  void SetUp() override { standin_reset(); }
  void TearDown() override { standin_reset(); }
};

} // namespace standin_test
