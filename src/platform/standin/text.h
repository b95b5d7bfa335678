// Byte-level text helpers of the profile parser and writer: UTF-8 sequences and a bounded
// output buffer with the profile's quoting. Private to the stand-in.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace standin {

// Length (1 to 4) of the well-formed UTF-8 sequence at p, of at most n bytes; 0 if there is
// none (overlong forms, surrogates and code points above U+10FFFF are not well-formed).
size_t utf8_sequence(const uint8_t *p, size_t n);

inline bool is_blank(uint8_t c) { return c == ' ' || c == '\t'; }
inline int hex_value(uint8_t c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// Output into a caller's buffer. len counts every byte asked for, so a text that did not fit
// shows as len >= size; the buffer always keeps room for the zero byte.
struct Out {
  char *buf;
  size_t size;
  size_t len;
};

void out_bytes(Out &o, const void *bytes, size_t n);
void out_text(Out &o, const char *text);
void out_format(Out &o, const char *format, ...) __attribute__((format(printf, 2, 3)));
// A quoted field: \" and \\ for quote and backslash, \xHH for control bytes, DEL and bytes
// outside well-formed UTF-8; the rest as is. With limit > 0, at most limit bytes of the text,
// then "..." inside the quotes.
void out_quoted(Out &o, const uint8_t *bytes, size_t n, size_t limit);
// Zero-terminates (truncating if need be); true when everything fitted.
bool out_finish(Out &o);

} // namespace standin
