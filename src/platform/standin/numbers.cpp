// Number parsing and the SMC type encodings of =NUMBER.
//
// Decimal text is checked against the profile's own grammar first and only then handed to
// strtod/strtof, so hex floats, "infinity", blanks and the like are never accepted. The
// conversions assume the "C" numeric locale, which the plugin never changes.
#include "platform/standin/numbers.h"

#include <errno.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace standin {

static bool digit(uint8_t c) { return c >= '0' && c <= '9'; }

bool parse_unsigned(const uint8_t *text, size_t n, uint32_t max, bool allowHex, uint32_t *out) {
  uint32_t base = 10;
  size_t i = 0;
  if (allowHex && n > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    i = 2;
  }
  if (i == n)
    return false;
  uint64_t value = 0;
  for (; i < n; i++) {
    int d = base == 16 ? hex_value(text[i]) : (digit(text[i]) ? text[i] - '0' : -1);
    if (d < 0)
      return false;
    value = value * base + uint64_t(d);
    if (value > max)
      return false;
  }
  *out = uint32_t(value);
  return true;
}

static bool equals(const uint8_t *text, size_t n, const char *word) {
  return n == strlen(word) && memcmp(text, word, n) == 0;
}

// -?D+(.D+)?([eE][+-]?D+)?
static bool decimal_syntax(const uint8_t *t, size_t n) {
  size_t i = 0;
  if (i < n && t[i] == '-')
    i++;
  size_t start = i;
  while (i < n && digit(t[i]))
    i++;
  if (i == start)
    return false;
  if (i < n && t[i] == '.') {
    start = ++i;
    while (i < n && digit(t[i]))
      i++;
    if (i == start)
      return false;
  }
  if (i < n && (t[i] == 'e' || t[i] == 'E')) {
    i++;
    if (i < n && (t[i] == '+' || t[i] == '-'))
      i++;
    start = i;
    while (i < n && digit(t[i]))
      i++;
    if (i == start)
      return false;
  }
  return i == n;
}

// Checks the text and copies it zero-terminated into buf (MAX_NUMBER_CHARS + 1 bytes).
static NumberStatus number_text(const uint8_t *text, size_t n, char *buf, int *special) {
  *special = 0;
  if (equals(text, n, "nan"))
    *special = 1;
  if (equals(text, n, "inf"))
    *special = 2;
  if (equals(text, n, "-inf"))
    *special = 3;
  if (*special)
    return NUMBER_OK;
  if (!decimal_syntax(text, n))
    return NUMBER_SYNTAX;
  if (n > MAX_NUMBER_CHARS)
    return NUMBER_TOO_LONG;
  memcpy(buf, text, n);
  buf[n] = '\0';
  return NUMBER_OK;
}

static double special_value(int special) {
  return special == 1 ? double(NAN) : special == 2 ? double(INFINITY) : -double(INFINITY);
}

NumberStatus parse_double(const uint8_t *text, size_t n, double *out) {
  char buf[MAX_NUMBER_CHARS + 1];
  int special;
  NumberStatus status = number_text(text, n, buf, &special);
  if (status != NUMBER_OK)
    return status;
  if (special) {
    *out = special_value(special);
    return NUMBER_OK;
  }
  double v = strtod(buf, nullptr);
  if (isinf(v))
    return NUMBER_RANGE;
  *out = v;
  return NUMBER_OK;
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

static void put_big_endian(uint8_t *data, uint32_t value, uint8_t width) {
  for (uint8_t i = 0; i < width; i++)
    data[i] = uint8_t(value >> (8 * (width - 1 - i)));
}

static uint32_t get_big_endian(const uint8_t *data, uint8_t width) {
  uint32_t value = 0;
  for (uint8_t i = 0; i < width; i++)
    value = (value << 8) | data[i];
  return value;
}

NumberStatus encode_number(uint32_t type, const uint8_t *text, size_t n, SmcEntry &entry) {
  const NumberType *t = number_type(type);
  if (t == nullptr)
    return NUMBER_BAD_TYPE;
  char buf[MAX_NUMBER_CHARS + 1];
  int special;
  NumberStatus status = number_text(text, n, buf, &special);
  if (status != NUMBER_OK)
    return status;
  memset(entry.data, 0, sizeof entry.data);
  entry.kind = ENTRY_NUMBER;
  entry.nbytes = t->width;
  if (t->scale == 0) { // "flt ": little-endian IEEE single
    float f = special ? float(special_value(special)) : strtof(buf, nullptr);
    if (!special && isinf(f))
      return NUMBER_RANGE;
    uint32_t bits;
    memcpy(&bits, &f, sizeof bits);
    for (int i = 0; i < 4; i++)
      entry.data[i] = uint8_t(bits >> (8 * i));
    return NUMBER_OK;
  }
  if (special)
    return NUMBER_NOT_FINITE;
  double raw = strtod(buf, nullptr) * t->scale; // exact: the scales are powers of two
  if (!(raw >= t->minRaw && raw <= t->maxRaw))
    return NUMBER_RANGE;
  // In range, so the conversion is defined; no floor(), which would pull in libm.
  int64_t whole = int64_t(raw);
  if (double(whole) != raw)
    return t->scale == 1 ? NUMBER_NOT_WHOLE : NUMBER_NOT_STEP;
  put_big_endian(entry.data, uint32_t(whole), t->width); // sp78: two's complement
  return NUMBER_OK;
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
    uint32_t bits = 0;
    for (int i = 0; i < 4; i++)
      bits |= uint32_t(data[i]) << (8 * i);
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

} // namespace standin
