// The emulated HID event system: matching, the services array, names, events and their value
// lists, faults, and the ownership of everything copied.
#include <math.h>

#include <string>
#include <vector>

#include "standin/standin_support.h"

using namespace standin_test;

namespace {

const char *const machine = "hid 40,41,- \"PMU tdie1\"\n"
                            "hid 50 -\n"
                            "hid nan,inf,-inf \"-\" page=0xff00 usage=5\n"
                            "hid 60 \"keyboard\" page=1 usage=6\n"
                            "hid 70 \"other usage\" usage=4\n"
                            "hid 80 \"other page\" page=0xff01\n";

CFDictionaryRef matching_of(int page, int usage) {
  CFNumberRef p = CFNumberCreate(kCFAllocatorDefault, kCFNumberIntType, &page);
  CFNumberRef u = CFNumberCreate(kCFAllocatorDefault, kCFNumberIntType, &usage);
  const void *keys[] = {CFSTR("PrimaryUsagePage"), CFSTR("PrimaryUsage")};
  const void *values[] = {p, u};
  CFDictionaryRef d =
      CFDictionaryCreate(kCFAllocatorDefault, keys, values, 2, &kCFTypeDictionaryKeyCallBacks,
                         &kCFTypeDictionaryValueCallBacks);
  CFRelease(p);
  CFRelease(u);
  return d;
}

// The names of the services a client sees, with its matching (none when dictionary is NULL).
std::vector<std::string> services_seen(CFDictionaryRef matching, bool setMatching = true) {
  IOHIDEventSystemClientRef client = IOHIDEventSystemClientCreate(kCFAllocatorDefault);
  if (setMatching)
    IOHIDEventSystemClientSetMatching(client, matching);
  CFArrayRef services = IOHIDEventSystemClientCopyServices(client);
  std::vector<std::string> names;
  for (CFIndex i = 0; i < CFArrayGetCount(services); i++)
    names.push_back(product(CFArrayGetValueAtIndex(services, i))); // borrowed
  CFRelease(services);
  CFRelease(client);
  return names;
}

using Names = std::vector<std::string>;

TEST_F(Standin, HidMatchingSelectsServicesInProfileOrder) {
  load(machine);
  CFDictionaryRef temperature = matching_of(0xff00, 5);
  EXPECT_EQ(services_seen(temperature), (Names{"PMU tdie1", "<none>", "-"}));
  CFRelease(temperature);
  CFDictionaryRef keyboard = matching_of(1, 6);
  EXPECT_EQ(services_seen(keyboard), (Names{"keyboard"}));
  CFRelease(keyboard);
  CFDictionaryRef nothing = matching_of(1, 5);
  EXPECT_EQ(services_seen(nothing), Names{});
  CFRelease(nothing);
  Names all{"PMU tdie1", "<none>", "-", "keyboard", "other usage", "other page"};
  EXPECT_EQ(services_seen(nullptr, false), all);
  EXPECT_EQ(services_seen(nullptr, true), all);

  // A key that is absent does not restrict; one that is no number matches nothing.
  int page = 0xff00;
  CFNumberRef p = CFNumberCreate(kCFAllocatorDefault, kCFNumberIntType, &page);
  const void *keys[] = {CFSTR("PrimaryUsagePage"), CFSTR("PrimaryUsage")};
  const void *values[] = {p, CFSTR("5")};
  CFDictionaryRef pageOnly = CFDictionaryCreate(
      nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  EXPECT_EQ(services_seen(pageOnly), (Names{"PMU tdie1", "<none>", "-", "other usage"}));
  CFDictionaryRef usageText = CFDictionaryCreate(
      nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  EXPECT_EQ(services_seen(usageText), Names{});
  CFRelease(pageOnly);
  CFRelease(usageText);
  CFRelease(p);
  EXPECT_EQ(standin_live_objects(), 0);
}

TEST_F(Standin, HidPropertyIsTheProductNameOnly) {
  load(machine);
  IOHIDEventSystemClientRef client = IOHIDEventSystemClientCreate(nullptr);
  CFArrayRef services = IOHIDEventSystemClientCopyServices(client);
  IOHIDServiceClientRef first = (IOHIDServiceClientRef)CFArrayGetValueAtIndex(services, 0);
  EXPECT_EQ(IOHIDServiceClientCopyProperty(first, CFSTR("Transport")), nullptr);
  EXPECT_EQ(IOHIDServiceClientCopyProperty(first, CFSTR("product")), nullptr);
  long live = standin_live_objects();
  CFTypeRef name = IOHIDServiceClientCopyProperty(first, CFSTR("Product"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(standin_live_objects(), live + 1);
  // Each copy is a new object owned by the caller.
  CFTypeRef again = IOHIDServiceClientCopyProperty(first, CFSTR("Product"));
  EXPECT_NE(again, name);
  CFRelease(name);
  CFRelease(again);
  EXPECT_EQ(standin_live_objects(), live);
  standin_set_faults(STANDIN_FAULT_NO_PROPERTY);
  EXPECT_EQ(IOHIDServiceClientCopyProperty(first, CFSTR("Product")), nullptr);
  EXPECT_EQ(standin_property_copies(), 5);
  CFRelease(services);
  CFRelease(client);
}

// A "Product" of another kind is an object of that type, owned by the caller like a name; one
// that does not convert is a string. Converting anything but a string stops the process.
TEST_F(Standin, HidPropertyOfAnotherTypeIsThatType) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  load("hid 1 - product=number\nhid 2 - product=data\nhid 3 - product=other\n"
       "hid 4 - product=unconvertible\nhid 5 name\n");
  IOHIDEventSystemClientRef client = IOHIDEventSystemClientCreate(nullptr);
  CFArrayRef services = IOHIDEventSystemClientCopyServices(client);
  auto copy = [&](CFIndex i) {
    return IOHIDServiceClientCopyProperty(
        (IOHIDServiceClientRef)CFArrayGetValueAtIndex(services, i), CFSTR("Product"));
  };
  const CFTypeID number = CFNumberGetTypeID(), data = CFDataGetTypeID(),
                 string = CFStringGetTypeID();
  EXPECT_NE(number, data);
  EXPECT_NE(number, string);
  EXPECT_NE(data, string);
  long live = standin_live_objects();
  const CFTypeID expected[] = {number, data, 0, string, string};
  for (CFIndex i = 0; i < 5; i++) {
    SCOPED_TRACE(i);
    CFTypeRef property = copy(i);
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(standin_live_objects(), live + 1);
    CFTypeID type = CFGetTypeID(property);
    if (expected[i] != 0)
      EXPECT_EQ(type, expected[i]);
    else
      EXPECT_TRUE(type != number && type != data && type != string) << type;
    CFRelease(property);
    EXPECT_EQ(standin_live_objects(), live);
  }
  EXPECT_EQ(CFGetTypeID(CFSTR("Product")), string);
  EXPECT_DEATH(
      {
        char buf[64];
        CFStringGetCString((CFStringRef)copy(1), buf, sizeof buf, kCFStringEncodingUTF8);
      },
      "^velmorin-temps: stand-in: CFStringGetCString of 0x[0-9a-f]+, which is a data object, "
      "not a string\n$");
  EXPECT_DEATH(CFGetTypeID(nullptr), "^velmorin-temps: stand-in: CFGetTypeID of NULL\n$");
  CFRelease(services);
  CFRelease(client);
}

// The values successive event copies of each service give ("none" for no event).
std::vector<std::string> events(IOHIDServiceClientRef service, int n) {
  std::vector<std::string> seen;
  for (int i = 0; i < n; i++) {
    IOHIDEventRef event = IOHIDServiceClientCopyEvent(service, 15, nullptr, 0);
    if (event == nullptr) {
      seen.push_back("none");
      continue;
    }
    char text[32];
    snprintf(text, sizeof text, "%g", IOHIDEventGetFloatValue(event, (15 << 16)));
    EXPECT_EQ(IOHIDEventGetFloatValue(event, (15 << 16) | 1), 0.0);
    EXPECT_EQ(IOHIDEventGetFloatValue(event, 0), 0.0);
    seen.push_back(text);
    CFRelease(event);
  }
  return seen;
}

TEST_F(Standin, HidEventsTakeTheValuesInTurn) {
  load(machine);
  IOHIDEventSystemClientRef client = IOHIDEventSystemClientCreate(nullptr);
  CFArrayRef services = IOHIDEventSystemClientCopyServices(client);
  auto at = [&](CFIndex i) { return (IOHIDServiceClientRef)CFArrayGetValueAtIndex(services, i); };
  long live = standin_live_objects();
  EXPECT_EQ(events(at(0), 7), (Names{"40", "41", "none", "40", "41", "none", "40"}));
  EXPECT_EQ(events(at(1), 2), (Names{"50", "50"}));
  EXPECT_EQ(events(at(2), 3), (Names{"nan", "inf", "-inf"}));
  EXPECT_EQ(standin_live_objects(), live);

  // Other kinds of request give no event and do not move the list on.
  int marker;
  EXPECT_EQ(IOHIDServiceClientCopyEvent(at(0), 14, nullptr, 0), nullptr);
  EXPECT_EQ(IOHIDServiceClientCopyEvent(at(0), 15, &marker, 0), nullptr);
  EXPECT_EQ(IOHIDServiceClientCopyEvent(at(0), 15, nullptr, 1), nullptr);
  EXPECT_EQ(IOHIDServiceClientCopyEvent(at(0), 15 + (int64_t(1) << 32), nullptr, 0), nullptr);
  standin_set_faults(STANDIN_FAULT_NO_EVENT);
  EXPECT_EQ(IOHIDServiceClientCopyEvent(at(0), 15, nullptr, 0), nullptr);
  standin_set_faults(0);
  EXPECT_EQ(events(at(0), 1), Names{"41"});
  EXPECT_EQ(standin_event_copies(), 7 + 2 + 3 + 5 + 1);
  CFRelease(services);
  CFRelease(client);
}

TEST_F(Standin, HidFaultsAndEmptyMachines) {
  load(machine);
  standin_set_faults(STANDIN_FAULT_NO_HID_CLIENT);
  EXPECT_EQ(IOHIDEventSystemClientCreate(nullptr), nullptr);
  standin_set_faults(STANDIN_FAULT_NO_SERVICES);
  IOHIDEventSystemClientRef client = IOHIDEventSystemClientCreate(nullptr);
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(IOHIDEventSystemClientCopyServices(client), nullptr);
  CFRelease(client);

  // A machine without hid lines gives an empty array.
  load("smc Tp01 \"flt \" 4 -\n");
  EXPECT_EQ(services_seen(nullptr, false), Names{});
  EXPECT_EQ(standin_live_objects(), 0);
}

// What the plugin does: a client with matching kept for good, then sample cycles that copy and
// release every name and event. Every cycle must give back all it copied.
TEST_F(Standin, ASampleCycleReleasesEverythingItCopied) {
  load(machine);
  IOHIDEventSystemClientRef client = IOHIDEventSystemClientCreate(kCFAllocatorDefault);
  CFDictionaryRef temperature = matching_of(0xff00, 5);
  IOHIDEventSystemClientSetMatching(client, temperature);
  CFArrayRef services = IOHIDEventSystemClientCopyServices(client);
  // The client, the dictionary with its two numbers, the array.
  EXPECT_EQ(standin_live_objects(), 5);
  for (int cycle = 0; cycle < 100; cycle++) {
    for (CFIndex i = 0; i < CFArrayGetCount(services); i++) {
      IOHIDServiceClientRef s = (IOHIDServiceClientRef)CFArrayGetValueAtIndex(services, i);
      CFTypeRef name = IOHIDServiceClientCopyProperty(s, CFSTR("Product"));
      if (name != nullptr)
        CFRelease(name);
      IOHIDEventRef event = IOHIDServiceClientCopyEvent(s, 15, nullptr, 0);
      if (event != nullptr)
        CFRelease(event);
    }
    ASSERT_EQ(standin_live_objects(), 5) << cycle;
  }
  EXPECT_EQ(standin_property_copies(), 300);
  EXPECT_EQ(standin_event_copies(), 300);
}

TEST_F(Standin, ServiceClientsAreBorrowed) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  load(machine);
  EXPECT_DEATH(
      {
        IOHIDEventSystemClientRef client = IOHIDEventSystemClientCreate(nullptr);
        CFArrayRef services = IOHIDEventSystemClientCopyServices(client);
        CFRelease(CFArrayGetValueAtIndex(services, 1));
      },
      "^velmorin-temps: stand-in: CFRelease of 0x[0-9a-f]+, HID service client 1, which the "
      "caller does not own \\(the services array holds it\\)\n$");
  EXPECT_DEATH(
      {
        IOHIDEventSystemClientRef client = IOHIDEventSystemClientCreate(nullptr);
        CFArrayRef services = IOHIDEventSystemClientCopyServices(client);
        CFArrayGetValueAtIndex(services, 6);
      },
      "^velmorin-temps: stand-in: CFArrayGetValueAtIndex of index 6, outside the array of 6\n$");
  EXPECT_DEATH(
      {
        IOHIDEventSystemClientRef client = IOHIDEventSystemClientCreate(nullptr);
        CFArrayRef services = IOHIDEventSystemClientCopyServices(client);
        const void *s = CFArrayGetValueAtIndex(services, 0);
        IOHIDEventGetFloatValue((IOHIDEventRef)s, 15 << 16);
      },
      "^velmorin-temps: stand-in: IOHIDEventGetFloatValue of 0x[0-9a-f]+, HID service client 0, "
      "which is no HID event\n$");
}

} // namespace
