// UTF-8 sequences and bounded output with the profile's quoting.
#include "profile/text.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

namespace profile {

size_t utf8_sequence(const uint8_t *p, size_t n) {
  if (n == 0)
    return 0;
  uint8_t c = p[0];
  if (c < 0x80)
    return 1;
  size_t length;
  uint32_t cp;
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
    cp = c & 0x1Fu;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    cp = c & 0x0Fu;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    cp = c & 0x07u;
  } else {
    return 0;
  }
  if (n < length)
    return 0;
  for (size_t i = 1; i < length; i++) {
    if ((p[i] & 0xC0) != 0x80)
      return 0;
    cp = (cp << 6) | (p[i] & 0x3Fu);
  }
  if (length == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)))
    return 0;
  if (length == 4 && (cp < 0x10000 || cp > 0x10FFFF))
    return 0;
  return length;
}

void out_bytes(Out &o, const void *bytes, size_t n) {
  const char *p = static_cast<const char *>(bytes);
  for (size_t i = 0; i < n; i++, o.len++)
    if (o.len + 1 < o.size)
      o.buf[o.len] = p[i];
}

void out_text(Out &o, const char *text) { out_bytes(o, text, strlen(text)); }

void out_format(Out &o, const char *format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  // clang-tidy 14 loses track of va_start when it checks several files in one run.
  // NOLINTNEXTLINE(clang-analyzer-valist.Uninitialized)
  int n = vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (n < 0)
    return;
  out_bytes(o, text, size_t(n) < sizeof text ? size_t(n) : sizeof text - 1);
}

void out_quoted(Out &o, const uint8_t *bytes, size_t n, size_t limit) {
  size_t shown = limit > 0 && n > limit ? limit : n;
  out_bytes(o, "\"", 1);
  for (size_t i = 0; i < shown;) {
    uint8_t c = bytes[i];
    size_t seq = utf8_sequence(bytes + i, shown - i);
    if (c == '"' || c == '\\') {
      char escaped[2] = {'\\', char(c)};
      out_bytes(o, escaped, 2);
      i++;
    } else if (c < 0x20 || c == 0x7F || seq == 0) {
      static const char digits[] = "0123456789abcdef";
      char escaped[4] = {'\\', 'x', digits[c >> 4], digits[c & 0xF]};
      out_bytes(o, escaped, 4);
      i++;
    } else {
      out_bytes(o, bytes + i, seq);
      i += seq;
    }
  }
  if (shown < n)
    out_text(o, "...");
  out_bytes(o, "\"", 1);
}

void out_code(Out &o, uint32_t code) {
  uint8_t bytes[4] = {uint8_t(code >> 24), uint8_t(code >> 16), uint8_t(code >> 8), uint8_t(code)};
  out_quoted(o, bytes, 4, 0);
}

bool out_finish(Out &o) {
  if (o.size == 0)
    return false;
  o.buf[o.len < o.size ? o.len : o.size - 1] = '\0';
  return o.len < o.size;
}

} // namespace profile
