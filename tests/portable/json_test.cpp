// The JSON string writer: escapes, dropped control bytes, UTF-8 passed or replaced.
#include <gtest/gtest.h>

#include "report/report.h"
#include "support.h"

static std::string put(const char *text) {
  return capture_stdout([&] { json_put_string(text); });
}

TEST(JsonString, WritesTextAsAJsonString) {
  struct Case {
    const char *in, *out;
  } cases[] = {
      {"", "\"\""},
      {"PMU tdie1", "\"PMU tdie1\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"tab\there\r\nend\x01\x1f", "\"tabhereend\""},
      {"\x7f~ ", "\"\x7f~ \""},
      // Well-formed UTF-8 passes byte for byte: 2, 3 and 4 bytes, and the edges of the range.
      {"\xc3\xa9t\xc3\xa9", "\"\xc3\xa9t\xc3\xa9\""},
      {"\xe2\x82\xac \xf0\x9f\x8c\xa1", "\"\xe2\x82\xac \xf0\x9f\x8c\xa1\""},
      {"\xc2\x80\xdf\xbf\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbf\xf4\x8f\xbf\xbf",
       "\"\xc2\x80\xdf\xbf\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbf\xf4\x8f\xbf\xbf\""},
      // Four bytes after F1 to F3: any continuation bytes (F0 and F4 have their own ranges).
      {"\xf1\x80\x80\x80\xf2\x90\xbf\x80\xf3\xbf\xbf\xbf",
       "\"\xf1\x80\x80\x80\xf2\x90\xbf\x80\xf3\xbf\xbf\xbf\""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(put(c.in), c.out) << c.in;
}

TEST(JsonString, ReplacesEveryByteOutsideAWellFormedSequence) {
#define R "\xef\xbf\xbd"
  struct Case {
    const char *in, *out;
  } cases[] = {
      {"\x80", "\"" R "\""}, // lone continuation
      {"a\xbf"
       "b",
       "\"a" R "b\""},
      {"\xc3", "\"" R "\""}, // truncated at the end
      {"\xc3"
       "A",
       "\"" R "A\""}, // truncated before ASCII
      {"\xe2\x82"
       "A",
       "\"" R R "A\""},            // truncated three-byte sequence
      {"\xc0\xaf", "\"" R R "\""}, // overlong '/'
      {"\xc1\xbf", "\"" R R "\""},
      {"\xe0\x9f\xbf", "\"" R R R "\""},       // overlong three-byte
      {"\xf0\x8f\xbf\xbf", "\"" R R R R "\""}, // overlong four-byte
      {"\xed\xa0\x80", "\"" R R R "\""},       // surrogate U+D800
      {"\xf4\x90\x80\x80", "\"" R R R R "\""}, // above U+10FFFF
      {"\xf5\x80", "\"" R R "\""},
      {"\xf1\x80\x80"
       "A",
       "\"" R R R "A\""},                      // truncated after F1
      {"\xf3\xc0\x80\x80", "\"" R R R R "\""}, // F3 before a byte that continues nothing
      {"\xff\xfe", "\"" R R "\""},
      {"\xc3\xa9\xa9", "\"\xc3\xa9" R "\""}, // a valid character, then a stray byte
      {"\xe2\x82\"", "\"" R R "\\\"\""},     // the quote after a broken sequence is escaped
  };
#undef R
  for (const Case &c : cases)
    EXPECT_EQ(put(c.in), c.out) << c.in;
}
