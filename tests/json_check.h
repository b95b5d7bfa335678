// A strict JSON checker for the lines the plugin writes, shared by the tests and the fuzzers.
//
// json_parse accepts exactly the RFC 8259 grammar: one value with optional whitespace around
// it; strings of well-formed UTF-8 only (no overlong forms, no surrogates, nothing above
// U+10FFFF), no raw control bytes in strings, \u escapes only as well-formed UTF-16 (a high
// surrogate followed by a low one); no duplicate member names. reply_check adds the rules of
// the reply document on top. Nothing here allocates: the parse tree lives in a static pool, so
// the functions are not reentrant.
#pragma once

#include <stddef.h>
#include <stdint.h>

enum JsonType : uint8_t {
  JSON_NULL,
  JSON_FALSE,
  JSON_TRUE,
  JSON_NUMBER,
  JSON_STRING,
  JSON_ARRAY,
  JSON_OBJECT
};

// One value of the parse tree. Members of an object are their values, each naming its name.
struct JsonNode {
  uint8_t type;
  uint32_t start, length; // the value's text; a string's includes its quotes
  int32_t name;           // member of an object: the node of its name (a string); else -1
  int32_t next;           // the next element or member of the same parent; -1 after the last
  int32_t first;          // array or object: the first element or member; -1 when empty
  uint32_t count;         // array or object: number of elements or members
};

struct JsonDoc {
  const char *text;
  const JsonNode *nodes; // nodes[0] is the root
  size_t count;
  int whitespace; // 1 when whitespace stood anywhere outside strings
};

// Parses length bytes of text (no terminator needed) into the static pool. Returns 1 and fills
// doc on success; returns 0 and writes "byte N: what is wrong" into why otherwise (why may be
// NULL). The tree stays valid until the next call.
int json_parse(const char *text, size_t length, JsonDoc *doc, char *why, size_t whysize);

// json_parse without keeping the tree.
int json_check(const char *text, size_t length, char *why, size_t whysize);

// Length of the well-formed UTF-8 sequence at the start of s (n bytes available): 1 for an
// ASCII byte, 2 to 4 for a longer sequence, 0 when none starts there.
size_t json_utf8_length(const unsigned char *s, size_t n);

// The member of an object node with this name (compared as decoded text), or -1.
int json_member(const JsonDoc &doc, int object, const char *name);
// The decoded text of a string node into out (zero-terminated); its length, or -1 when it
// does not fit.
long json_string(const JsonDoc &doc, int node, char *out, size_t outsize);
// 1 when the string node's decoded text equals text.
int json_string_is(const JsonDoc &doc, int node, const char *text);
// The value of a number node.
double json_number(const JsonDoc &doc, int node);

enum { REPLY_MAX_SENSORS = 512 };

// One reply document as the plugin writes it: line is the whole line with its line feed.
// Beyond valid JSON: no whitespace between tokens; the members ok, groups, fans, power and
// sensors in this order; at most 512 sensors, HID sensors before SMC ones, each reading
// between 1.00 and 150.00 with two decimals; groups in their stored order with their labels
// and notes, each present exactly when sensors name it, with n, max and avg (to rounding)
// agreeing with those sensors; at most four fans, ascending, whole-number speeds, a minimum and a
// maximum of 0 or more (a maximum is written when above 0, and below 0.5 prints as 0); a power
// object that is empty or holds system_w from 0 to
// 1000.00. Returns 1 when all holds, else 0 with the reason in why.
int reply_check(const char *line, size_t length, char *why, size_t whysize);
