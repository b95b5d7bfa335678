// Writing machine profiles: UTF-8 sequences and a bounded output buffer with the profile's
// quoting. Shared by the stand-in Mac (its canonical form) and the recorder, so that both write
// the same text for the same machine. Portable: no platform call.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace profile {

// Length (1 to 4) of the well-formed UTF-8 sequence at p, of at most n bytes; 0 if there is
// none (overlong forms, surrogates and code points above U+10FFFF are not well-formed).
size_t utf8_sequence(const uint8_t *p, size_t n);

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
// A key or type: its four bytes quoted, the first from the most significant byte.
void out_code(Out &o, uint32_t code);
// Zero-terminates (truncating if need be); true when everything fitted.
bool out_finish(Out &o);

} // namespace profile
