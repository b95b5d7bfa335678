// The JSON string writer. Reply lines must be valid JSON, which is UTF-8: well-formed UTF-8
// passes through byte for byte, and every byte that is not part of a well-formed sequence is
// written as U+FFFD. Control bytes are dropped, '"' and '\' escaped.
#include <stdio.h>
#include <string.h>

#include "report/report.h"

static const char REPLACEMENT[] = "\xEF\xBF\xBD"; // U+FFFD

// Length of the well-formed UTF-8 sequence that starts at p (whose first byte is 0x80 or
// more), or 0 when there is none. Rejects overlong forms, surrogates and code points above
// U+10FFFF. Stops at the first byte that cannot continue, so it never reads past the zero.
static int utf8_sequence(const unsigned char *p) {
  unsigned char b = p[0];
  int len;
  unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    len = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3;
    if (b == 0xE0)
      lo = 0xA0; // overlong
    if (b == 0xED)
      hi = 0x9F; // surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4;
    if (b == 0xF0)
      lo = 0x90; // overlong
    if (b == 0xF4)
      hi = 0x8F; // above U+10FFFF
  } else {
    return 0;
  }
  if (p[1] < lo || p[1] > hi)
    return 0;
  for (int i = 2; i < len; i++)
    if (p[i] < 0x80 || p[i] > 0xBF)
      return 0;
  return len;
}

void json_put_string(const char *text) {
  const unsigned char *p = (const unsigned char *)text;
  putchar('"');
  while (*p != 0) {
    // A run of bytes written unchanged: printable ASCII other than '"' and '\', and
    // well-formed UTF-8 sequences.
    const unsigned char *run = p;
    for (;;) {
      if (*p >= 0x20 && *p < 0x80 && *p != '"' && *p != '\\') {
        p++;
      } else if (*p >= 0x80) {
        int len = utf8_sequence(p);
        if (len == 0)
          break;
        p += len;
      } else {
        break;
      }
    }
    if (p > run)
      fwrite(run, 1, (size_t)(p - run), stdout);

    if (*p == 0)
      break;
    if (*p == '"' || *p == '\\') {
      putchar('\\');
      putchar(*p);
    } else if (*p >= 0x80) {
      fputs(REPLACEMENT, stdout);
    }
    // else a control byte 0x01 to 0x1F: dropped
    p++;
  }
  putchar('"');
}
