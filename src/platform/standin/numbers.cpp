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

static void put_big_endian(uint8_t *data, uint32_t value, uint8_t width) {
  for (uint8_t i = 0; i < width; i++)
    data[i] = uint8_t(value >> (8 * (width - 1 - i)));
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

} // namespace standin
