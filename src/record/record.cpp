// The recorder's one pass: "#KEY", every index below it, the keys the plugin reads by name,
// then the HID services; collected into fixed tables, then written as a profile.
#include "record/record.h"

#include <string.h>

#include "profile/machine.h"
#include "profile/numbers.h"
#include "profile/text.h"
#include "sources/convert.h"
#include "sources/sources.h"

namespace {

using profile::Out;

enum KeyState : uint8_t {
  KEY_READ = 0,
  KEY_FAILED = 1,      // key info failed: replayed as a DATA entry "fail"
  KEY_READ_FAILED = 2, // key info answered, the read failed: replayed as "read-fail"
};

struct KeyRecord {
  uint32_t key;
  uint32_t type;
  uint32_t size;
  uint8_t infoResult;
  uint8_t readResult;
  uint8_t state;
  uint8_t zeroed; // recorded by name, type and size only: its value bytes are zeros
  uint8_t walked; // an index gave it, so it has its line already
  uint8_t data[32];
};

// Keys read by name beyond the walk: "#KEY", the fan count, each fan's three keys, the power.
constexpr uint32_t MAX_BY_NAME = 1 + 1 + 3 * SMC_MAX_FANS + 1;
constexpr uint32_t MAX_RECORDS = RECORD_MAX_LINES + MAX_BY_NAME;
constexpr uint32_t NO_KEY = UINT32_MAX; // the line of a failed index

KeyRecord records[MAX_RECORDS];
uint32_t nRecords;
uint32_t lineRecord[RECORD_MAX_LINES]; // per smc line, in index order: its record or NO_KEY
uint32_t nLines;
uint32_t indexFails[RECORD_MAX_INDEX_FAILS];
uint32_t nIndexFails;

// Open addressing over records by key code; a slot holds record index + 1, 0 when empty.
constexpr uint32_t SLOT_BITS = 16;
constexpr uint32_t SLOTS = 1u << SLOT_BITS;
static_assert(SLOTS >= 2 * MAX_RECORDS && MAX_RECORDS < 65536);
uint16_t slots[SLOTS];

// The top bits of a multiplicative hash.
uint32_t slot_of(uint32_t key) { return (key * 2654435761u) >> (32 - SLOT_BITS); }

constexpr uint32_t TYPE_TEXT = smc_code("ch8*");
constexpr uint8_t RESULT_NOT_FOUND = 0x84;

// A recording is meant to be shared, so it keeps only the values a sensor reading can be: the
// key count and the keys of temperatures, fans, power, voltages and currents, which hold
// everything the plugin reads. Text (serial numbers, names, dates) is dropped whatever its key.
constexpr char KEPT_FIRST[] = "TFPVI";

bool value_kept(uint32_t key, uint32_t type) {
  if (type == TYPE_TEXT)
    return false;
  if (key == smc_code("#KEY"))
    return true;
  return memchr(KEPT_FIRST, int(key >> 24), sizeof KEPT_FIRST - 1) != nullptr;
}

// Key info, then a read with the size it gave: one of each per key, whatever they answer, so
// that a key whose values move is recorded as one reading. A read after a failed key info
// still shows the result byte the read would answer.
uint32_t read_key(uint32_t key) {
  uint32_t s = slot_of(key);
  for (; slots[s] != 0; s = (s + 1) & (SLOTS - 1))
    if (records[slots[s] - 1].key == key)
      return slots[s] - 1u;
  if (nRecords == MAX_RECORDS)
    return NO_KEY;

  KeyRecord &r = records[nRecords];
  r = KeyRecord{};
  r.key = key;
  SmcParam request = {};
  SmcParam answer;
  request.key = key;
  request.command = SMC_CMD_KEY_INFO;
  bool infoFailed = smc_exchange(smc, &request, &answer) != 0;
  r.type = answer.info.type;
  r.size = answer.info.size;
  r.infoResult = answer.result;

  request = SmcParam{};
  request.key = key;
  request.info.size = r.size;
  request.command = SMC_CMD_READ_VALUE;
  bool readFailed = smc_exchange(smc, &request, &answer) != 0;
  r.readResult = answer.result;
  memcpy(r.data, answer.data, sizeof r.data);
  r.state = infoFailed ? KEY_FAILED : readFailed ? KEY_READ_FAILED : KEY_READ;
  if (!value_kept(r.key, r.type)) {
    memset(r.data, 0, sizeof r.data);
    r.zeroed = 1;
  }
  slots[s] = uint16_t(nRecords + 1);
  return nRecords++;
}

// The count a plugin's discovery takes from "#KEY", or 0 when its read fails there.
int key_count(const KeyRecord &r, uint32_t *count) {
  double value = 0.0;
  if (r.state != KEY_READ || r.infoResult != 0 || r.readResult != 0 || r.size < 1 || r.size > 32)
    return 0;
  if (!smc_decode(r.type, r.size, r.data, &value))
    return 0;
  *count = count_u32(value);
  return 1;
}

void add_line(uint32_t record) {
  lineRecord[nLines++] = record;
  if (record != NO_KEY)
    records[record].walked = 1;
}

// Indices 0 to count - 1, in order, while a profile can hold them.
void walk(uint32_t count, RecordSummary *summary) {
  for (uint32_t i = 0; i < count; i++) {
    if (nLines == RECORD_MAX_LINES - MAX_BY_NAME) {
      summary->cut = 1;
      return;
    }
    SmcParam request = {};
    SmcParam answer;
    request.command = SMC_CMD_KEY_BY_INDEX;
    request.index = i;
    summary->asked++;
    if (smc_call(smc, &request, &answer)) {
      add_line(read_key(answer.key));
      continue;
    }
    if (nIndexFails == RECORD_MAX_INDEX_FAILS) {
      summary->asked--;
      summary->cut = 1;
      return;
    }
    indexFails[nIndexFails++] = i;
    add_line(NO_KEY);
  }
}

// A key that answers anything but "not found" gets a line of its own, so that the plugin's
// reads by name are answered alike even where no index gave the key.
bool key_exists(const KeyRecord &r) {
  return !(r.state == KEY_READ && r.infoResult == RESULT_NOT_FOUND);
}

void add_by_name_key(uint32_t key, RecordSummary *summary) {
  uint32_t r = read_key(key);
  if (r != NO_KEY && !records[r].walked && key_exists(records[r])) {
    add_line(r);
    summary->byName++;
  }
}

// The keys the reply reads by name, formed as the reply forms them.
void add_by_name(RecordSummary *summary) {
  add_by_name_key(smc_code("FNum"), summary);
  for (int fan = 0; fan < SMC_MAX_FANS; fan++) {
    char key[5];
    snprintf(key, sizeof key, "F%dAc", fan);
    add_by_name_key(smc_code(key), summary);
    snprintf(key, sizeof key, "F%dMn", fan);
    add_by_name_key(smc_code(key), summary);
    snprintf(key, sizeof key, "F%dMx", fan);
    add_by_name_key(smc_code(key), summary);
  }
  add_by_name_key(smc_code("PSTR"), summary);
}

// "#KEY" needs a line of its own only where no index gave it and the stand-in's implicit
// answer for a machine without one (the number of smc lines, "ui32") would differ.
void add_key_count_key(uint32_t record, RecordSummary *summary) {
  const KeyRecord &r = records[record];
  if (r.walked || !key_exists(r))
    return;
  uint8_t implicit[32] = {uint8_t(nLines >> 24), uint8_t(nLines >> 16), uint8_t(nLines >> 8),
                          uint8_t(nLines)};
  if (r.state == KEY_READ && r.type == smc_code("ui32") && r.size == 4 && r.infoResult == 0 &&
      r.readResult == 0 && memcmp(r.data, implicit, sizeof implicit) == 0)
    return;
  add_line(record);
  summary->byName++;
}

void read_smc(RecordSummary *summary) {
  nRecords = nLines = nIndexFails = 0;
  memset(slots, 0, sizeof slots);
  smc_open();
  if (smc == 0)
    return;
  summary->smcService = 1;
  uint32_t countRecord = read_key(smc_code("#KEY"));
  uint32_t count = 0;
  summary->keyCountRead = key_count(records[countRecord], &count);
  summary->keyCount = count;
  walk(count, summary);
  add_by_name(summary);
  add_key_count_key(countRecord, summary);
  summary->indexFails = nIndexFails;
  summary->lines = nLines;
  for (uint32_t i = 0; i < nRecords; i++)
    summary->zeroed += records[i].zeroed && records[i].walked;
}

// Output, one line at a time through a fixed buffer. A HID name is at most NAME_BYTES bytes,
// and each byte takes at most four when quoted.
constexpr size_t NAME_BYTES = 16384;
char lineBuffer[4 * NAME_BYTES + 256];
int writeOk;

void put_line(FILE *out, Out &o) {
  profile::out_text(o, "\n");
  if (!profile::out_finish(o) || fwrite(o.buf, 1, o.len, out) != o.len)
    writeOk = 0;
}

Out line(void) { return Out{lineBuffer, sizeof lineBuffer, 0}; }

void put_text_comment(FILE *out, const char *label, const char *text) {
  Out o = line();
  profile::out_format(o, "# %s: ", label);
  profile::out_quoted(o, reinterpret_cast<const uint8_t *>(text), strlen(text), 200);
  put_line(out, o);
}

void put_header(FILE *out, const RecordHeader *h, const RecordSummary *s, long services) {
  Out o = line();
  profile::out_format(o,
                      "# velmorin-temps-record %s: a recording of one machine, every value as "
                      "read at one moment",
                      h->version);
  put_line(out, o);
  put_text_comment(out, "machine", h->machine);
  put_text_comment(out, "os", h->os);
  put_text_comment(out, "date", h->date);
  o = line();
  if (!s->smcService) {
    profile::out_text(o, "# smc: no SMC service; this recording holds the HID services only");
  } else {
    profile::out_format(o, "# smc: %u lines; #KEY ", s->lines);
    if (s->keyCountRead)
      profile::out_format(o, "%u", s->keyCount);
    else
      profile::out_text(o, "unreadable");
    profile::out_format(o, ", %u indices asked, %u failed, %u keys read by name%s", s->asked,
                        s->indexFails, s->byName, s->cut ? "; cut at the limits of a profile" : "");
  }
  put_line(out, o);
  if (s->indexFails > 0) {
    o = line();
    profile::out_text(o, "# a failed index has an smc-index-fail line and, to keep the index "
                         "order, a stand-in line for key and type \"\\x00\\x00\\x00\\x00\"");
    put_line(out, o);
  }
  o = line();
  profile::out_format(o, "# hid: %ld services", services);
  put_line(out, o);
  if (!s->smcService)
    return;
  o = line();
  profile::out_text(o, "# values kept: \"#KEY\" and the keys beginning with T, F, P, V or I "
                       "(temperatures, fans, power, voltages, currents), except text (ch8*)");
  put_line(out, o);
  o = line();
  profile::out_format(o, "# %u keys recorded by name, type and size only: their values are zeros",
                      s->zeroed);
  put_line(out, o);
}

static_assert(int(RECORD_MACHINE_NAMES) == int(profile::MACHINE_NAMES));

// A name of the machine as its profile's machine line. One longer than a profile holds was
// never given whole, and one with a zero byte cannot be: neither is written.
void put_machine_line(FILE *out, int name, const char *text) {
  if (text == nullptr)
    return;
  size_t length = strnlen(text, profile::MAX_MACHINE_TEXT + 1);
  if (length > profile::MAX_MACHINE_TEXT)
    return;
  Out o = line();
  profile::out_format(o, "machine %s ", profile::MACHINE_WORDS[name]);
  profile::out_quoted(o, reinterpret_cast<const uint8_t *>(text), length, 0);
  put_line(out, o);
}

// The line of a failed index stands in for a key the SMC did not name. It is looked up by name
// like any line, so on a machine whose key list has the key code 0 it is a copy of that key.
uint32_t stand_in_record(void) {
  for (uint32_t i = 0; i < nRecords; i++)
    if (records[i].key == 0 && records[i].walked)
      return i;
  return NO_KEY;
}

// record is a line's record; standIn, the one a failed index's line copies, or NO_KEY.
void put_smc_line(FILE *out, uint32_t record, uint32_t standIn) {
  Out o = line();
  profile::out_text(o, "smc ");
  if (record == NO_KEY)
    record = standIn;
  if (record == NO_KEY) {
    profile::out_code(o, 0);
    profile::out_text(o, " ");
    profile::out_code(o, 0);
    profile::out_text(o, " 0 -");
    return put_line(out, o);
  }
  const KeyRecord &r = records[record];
  profile::out_code(o, r.key);
  profile::out_text(o, " ");
  profile::out_code(o, r.type);
  // A profile's SIZE ends at 255; any size above 32 fails the plugin's read alike.
  profile::out_format(o, " %u ", r.size < 255 ? unsigned(r.size) : 255u);
  if (r.state == KEY_FAILED)
    profile::out_text(o, "fail");
  else if (r.state == KEY_READ_FAILED)
    profile::out_text(o, "read-fail");
  else
    profile::format_data(o, r.type, r.size, r.data);
  if (r.infoResult != 0)
    profile::out_format(o, " info-result=0x%02x", unsigned(r.infoResult));
  if (r.readResult != 0)
    profile::out_format(o, " read-result=0x%02x", unsigned(r.readResult));
  put_line(out, o);
}

char nameBuffer[NAME_BYTES];

// The "Product" of a service as a hid line's NAME and product= option. A name that does not
// convert here (one of NAME_BYTES or more, or a string that no conversion takes) does not fit
// the plugin's far smaller buffer either: recorded as a string that does not convert, it is
// replayed as failing alike.
void put_product(Out &o, IOHIDServiceClientRef service, RecordSummary *summary) {
  CFTypeRef product = IOHIDServiceClientCopyProperty(service, CFSTR("Product"));
  if (product == nullptr)
    return profile::out_text(o, "-");
  CFTypeID type = CFGetTypeID(product);
  bool named =
      type == CFStringGetTypeID() && CFStringGetCString((CFStringRef)product, nameBuffer,
                                                        sizeof nameBuffer, kCFStringEncodingUTF8);
  CFRelease(product); // owned: a copy
  if (named)
    return profile::out_quoted(o, reinterpret_cast<const uint8_t *>(nameBuffer),
                               strnlen(nameBuffer, sizeof nameBuffer), 0);
  summary->unnamed++;
  const char *kind = type == CFStringGetTypeID()   ? "unconvertible"
                     : type == CFNumberGetTypeID() ? "number"
                     : type == CFDataGetTypeID()   ? "data"
                                                   : "other";
  profile::out_format(o, "- product=%s", kind);
}

// One service: its temperature event and its "Product", each copied once.
void put_hid_line(FILE *out, IOHIDServiceClientRef service, RecordSummary *summary) {
  Out o = line();
  profile::out_text(o, "hid ");
  IOHIDEventRef event = IOHIDServiceClientCopyEvent(service, HID_EVENT_TEMPERATURE, nullptr, 0);
  if (event == nullptr) {
    profile::out_text(o, "-");
  } else {
    profile::format_double(o, IOHIDEventGetFloatValue(event, HID_FIELD_TEMPERATURE_LEVEL));
    CFRelease(event);
  }
  profile::out_text(o, " ");
  put_product(o, service, summary);
  put_line(out, o);
  summary->services++;
}

} // namespace

void record_read(RecordSummary *summary) {
  *summary = RecordSummary{};
  hid_open();
  read_smc(summary);
}

int record_write(FILE *out, const RecordHeader *header, RecordSummary *summary) {
  writeOk = 1;
  long services = hidServices != nullptr ? long(CFArrayGetCount(hidServices)) : 0;
  put_header(out, header, summary, services);
  for (int i = 0; i < profile::MACHINE_NAMES; i++)
    put_machine_line(out, i, header->names[i]);
  uint32_t standIn = stand_in_record();
  for (uint32_t i = 0; i < nLines; i++)
    put_smc_line(out, lineRecord[i], standIn);
  for (uint32_t i = 0; i < nIndexFails; i++) {
    Out o = line();
    profile::out_format(o, "smc-index-fail %u", indexFails[i]);
    put_line(out, o);
  }
  for (long i = 0; i < services; i++) {
    // Borrowed from the array: not released.
    auto service = (IOHIDServiceClientRef)CFArrayGetValueAtIndex(hidServices, CFIndex(i));
    put_hid_line(out, service, summary);
  }
  if (fflush(out) != 0 || ferror(out))
    writeOk = 0;
  return writeOk;
}

int record_machine(FILE *out, const RecordHeader *header, RecordSummary *summary) {
  record_read(summary);
  return record_write(out, header, summary);
}
