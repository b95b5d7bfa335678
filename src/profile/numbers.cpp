// The writing half of the profile's numbers.
#include "profile/numbers.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace profile {

constexpr uint32_t code_of(const char (&text)[5]) {
  return (uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16) |
         (uint32_t(uint8_t(text[2])) << 8) | uint32_t(uint8_t(text[3]));
}

static const NumberType numberTypes[] = {
    {code_of("flt "), 4, 0, 0, 0, "a single-precision float"},
    {code_of("ui8 "), 1, 1, 0, 255, "0 to 255"},
    {code_of("ui16"), 2, 1, 0, 65535, "0 to 65535"},
    {code_of("ui32"), 4, 1, 0, 4294967295.0, "0 to 4294967295"},
    {code_of("sp78"), 2, 256, -32768, 32767, "-128 to 127.99609375"},
    {code_of("fpe2"), 2, 4, 0, 65535, "0 to 16383.75"},
};

const NumberType *number_type(uint32_t type) {
  for (const NumberType &t : numberTypes)
    if (t.code == type)
      return &t;
  return nullptr;
}

static uint32_t get_big_endian(const uint8_t *data, uint8_t width) {
  uint32_t value = 0;
  for (uint8_t i = 0; i < width; i++)
    value = (value << 8) | data[i];
  return value;
}

// Exact comparison of what reads back, -0 and 0 told apart.
static uint32_t float_bits(float f) {
  uint32_t bits;
  memcpy(&bits, &f, sizeof bits);
  return bits;
}
static uint64_t double_bits(double d) {
  uint64_t bits;
  memcpy(&bits, &d, sizeof bits);
  return bits;
}

// Whether a %g text that reads back exactly is the one to write: without an exponent, or with
// one that no precision up to the largest needed would avoid (50 is "50", not "5e+01").
static bool plain_enough(const char *text, int precision, int maxPrecision) {
  const char *e = strchr(text, 'e');
  if (e == nullptr || precision == maxPrecision)
    return true;
  long exponent = strtol(e + 1, nullptr, 10);
  return exponent < -4 || exponent >= maxPrecision;
}

// The bits of the "flt " value that nan encodes to.
static uint32_t nan_float_bits(void) { return float_bits(float(double(NAN))); }

// "flt " data: a little-endian IEEE single.
static uint32_t float_at(const uint8_t *data) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; i++)
    bits |= uint32_t(data[i]) << (8 * i);
  return bits;
}

// Fixed-point values are k / 2^m with m <= 8: exact in at most eight decimals.
static void format_fixed(Out &o, double value, int decimals) {
  char text[64];
  snprintf(text, sizeof text, "%.*f", decimals, value);
  size_t n = strlen(text);
  while (n > 0 && text[n - 1] == '0')
    n--;
  if (n > 0 && text[n - 1] == '.')
    n--;
  out_bytes(o, text, n);
}

void format_number(Out &o, uint32_t type, const uint8_t *data) {
  const NumberType *t = number_type(type);
  if (t == nullptr)
    return;
  if (t->scale == 0) {
    uint32_t bits = float_at(data);
    float f;
    memcpy(&f, &bits, sizeof f);
    if (isnan(f) || isinf(f)) {
      format_double(o, double(f));
      return;
    }
    char text[64];
    for (int precision = 1; precision <= 9; precision++) {
      snprintf(text, sizeof text, "%.*g", precision, double(f));
      if (float_bits(strtof(text, nullptr)) == float_bits(f) && plain_enough(text, precision, 9))
        break;
    }
    out_text(o, text);
    return;
  }
  uint32_t raw = get_big_endian(data, t->width);
  if (t->scale == 1) {
    out_format(o, "%u", raw);
  } else if (t->minRaw < 0) { // sp78: two's complement
    int32_t k = raw >= 0x8000u ? int32_t(raw) - 0x10000 : int32_t(raw);
    format_fixed(o, k / 256.0, 8);
  } else {
    format_fixed(o, raw / double(t->scale), 2);
  }
}

void format_double(Out &o, double v) {
  if (isnan(v))
    return out_text(o, "nan");
  if (isinf(v))
    return out_text(o, v > 0 ? "inf" : "-inf");
  char text[64];
  for (int precision = 1; precision <= 17; precision++) {
    snprintf(text, sizeof text, "%.*g", precision, v);
    if (double_bits(strtod(text, nullptr)) == double_bits(v) && plain_enough(text, precision, 17))
      break;
  }
  out_text(o, text);
}

static bool as_number(uint32_t type, const uint8_t *data) {
  const NumberType *t = number_type(type);
  if (t == nullptr)
    return false;
  for (uint32_t i = t->width; i < SMC_DATA_BYTES; i++)
    if (data[i] != 0)
      return false;
  if (t->scale != 0)
    return true;
  uint32_t bits = float_at(data);
  float f;
  memcpy(&f, &bits, sizeof f);
  // Every NaN is written as nan, which encodes to one of them.
  return !isnan(f) || bits == nan_float_bits();
}

void format_data(Out &o, uint32_t type, uint32_t size, const uint8_t *data) {
  if (as_number(type, data)) {
    out_text(o, "=");
    return format_number(o, type, data);
  }
  uint32_t n = size < SMC_DATA_BYTES ? size : SMC_DATA_BYTES;
  for (uint32_t i = n; i < SMC_DATA_BYTES; i++)
    if (data[i] != 0)
      n = i + 1;
  if (n == 0)
    return out_text(o, "-");
  for (uint32_t i = 0; i < n; i++)
    out_format(o, "%02x", unsigned(data[i]));
}

} // namespace profile
