// The JSON string writer over arbitrary text (the input up to its first zero byte). Its output
// must be one valid JSON string whose decoded text is the input with the control bytes 0x01 to
// 0x1F dropped, every well-formed UTF-8 sequence kept and every other byte replaced by U+FFFD,
// in order. The UTF-8 rules used here are the checker's, not the writer's.
#include <stddef.h>
#include <stdint.h>

#include "harness.h"
#include "json_check.h"

enum { MAX_TEXT = 1 << 16 };
static char text[MAX_TEXT + 1];
static char decoded[3 * MAX_TEXT + 1];
static char expected[3 * MAX_TEXT + 1];

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > MAX_TEXT)
    return 0;
  memcpy(text, data, size);
  text[size] = '\0';
  size_t length = strlen(text);

  char *out = nullptr;
  size_t outLength = 0;
  with_memory_stdio(nullptr, 0, &out, &outLength, [] { json_put_string(text); });
  JsonDoc doc;
  char why[256];
  if (!json_parse(out, outLength, &doc, why, sizeof why))
    finding("not valid JSON: %s\n%.*s", why, (int)outLength, out);
  if (doc.nodes[0].type != JSON_STRING || doc.whitespace)
    finding("not a lone JSON string: %.*s", (int)outLength, out);
  long n = json_string(doc, 0, decoded, sizeof decoded);

  const unsigned char *s = (const unsigned char *)text;
  size_t e = 0;
  for (size_t i = 0; i < length;) {
    size_t seq = json_utf8_length(s + i, length - i);
    if (s[i] < 0x20) {
      i++;
    } else if (seq == 0) {
      memcpy(expected + e, "\xEF\xBF\xBD", 3);
      e += 3;
      i++;
    } else {
      memcpy(expected + e, s + i, seq);
      e += seq;
      i += seq;
    }
  }
  if (n < 0 || (size_t)n != e || memcmp(decoded, expected, e) != 0)
    finding("decoded text differs from the expected one: %.*s", (int)outLength, out);
  free(out);
  return 0;
}
