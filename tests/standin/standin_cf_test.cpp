// The stand-in's CoreFoundation: the counted pool, constant strings, numbers, dictionaries
// that retain, string conversion, and the aborts of a bad release.
#include <string>

#include "standin/standin_support.h"

using namespace standin_test;

namespace {

TEST_F(Standin, ConstantStringsAreSharedAndNeverFreed) {
  CFStringRef a = CFSTR("PrimaryUsage");
  char text[] = "PrimaryUsage";
  EXPECT_EQ(standin_constant_string(text), a);
  EXPECT_NE(CFSTR("PrimaryUsagePage"), a);
  EXPECT_EQ(standin_live_objects(), 0);
  CFRelease(a);
  CFRelease(a);
  standin_reset();
  EXPECT_EQ(CFSTR("PrimaryUsage"), a); // survives a reset
  char buf[32];
  EXPECT_TRUE(CFStringGetCString(a, buf, sizeof buf, kCFStringEncodingUTF8));
  EXPECT_STREQ(buf, "PrimaryUsage");
}

TEST_F(Standin, NumbersAndDictionariesCountAsLiveObjects) {
  int32_t page = 0xff00, usage = 5;
  CFNumberRef p = CFNumberCreate(nullptr, kCFNumberIntType, &page);
  CFNumberRef u = CFNumberCreate(nullptr, kCFNumberIntType, &usage);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(standin_live_objects(), 2);
  const void *keys[] = {CFSTR("PrimaryUsagePage"), CFSTR("PrimaryUsage")};
  const void *values[] = {p, u};
  CFDictionaryRef d = CFDictionaryCreate(nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks,
                                         &kCFTypeDictionaryValueCallBacks);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(standin_live_objects(), 3);
  CFRelease(p);
  CFRelease(u);
  EXPECT_EQ(standin_live_objects(), 3); // the dictionary holds them
  CFRelease(d);
  EXPECT_EQ(standin_live_objects(), 0);

  // Without callbacks nothing is retained.
  p = CFNumberCreate(nullptr, kCFNumberIntType, &page);
  values[0] = p;
  d = CFDictionaryCreate(nullptr, keys, values, 1, nullptr, nullptr);
  CFRelease(p);
  EXPECT_EQ(standin_live_objects(), 1);
  CFRelease(d);
  EXPECT_EQ(standin_live_objects(), 0);

  // What the stand-in does not create.
  EXPECT_EQ(CFNumberCreate(nullptr, 12 /* kCFNumberFloatType */, &page), nullptr);
  EXPECT_EQ(CFNumberCreate(nullptr, kCFNumberIntType, nullptr), nullptr);
  EXPECT_EQ(CFDictionaryCreate(nullptr, keys, values, -1, nullptr, nullptr), nullptr);
  EXPECT_EQ(CFDictionaryCreate(nullptr, keys, values, 17, nullptr, nullptr), nullptr);
  standin_set_faults(STANDIN_FAULT_CF_CREATE);
  EXPECT_EQ(CFNumberCreate(nullptr, kCFNumberIntType, &page), nullptr);
  EXPECT_EQ(CFDictionaryCreate(nullptr, keys, values, 0, nullptr, nullptr), nullptr);
  EXPECT_EQ(standin_live_objects(), 0);
}

TEST_F(Standin, AFullPoolCreatesNothingAndRecovers) {
  int32_t v = 1;
  long made = 0;
  while (CFNumberCreate(nullptr, kCFNumberIntType, &v) != nullptr)
    made++;
  EXPECT_EQ(made, 8192);
  EXPECT_EQ(standin_live_objects(), 8192);
  EXPECT_EQ(IOServiceMatching("AppleSMC"), nullptr);
  standin_reset();
  EXPECT_NE(CFNumberCreate(nullptr, kCFNumberIntType, &v), nullptr);
  EXPECT_EQ(standin_live_objects(), 1);
}

// The text fits with its zero byte or the call fails; then an ASCII string leaves the buffer
// untouched and a non-ASCII one (here "café", 5 bytes of UTF-8) zeroes its first byte.
TEST_F(Standin, StringConversionFitsOrFailsAsCoreFoundation) {
  load("hid 1 \"NAND CH0\"\nhid 1 \"\"\nhid 1 \"caf\\xc3\\xa9\"\n");
  IOHIDEventSystemClientRef client = IOHIDEventSystemClientCreate(nullptr);
  CFArrayRef services = IOHIDEventSystemClientCopyServices(client);
  auto name_of = [&](CFIndex i) {
    return (CFStringRef)IOHIDServiceClientCopyProperty(
        (IOHIDServiceClientRef)CFArrayGetValueAtIndex(services, i), CFSTR("Product"));
  };
  CFStringRef nand = name_of(0), empty = name_of(1), cafe = name_of(2);
  struct Case {
    CFStringRef string;
    CFIndex size;
    bool ok;
    std::string buffer; // all 12 bytes afterwards; '#' is untouched
  } cases[] = {
      {nand, 12, true, std::string("NAND CH0\0###", 12)},
      {nand, 9, true, std::string("NAND CH0\0###", 12)},
      {nand, 8, false, "############"},
      {nand, 3, false, "############"},
      {nand, 0, false, "############"},
      {empty, 1, true, std::string("\0###########", 12)},
      {empty, 0, false, "############"},
      {cafe, 6, true, std::string("caf\xc3\xa9\0######", 12)},
      {cafe, 5, false, std::string("\0###########", 12)},
      {cafe, 1, false, std::string("\0###########", 12)},
      {cafe, 0, false, "############"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.size);
    char buf[12];
    memset(buf, '#', sizeof buf);
    EXPECT_EQ(CFStringGetCString(c.string, buf, c.size, kCFStringEncodingUTF8), c.ok);
    EXPECT_EQ(std::string(buf, sizeof buf), c.buffer);
  }
  char buf[12];
  memset(buf, '#', sizeof buf);
  EXPECT_FALSE(CFStringGetCString(nand, buf, sizeof buf, 0x0600 /* ASCII */));
  EXPECT_EQ(std::string(buf, sizeof buf), "############");
  standin_set_faults(STANDIN_FAULT_CONVERSION);
  EXPECT_FALSE(CFStringGetCString(nand, buf, 10, kCFStringEncodingUTF8));
  EXPECT_EQ(std::string(buf, sizeof buf), std::string(10, '\xFF') + "##");
  CFRelease(nand);
  CFRelease(empty);
  CFRelease(cafe);
  CFRelease(services);
  CFRelease(client);
  EXPECT_EQ(standin_live_objects(), 0);
}

TEST_F(Standin, BadReleasesAbortWithAMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(CFRelease(nullptr), "^velmorin-temps: stand-in: CFRelease of NULL\n$");
  EXPECT_DEATH(
      {
        int32_t v = 1;
        CFNumberRef n = CFNumberCreate(nullptr, kCFNumberIntType, &v);
        CFRelease(n);
        CFRelease(n);
      },
      "^velmorin-temps: stand-in: CFRelease of 0x[0-9a-f]+, an object already freed \\(it was "
      "a number\\)\n$");
  EXPECT_DEATH(
      {
        int32_t v = 1;
        CFNumberRef n = CFNumberCreate(nullptr, kCFNumberIntType, &v);
        const void *keys[] = {CFSTR("k")};
        const void *values[] = {n};
        CFDictionaryRef d =
            CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks,
                               &kCFTypeDictionaryValueCallBacks);
        CFRelease(d);
        CFRelease(n);
        CFRelease(n); // the dictionary's reference went with it
      },
      "^velmorin-temps: stand-in: CFRelease of 0x[0-9a-f]+, an object already freed \\(it was "
      "a number\\)\n$");
  EXPECT_DEATH(
      {
        int32_t v = 1;
        CFNumberRef n = CFNumberCreate(nullptr, kCFNumberIntType, &v);
        standin_reset();
        CFRelease(n);
      },
      "^velmorin-temps: stand-in: CFRelease of 0x[0-9a-f]+, an object already freed");
  EXPECT_DEATH(
      {
        int local = 0;
        CFRelease(&local);
      },
      "^velmorin-temps: stand-in: CFRelease of 0x[0-9a-f]+, which is no object of the "
      "stand-in\n$");
  EXPECT_DEATH(
      {
        int32_t v = 1;
        CFNumberRef n = CFNumberCreate(nullptr, kCFNumberIntType, &v);
        CFRelease(reinterpret_cast<const char *>(n) + 1);
      },
      "^velmorin-temps: stand-in: CFRelease of 0x[0-9a-f]+, which is no object of the "
      "stand-in\n$");
  EXPECT_DEATH(
      {
        int32_t v = 1;
        CFNumberRef n = CFNumberCreate(nullptr, kCFNumberIntType, &v);
        char buf[8];
        CFStringGetCString(reinterpret_cast<CFStringRef>(n), buf, 8, kCFStringEncodingUTF8);
      },
      "^velmorin-temps: stand-in: CFStringGetCString of 0x[0-9a-f]+, which is a number, not a "
      "string\n$");
}

} // namespace
