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

// As macOS 14's CoreFoundation: the text fits with its zero byte or the call fails; a failed
// call sets the first byte to 0, and a string beyond ASCII has first written the longest run of
// whole characters that fits in bufferSize - 1 bytes. A string that does not convert fails
// whatever the size.
TEST_F(Standin, StringConversionFitsOrFailsAsCoreFoundation) {
  load("hid 1 \"PMU tdie1\"\nhid 1 \"\"\nhid 1 \"Capteur \xc3\xa9\"\n"
       "hid 1 \"\xe6\xb8\xa9\xe5\xba\xa6\"\nhid 1 - product=unconvertible\n");
  IOHIDEventSystemClientRef client = IOHIDEventSystemClientCreate(nullptr);
  CFArrayRef services = IOHIDEventSystemClientCopyServices(client);
  auto name_of = [&](CFIndex i) {
    return (CFStringRef)IOHIDServiceClientCopyProperty(
        (IOHIDServiceClientRef)CFArrayGetValueAtIndex(services, i), CFSTR("Product"));
  };
  CFStringRef pmu = name_of(0), empty = name_of(1), capteur = name_of(2), warmth = name_of(3),
              unconvertible = name_of(4);
  struct Case {
    CFStringRef string;
    CFIndex size;
    bool ok;
    std::string buffer; // all 12 bytes afterwards; '#' is untouched
  } cases[] = {
      {pmu, 12, true, std::string("PMU tdie1\0##", 12)},
      {pmu, 10, true, std::string("PMU tdie1\0##", 12)},
      {pmu, 9, false, std::string("\0###########", 12)},
      {pmu, 1, false, std::string("\0###########", 12)},
      {pmu, 0, false, "############"},
      {empty, 1, true, std::string("\0###########", 12)},
      {empty, 0, false, "############"},
      {capteur, 11, true, std::string("Capteur \xc3\xa9\0#", 12)},
      {capteur, 10, false, std::string("\0apteur ####", 12)},
      {capteur, 9, false, std::string("\0apteur ####", 12)},
      {capteur, 1, false, std::string("\0###########", 12)},
      {warmth, 7, true, std::string("\xe6\xb8\xa9\xe5\xba\xa6\0#####", 12)},
      {warmth, 6, false, std::string("\0\xb8\xa9#########", 12)},
      {warmth, 5, false, std::string("\0\xb8\xa9#########", 12)},
      {warmth, 3, false, std::string("\0###########", 12)},
      {unconvertible, 12, false, std::string("\0###########", 12)},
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
  EXPECT_FALSE(CFStringGetCString(pmu, buf, sizeof buf, 0x0600 /* ASCII */));
  EXPECT_EQ(std::string(buf, sizeof buf), "############");
  standin_set_faults(STANDIN_FAULT_CONVERSION);
  EXPECT_FALSE(CFStringGetCString(pmu, buf, 10, kCFStringEncodingUTF8));
  EXPECT_EQ(std::string(buf, sizeof buf), std::string(10, '\xFF') + "##");
  CFRelease(pmu);
  CFRelease(empty);
  CFRelease(capteur);
  CFRelease(warmth);
  CFRelease(unconvertible);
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
