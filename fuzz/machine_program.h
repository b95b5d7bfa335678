// The machine program of the fuzz targets: the input's bytes read as a little program that
// writes a machine profile. SMC keys with any key bytes, type, size, data (hex, "-", "fail" or
// "read-fail") and result bytes, by-index failures, HID services with any UTF-8 name but 0 or
// a "Product" of another kind, values (NaN, infinities, huge, negative, missing events) and
// matching, lines repeated to overfill the tables, and blocks of fan and power keys.
//
// The key count is kept bounded: start-up asks every SMC index below "#KEY"'s count, so the
// only "#KEY" line is the one the header writes, with a count below 4100, and no other line
// gets that key.
#pragma once

#include <math.h>
#include <stddef.h>
#include <stdint.h>

#include "harness.h"

struct Bytes {
  const uint8_t *p;
  size_t n, i;
};

static uint8_t take(Bytes &b) { return b.i < b.n ? b.p[b.i++] : 0; }
static uint32_t take16(Bytes &b) { return (uint32_t)take(b) << 8 | take(b); }

enum { PROFILE_BYTES = 4 << 20, LINE_BYTES = 4096 };
enum { MAX_SMC_LINES = 4000, MAX_HID_LINES = 1000, MAX_INDEX_FAILS = 200, INDEX_RANGE = 4096 };

struct Text {
  char *buf;
  size_t size, len;
};

__attribute__((format(printf, 2, 3))) static void put(Text &t, const char *format, ...) {
  va_list args;
  va_start(args, format);
  int n = vsnprintf(t.buf + t.len, t.size - t.len, format, args);
  va_end(args);
  if (n < 0 || (size_t)n >= t.size - t.len)
    finding("harness text buffer too small");
  t.len += (size_t)n;
}

// A quoted profile field holding exactly these bytes.
static void put_quoted(Text &t, const uint8_t *bytes, size_t n) {
  put(t, "\"");
  for (size_t i = 0; i < n; i++) {
    uint8_t c = bytes[i];
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == ' ' || c == '-';
    if (plain)
      put(t, "%c", c);
    else
      put(t, "\\x%02x", c);
  }
  put(t, "\"");
}

static const char *const KEYS[] = {
    "Tp01", "Tp05", "Te05", "Ts01", "Tg0f", "TH0a", "TH0x", "TP01", "Th0a", "TH1a", "Tpzz",
    "FNum", "F0Ac", "F0Mn", "F0Mx", "F1Ac", "F1Mn", "F1Mx", "F2Ac", "F3Ac", "F3Mx", "PSTR",
};
static const char *const TYPES[] = {"flt ", "ui8 ", "ui16", "ui32", "fpe2",
                                    "sp78", "flag", "si8 ", "FLT ", "flt"};
static const uint8_t TYPE_SIZES[] = {4, 1, 2, 4, 2, 2, 1, 1, 4, 4};
static const float FLOATS[] = {50.0f,     1.0f,    150.0f, 1.0000001f, 149.99998f, NAN,    INFINITY,
                               -INFINITY, 1e30f,   -1.0f,  0.0f,       3.4e38f,    1e-45f, 999.99f,
                               1000.0f,   4900.0f, 2.7f,   -0.4f,      1200.4f,    35.0f};
static const double DOUBLES[] = {1.0,   1.0000000001, 150.0,    149.99,  0.5,   35.25,
                                 -40.0, 1e308,        2.5e-300, 149.995, 1.005, 45.0};
static const char *const NAME_PARTS[] = {
    "PMU ",         "tdie", "tcal", "NAND", " CH0",         "HID sensor",       "\xc3\xa9",
    "\xef\xbf\xbd", "\"",   "\\",   "\t",   "\xed\x9f\xbf", "\xf0\x9f\x8c\xa1", "\xe2\x82\xac"};

static void put_key(Text &t, Bytes &b) {
  uint8_t key[4];
  uint8_t k = take(b);
  if (k < 0x80) {
    memcpy(key, KEYS[k % (sizeof KEYS / sizeof KEYS[0])], 4);
  } else {
    for (uint8_t &c : key)
      c = take(b);
    if (memcmp(key, "#KEY", 4) == 0)
      key[3] = 'X'; // the header's line is the only key count
  }
  put_quoted(t, key, 4);
}

static void put_hex(Text &t, const uint8_t *bytes, size_t n) {
  if (n == 0)
    put(t, "-");
  for (size_t i = 0; i < n; i++)
    put(t, "%02x", bytes[i]);
}

static void put_float_entry(Text &t, float f) {
  uint8_t bytes[4];
  uint32_t bits;
  memcpy(&bits, &f, 4);
  for (int i = 0; i < 4; i++)
    bytes[i] = (uint8_t)(bits >> (8 * i)); // least significant byte first
  put_hex(t, bytes, 4);
}

static void put_entry(Text &t, Bytes &b) {
  uint8_t e = take(b);
  switch (e % 8) {
  case 0: put(t, "-"); break;
  case 1: put(t, e & 0x80 ? "read-fail" : "fail"); break;
  case 2:
  case 3: put_float_entry(t, FLOATS[take(b) % (sizeof FLOATS / sizeof FLOATS[0])]); break;
  default: {
    uint8_t bytes[32];
    size_t n = take(b) % 33;
    for (size_t i = 0; i < n; i++)
      bytes[i] = take(b);
    put_hex(t, bytes, n);
  }
  }
}

static void put_results(Text &t, Bytes &b) {
  uint8_t o = take(b);
  if (o & 1)
    put(t, " info-result=%u", take(b));
  if (o & 2)
    put(t, " read-result=%u", take(b));
}

static void smc_line(Text &t, Bytes &b) {
  put(t, "smc ");
  put_key(t, b);
  uint8_t type = take(b);
  size_t ti = type % (sizeof TYPES / sizeof TYPES[0]);
  uint8_t typeBytes[4] = {0, 0, 0, 0};
  if (type & 0x80) {
    for (uint8_t &c : typeBytes)
      c = take(b);
  } else {
    memcpy(typeBytes, TYPES[ti], strlen(TYPES[ti]));
  }
  put(t, " ");
  put_quoted(t, typeBytes, 4);
  uint8_t size = take(b);
  put(t, " %u ", (size & 0x80) ? (unsigned)take(b) : TYPE_SIZES[ti]);
  int entries = 1 + take(b) % 4;
  for (int i = 0; i < entries; i++) {
    if (i > 0)
      put(t, ",");
    put_entry(t, b);
  }
  put_results(t, b);
  put(t, "\n");
}

// The fan and power keys as one block, each a "flt " from FLOATS or failing, so that the
// combinations the reply depends on (a count, a speed, its limits) come up often.
static void fan_block(Text &t, Bytes &b) {
  int fans = take(b) % 6;
  put(t, "smc \"FNum\" \"ui8 \" 1 %02x\n", fans);
  static const char *const keys[] = {"Ac", "Mn", "Mx"};
  for (int i = 0; i < fans && i < 5; i++) {
    for (const char *k : keys) {
      uint8_t v = take(b);
      put(t, "smc \"F%d%s\" \"flt \" 4 ", i, k);
      if (v >= 0xF0)
        put(t, v >= 0xF8 ? "read-fail" : "fail");
      else
        put_float_entry(t, FLOATS[v % (sizeof FLOATS / sizeof FLOATS[0])]);
      put(t, "\n");
    }
  }
  put(t, "smc \"PSTR\" \"flt \" 4 ");
  put_float_entry(t, FLOATS[take(b) % (sizeof FLOATS / sizeof FLOATS[0])]);
  put(t, "\n");
}

static void put_double(Text &t, double v) {
  if (isnan(v))
    put(t, "nan");
  else if (isinf(v))
    put(t, v > 0 ? "inf" : "-inf");
  else
    put(t, "%.17g", v);
}

// One character of a name as UTF-8 (a Mac's names are strings, which hold nothing else): any
// ASCII byte but 0, or a code point beyond ASCII, surrogates left out. Returns its bytes.
static size_t put_character(uint8_t *out, Bytes &b) {
  uint8_t c = take(b);
  if (c < 0xC0) {
    out[0] = (uint8_t)(c & 0x7F ? c & 0x7F : 1);
    return 1;
  }
  uint32_t cp = 0x80 + ((uint32_t)(c & 0x3F) << 16 | take16(b)) % (0x110000 - 0x80);
  if (cp >= 0xD800 && cp <= 0xDFFF)
    cp += 0x800;
  if (cp < 0x800) {
    out[0] = (uint8_t)(0xC0 | cp >> 6), out[1] = (uint8_t)(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = (uint8_t)(0xE0 | cp >> 12), out[1] = (uint8_t)(0x80 | (cp >> 6 & 0x3F));
    out[2] = (uint8_t)(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = (uint8_t)(0xF0 | cp >> 18), out[1] = (uint8_t)(0x80 | (cp >> 12 & 0x3F));
  out[2] = (uint8_t)(0x80 | (cp >> 6 & 0x3F)), out[3] = (uint8_t)(0x80 | (cp & 0x3F));
  return 4;
}

static void hid_line(Text &t, Bytes &b) {
  put(t, "hid ");
  int values = 1 + take(b) % 4;
  for (int i = 0; i < values; i++) {
    if (i > 0)
      put(t, ",");
    uint8_t v = take(b);
    switch (v % 8) {
    case 0: put(t, "-"); break;
    case 1: put(t, "nan"); break;
    case 2: put(t, "inf"); break;
    case 3: put(t, "-inf"); break;
    case 4:
    case 5: put_double(t, DOUBLES[take(b) % (sizeof DOUBLES / sizeof DOUBLES[0])]); break;
    default: {
      uint8_t raw[8];
      for (uint8_t &c : raw)
        c = take(b);
      double d;
      memcpy(&d, raw, sizeof d);
      put_double(t, d);
    }
    }
  }
  put(t, " ");
  uint8_t kind = take(b);
  uint8_t name[128];
  size_t n = 0;
  if (kind % 4 == 0) {
    put(t, "-");
  } else {
    if (kind % 4 == 1) {
      for (int parts = take(b) % 5; parts > 0; parts--) {
        const char *part = NAME_PARTS[take(b) % (sizeof NAME_PARTS / sizeof NAME_PARTS[0])];
        size_t len = strlen(part);
        if (n + len <= sizeof name) {
          memcpy(name + n, part, len);
          n += len;
        }
      }
    } else {
      for (int chars = take(b) % 40; chars > 0 && n + 4 <= sizeof name; chars--)
        n += put_character(name + n, b);
    }
    put_quoted(t, name, n);
  }
  uint8_t o = take(b);
  if (o & 0x10)
    put(t, " page=%u", take16(b));
  if (o & 0x20)
    put(t, " usage=%u", take(b) % 8u);
  if ((o & 0x40) && kind % 4 == 0) {
    static const char *const products[] = {"unconvertible", "number", "data", "other"};
    put(t, " product=%s", products[take(b) % 4]);
  }
  put(t, "\n");
}

// The only "#KEY": one of the six decoded types holding a count below 4100 (or, for "flt ", a
// fraction, a negative value or NaN), a size that may be wrong, maybe a failing entry or
// result byte. Or none at all: then the stand-in gives the number of smc lines.
static void key_count_line(Text &t, Bytes &b) {
  uint8_t mode = take(b);
  if (mode % 4 == 0)
    return;
  uint32_t count = take16(b) % 4100;
  static const char *const types[] = {"ui32", "flt ", "ui16", "ui8 ", "sp78", "fpe2"};
  size_t ti = (mode >> 2) % 6;
  uint8_t data[4] = {0, 0, 0, 0};
  if (ti == 0) {
    data[0] = (uint8_t)(count >> 24), data[1] = (uint8_t)(count >> 16);
    data[2] = (uint8_t)(count >> 8), data[3] = (uint8_t)count;
  } else if (ti == 1) {
    float f = mode & 0x80 ? (mode & 0x40 ? NAN : -(float)count) : (float)count + 0.5f;
    uint32_t bits;
    memcpy(&bits, &f, 4);
    for (int i = 0; i < 4; i++)
      data[i] = (uint8_t)(bits >> (8 * i));
  } else if (ti == 3) {
    data[0] = (uint8_t)count;
  } else { // 16 bits, most significant first; sp78 and fpe2 divide it
    data[0] = (uint8_t)(count >> 8), data[1] = (uint8_t)count;
  }
  static const uint8_t sizes[] = {4, 4, 2, 1, 2, 2};
  uint8_t size = mode & 0x20 ? take(b) : sizes[ti];
  put(t, "smc \"#KEY\" \"%s\" %u ", types[ti], size);
  if (mode & 0x10)
    put(t, "fail,");
  put_hex(t, data, 4);
  if (mode & 0x08)
    put_results(t, b);
  put(t, "\n");
}

static char profile[PROFILE_BYTES];

// Writes the profile for the input into profile[]; returns its length.
static size_t make_profile(Bytes &b) {
  Text t{profile, sizeof profile, 0};
  key_count_line(t, b);
  int smcLines = 1, hidLines = 0, indexFails = 0;
  static uint8_t failing[INDEX_RANGE];
  memset(failing, 0, sizeof failing);
  while (b.i < b.n) {
    uint8_t op = take(b);
    int repeat = op & 0x80 ? 1 + take(b) % 128 : 1;
    char line[LINE_BYTES];
    Text l{line, sizeof line, 0};
    int *lines = &smcLines, limit = MAX_SMC_LINES;
    switch (op % 8) {
    case 4:
    case 5:
      hid_line(l, b);
      lines = &hidLines, limit = MAX_HID_LINES;
      break;
    case 7: fan_block(l, b); break;
    case 6: {
      uint32_t index = take16(b) % INDEX_RANGE;
      if (failing[index] || indexFails == MAX_INDEX_FAILS)
        continue;
      failing[index] = 1;
      indexFails++;
      put(t, "smc-index-fail %u\n", index);
      continue;
    }
    default: smc_line(l, b); break;
    }
    int count = 0; // lines in the text made
    for (size_t k = 0; k < l.len; k++)
      count += line[k] == '\n';
    for (; repeat > 0 && *lines + count <= limit; repeat--, *lines += count)
      put(t, "%s", line);
  }
  return t.len;
}
