// The strict JSON checker and the rules of the reply document. Written from the grammar of
// RFC 8259 and the UTF-8 table of RFC 3629 alone, so that it shares no code with the writer it
// checks.
#include "json_check.h"

#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Parses a JSON text strictly into a flat table of linked nodes, then checks a reply line against
// the rules of the reply document. A recursive descent from json_parse fills the one static pool,
// so a JsonDoc is usable only until the next parse, and two parses must not run at the same time.
// Nodes hold offsets into the caller's text, which must therefore outlive the document.
// reply_check tallies the sensors first and then compares the groups with that tally. The first
// failure ends the work and leaves its message in why.
enum { MAX_NODES = 1 << 17, MAX_DEPTH = 256 };

static JsonNode pool[MAX_NODES];

// State of one parse. i never passes n, which keeps the unsigned n - i in the length checks from
// wrapping. depth counts the objects and arrays now open.
struct Parser {
  const unsigned char *s;
  size_t n, i;
  size_t count;
  int depth;
  int whitespace;
  char *why;
  size_t whysize;
};

// Returns 0 in every case, so a caller writes fail(...) - 1 where -1 means no node, and plain
// fail(...) where 0 means failure. The message begins with p.i, so call it before moving past the
// offending byte.
static int fail(Parser &p, const char *format, ...) __attribute__((format(printf, 2, 3)));
static int fail(Parser &p, const char *format, ...) {
  if (p.why == nullptr || p.whysize == 0)
    return 0;
  int at = snprintf(p.why, p.whysize, "byte %zu: ", p.i);
  // snprintf returns the length it wanted, not what it stored. "byte 12: " needs 9 characters, so
  // with a buffer of 8 the subtraction below would wrap to a huge size.
  if (at < 0 || (size_t)at >= p.whysize)
    return 0;
  va_list args;
  va_start(args, format);
  vsnprintf(p.why + at, p.whysize - (size_t)at, format, args);
  va_end(args);
  return 0;
}

// Called only between tokens, so spaces inside strings do not set the flag that reply_check tests.
static void skip_whitespace(Parser &p) {
  while (p.i < p.n &&
         (p.s[p.i] == ' ' || p.s[p.i] == '\t' || p.s[p.i] == '\n' || p.s[p.i] == '\r')) {
    p.i++;
    p.whitespace = 1;
  }
}

// Takes the next pool entry and marks its start at p.i, so it must run before the token is
// consumed. The length stays 0 until the end of the token is known, and -1 in a link means none.
// Entries are handed out in order of opening, which makes the outermost value node 0. Returns -1
// when the pool is full.
static int new_node(Parser &p, uint8_t type) {
  if (p.count == MAX_NODES)
    return fail(p, "more than %d values", MAX_NODES) - 1;
  JsonNode &node = pool[p.count];
  node = JsonNode{type, (uint32_t)p.i, 0, -1, -1, -1, 0};
  return (int)p.count++;
}

// Length of the well-formed UTF-8 sequence at s[i] (first byte 0x80 or more), or 0.
static size_t utf8_length(const unsigned char *s, size_t i, size_t n) {
  unsigned b = s[i];
  size_t len;
  unsigned lo = 0x80, hi = 0xBF; // range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    len = 2;
  } else if (b == 0xE0) {
    len = 3, lo = 0xA0; // below: overlong
  } else if (b == 0xED) {
    len = 3, hi = 0x9F; // above: UTF-16 surrogates
  } else if (b >= 0xE1 && b <= 0xEF) {
    len = 3;
  } else if (b == 0xF0) {
    len = 4, lo = 0x90; // below: overlong
  } else if (b >= 0xF1 && b <= 0xF3) {
    len = 4;
  } else if (b == 0xF4) {
    len = 4, hi = 0x8F; // above: beyond U+10FFFF
  } else {
    return 0; // 0x80 to 0xC1 and 0xF5 to 0xFF never start a sequence
  }
  // The length test comes first so that s[i + 1] is read only if it exists. Only the second byte
  // has a narrowed range: E0 80 80 fails because 80 is below A0, while E2 82 AC passes with length
  // 3.
  if (n - i < len || s[i + 1] < lo || s[i + 1] > hi)
    return 0;
  for (size_t k = 2; k < len; k++)
    if (s[i + k] < 0x80 || s[i + k] > 0xBF)
      return 0;
  return len;
}

// Reads four hex digits of either case; i must not exceed n. *out is written only on success. For
// 00e9 v goes 0, 0, 14, then 14 * 16 + 9 = 233.
static int hex4(const unsigned char *s, size_t i, size_t n, unsigned *out) {
  if (n - i < 4)
    return 0;
  unsigned v = 0;
  for (size_t k = 0; k < 4; k++) {
    unsigned char c = s[i + k];
    unsigned d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10u;
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10u;
    else
      return 0;
    v = v * 16 + d;
  }
  *out = v;
  return 1;
}

// Validates a string token and records it raw, with both quotes, so "ab" has length 4. decode
// undoes the escapes later and relies on the checks made here.
static int parse_string(Parser &p) {
  int node = new_node(p, JSON_STRING);
  if (node < 0)
    return -1;
  p.i++; // the opening quote
  for (;;) {
    if (p.i == p.n)
      return fail(p, "unterminated string") - 1;
    unsigned char c = p.s[p.i];
    if (c == '"')
      break;
    if (c < 0x20)
      return fail(p, "control byte 0x%02x in a string", c) - 1;
    if (c >= 0x80) {
      size_t len = utf8_length(p.s, p.i, p.n);
      if (len == 0)
        return fail(p, "byte 0x%02x is not part of well-formed UTF-8", c) - 1;
      p.i += len;
      continue;
    }
    if (c != '\\') {
      p.i++;
      continue;
    }
    if (p.i + 1 == p.n)
      return fail(p, "unterminated escape") - 1;
    unsigned char e = p.s[p.i + 1];
    // strchr also finds the terminator of its list, so a zero byte after the backslash has to be
    // excluded separately.
    if (strchr("\"\\/bfnrt", e) != nullptr && e != 0) {
      p.i += 2;
      continue;
    }
    unsigned unit;
    if (e != 'u' || !hex4(p.s, p.i + 2, p.n, &unit))
      return fail(p, "bad escape") - 1;
    // Pairs are consumed whole below, so a low surrogate met here has no high one before it.
    if (unit >= 0xDC00 && unit <= 0xDFFF)
      return fail(p, "\\u%04x: a low surrogate without a high one", unit) - 1;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      unsigned low;
      // An escaped pair takes 12 bytes, two escapes of 6, and the length test guards the direct
      // reads at offsets 6 and 7. A valid pair moves i by 6 here and by 6 more below.
      if (p.n - p.i < 12 || p.s[p.i + 6] != '\\' || p.s[p.i + 7] != 'u' ||
          !hex4(p.s, p.i + 8, p.n, &low) || low < 0xDC00 || low > 0xDFFF)
        return fail(p, "\\u%04x: a high surrogate without a low one", unit) - 1;
      p.i += 6;
    }
    p.i += 6;
  }
  p.i++; // the closing quote
  pool[node].length = (uint32_t)(p.i - pool[node].start);
  return node;
}

static int digits(Parser &p) {
  size_t start = p.i;
  while (p.i < p.n && p.s[p.i] >= '0' && p.s[p.i] <= '9')
    p.i++;
  return p.i > start;
}

// -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
static int parse_number(Parser &p) {
  int node = new_node(p, JSON_NUMBER);
  if (node < 0)
    return -1;
  if (p.s[p.i] == '-')
    p.i++;
  // After a leading 0 no further digit is taken. For 01 the token is just 0, and the 1 left over
  // is refused by the enclosing container or by json_parse.
  if (p.i < p.n && p.s[p.i] == '0') {
    p.i++;
  } else if (!digits(p)) {
    return fail(p, "a number needs digits") - 1;
  }
  if (p.i < p.n && p.s[p.i] == '.') {
    p.i++;
    if (!digits(p))
      return fail(p, "a fraction needs digits") - 1;
  }
  if (p.i < p.n && (p.s[p.i] == 'e' || p.s[p.i] == 'E')) {
    p.i++;
    if (p.i < p.n && (p.s[p.i] == '+' || p.s[p.i] == '-'))
      p.i++;
    if (!digits(p))
      return fail(p, "an exponent needs digits") - 1;
  }
  pool[node].length = (uint32_t)(p.i - pool[node].start);
  return node;
}

// The caller has already seen the first letter, so p.s[p.i] exists for the message even when the
// word is cut short. The byte after the word is not looked at: in truex the x is refused by the
// enclosing container or by json_parse.
static int parse_literal(Parser &p, const char *word, uint8_t type) {
  size_t len = strlen(word);
  if (p.n - p.i < len || memcmp(p.s + p.i, word, len) != 0)
    return fail(p, "unexpected byte 0x%02x", p.s[p.i]) - 1;
  int node = new_node(p, type);
  if (node < 0)
    return -1;
  p.i += len;
  pool[node].length = (uint32_t)len;
  return node;
}

static int parse_value(Parser &p);

// Adds child at the end of the parent's chain without walking it. last is the caller's own tail
// index and must be -1 before the first child.
static void append(JsonNode &parent, int &last, int child) {
  if (last < 0)
    parent.first = child;
  else
    pool[last].next = child;
  last = child;
  parent.count++;
}

// Decoded text of a string token into out; its length, or -1 if it does not fit.
static long decode(const char *text, const JsonNode &node, char *out, size_t outsize) {
  // Starts after the opening quote, and n leaves out both quotes. The token must be one that
  // parse_string accepted, since its escapes are not checked again.
  const unsigned char *s = (const unsigned char *)text + node.start + 1;
  size_t n = node.length - 2, len = 0;
  auto put = [&](unsigned char c) {
    // One byte stays free for the terminator, while len goes on counting past the end of out. Five
    // characters with outsize 5 store four and give -1.
    if (len + 1 < outsize)
      out[len] = (char)c;
    len++;
  };
  for (size_t i = 0; i < n;) {
    if (s[i] != '\\') {
      put(s[i++]);
      continue;
    }
    unsigned char e = s[i + 1];
    const char *from = "\"\\/bfnrt", *to = "\"\\/\b\f\n\r\t";
    if (e != 'u') {
      put((unsigned char)to[strchr(from, e) - from]);
      i += 2;
      continue;
    }
    unsigned cp = 0;
    hex4(s, i + 2, n, &cp);
    i += 6;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      unsigned low = 0xDC00;
      hex4(s, i + 2, n, &low);
      // Each half of the pair carries 10 bits. For D83D DE00 this is 0x10000 + 0xF400 + 0x200 =
      // 0x1F600, written below as F0 9F 98 80.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
      i += 6;
    }
    if (cp < 0x80) {
      put((unsigned char)cp);
    } else if (cp < 0x800) {
      put((unsigned char)(0xC0 | cp >> 6));
      put((unsigned char)(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      put((unsigned char)(0xE0 | cp >> 12));
      put((unsigned char)(0x80 | (cp >> 6 & 0x3F)));
      put((unsigned char)(0x80 | (cp & 0x3F)));
    } else {
      put((unsigned char)(0xF0 | cp >> 18));
      put((unsigned char)(0x80 | (cp >> 12 & 0x3F)));
      put((unsigned char)(0x80 | (cp >> 6 & 0x3F)));
      put((unsigned char)(0x80 | (cp & 0x3F)));
    }
  }
  if (outsize > 0)
    out[len < outsize ? len : outsize - 1] = '\0';
  return len < outsize ? (long)len : -1;
}

static int same_name(const Parser &p, const JsonNode &a, const JsonNode &b) {
  if (a.length == b.length && memcmp(p.s + a.start, p.s + b.start, a.length) == 0)
    return 1;
  static char x[4096], y[4096];
  long nx = decode((const char *)p.s, a, x, sizeof x);
  long ny = decode((const char *)p.s, b, y, sizeof y);
  return nx >= 0 && nx == ny && memcmp(x, y, (size_t)nx) == 0;
}

static int parse_object(Parser &p, int node) {
  p.i++; // {
  skip_whitespace(p);
  if (p.i < p.n && p.s[p.i] == '}') {
    p.i++;
    return node;
  }
  int last = -1;
  for (;;) {
    skip_whitespace(p);
    if (p.i == p.n || p.s[p.i] != '"')
      return fail(p, "a member name must be a string") - 1;
    int name = parse_string(p);
    if (name < 0)
      return -1;
    // The new name is not linked yet, so this walk meets only earlier members. The work grows with
    // the square of the number of members.
    for (int m = pool[node].first; m >= 0; m = pool[m].next)
      if (same_name(p, pool[pool[m].name], pool[name]))
        return fail(p, "duplicate member name") - 1;
    skip_whitespace(p);
    if (p.i == p.n || p.s[p.i] != ':')
      return fail(p, "':' expected after a member name") - 1;
    p.i++;
    int value = parse_value(p);
    if (value < 0)
      return -1;
    // The chain of an object holds its values, and each value points to its name. Walking members
    // therefore means following next and reading name.
    pool[value].name = name;
    append(pool[node], last, value);
    skip_whitespace(p);
    // A comma leads back to the test for a name, so {"a":1,} fails at the brace. An empty object
    // is accepted only before the loop.
    if (p.i < p.n && p.s[p.i] == ',') {
      p.i++;
      continue;
    }
    if (p.i < p.n && p.s[p.i] == '}') {
      p.i++;
      return node;
    }
    return fail(p, "',' or '}' expected") - 1;
  }
}

static int parse_array(Parser &p, int node) {
  p.i++; // [
  skip_whitespace(p);
  if (p.i < p.n && p.s[p.i] == ']') {
    p.i++;
    return node;
  }
  int last = -1;
  for (;;) {
    int value = parse_value(p);
    if (value < 0)
      return -1;
    append(pool[node], last, value);
    skip_whitespace(p);
    if (p.i < p.n && p.s[p.i] == ',') {
      p.i++;
      continue;
    }
    if (p.i < p.n && p.s[p.i] == ']') {
      p.i++;
      return node;
    }
    return fail(p, "',' or ']' expected") - 1;
  }
}

static int parse_value(Parser &p) {
  skip_whitespace(p);
  if (p.i == p.n)
    return fail(p, "a value expected") - 1;
  unsigned char c = p.s[p.i];
  if (c == '"')
    return parse_string(p);
  if (c == '-' || (c >= '0' && c <= '9'))
    return parse_number(p);
  if (c == 't')
    return parse_literal(p, "true", JSON_TRUE);
  if (c == 'f')
    return parse_literal(p, "false", JSON_FALSE);
  if (c == 'n')
    return parse_literal(p, "null", JSON_NULL);
  if (c != '{' && c != '[')
    return fail(p, "unexpected byte 0x%02x", c) - 1;
  // Each open container adds a level of recursion, so this bounds the use of the stack: 256 nested
  // arrays pass and the 257th fails. Strings, numbers and literals do not count.
  if (p.depth == MAX_DEPTH)
    return fail(p, "nested deeper than %d", MAX_DEPTH) - 1;
  int node = new_node(p, c == '{' ? JSON_OBJECT : JSON_ARRAY);
  if (node < 0)
    return -1;
  p.depth++;
  int result = c == '{' ? parse_object(p, node) : parse_array(p, node);
  p.depth--;
  // parse_object and parse_array have moved past the closing bracket, so the length covers both
  // brackets.
  if (result >= 0)
    pool[node].length = (uint32_t)(p.i - pool[node].start);
  return result;
}

// Returns 1 and fills *doc, or returns 0 and leaves *doc as it was. A null text counts as empty
// and fails with "a value expected".
int json_parse(const char *text, size_t length, JsonDoc *doc, char *why, size_t whysize) {
  if (why != nullptr && whysize > 0)
    why[0] = '\0';
  Parser p{(const unsigned char *)text, length, 0, 0, 0, 0, why, whysize};
  if (text == nullptr)
    p.n = 0;
  if (parse_value(p) < 0)
    return 0;
  skip_whitespace(p);
  if (p.i != p.n)
    return fail(p, "text after the value");
  *doc = JsonDoc{text, pool, p.count, p.whitespace};
  return 1;
}

int json_check(const char *text, size_t length, char *why, size_t whysize) {
  JsonDoc doc;
  return json_parse(text, length, &doc, why, whysize);
}

// Length of the one character at the start of s; 0 for empty input or a malformed sequence.
size_t json_utf8_length(const unsigned char *s, size_t n) {
  if (n == 0)
    return 0;
  return s[0] < 0x80 ? 1 : utf8_length(s, 0, n);
}

// The node must be a string, which is not tested here; json_string_is does test it.
long json_string(const JsonDoc &doc, int node, char *out, size_t outsize) {
  return decode(doc.text, doc.nodes[node], out, outsize);
}

int json_string_is(const JsonDoc &doc, int node, const char *text) {
  if (node < 0 || doc.nodes[node].type != JSON_STRING)
    return 0;
  char buf[4096];
  long n = json_string(doc, node, buf, sizeof buf);
  return n >= 0 && (size_t)n == strlen(text) && memcmp(buf, text, (size_t)n) == 0;
}

// Returns the node of the value, not of the name. parse_object refuses duplicate names, so the
// first match is the only one. An object of -1 gives -1, which lets lookups be nested.
int json_member(const JsonDoc &doc, int object, const char *name) {
  if (object < 0 || doc.nodes[object].type != JSON_OBJECT)
    return -1;
  for (int m = doc.nodes[object].first; m >= 0; m = doc.nodes[m].next)
    if (json_string_is(doc, doc.nodes[m].name, name))
      return m;
  return -1;
}

double json_number(const JsonDoc &doc, int node) {
  char buf[512];
  const JsonNode &n = doc.nodes[node];
  // The text has no terminator after the number and strtod needs one, hence the copy. At most 511
  // characters of the token are used.
  size_t len = n.length < sizeof buf - 1 ? n.length : sizeof buf - 1;
  memcpy(buf, doc.text + n.start, len);
  buf[len] = '\0';
  return strtod(buf, nullptr);
}

// The rules of the reply document.

struct GroupRule {
  const char *id, *label, *note;
};
// The same ids, labels and notes, in the same order, as the groups of src/table/table.cpp.
// check_groups compares the texts exactly and takes the required order from the index, so a change
// in one table needs the same change in the other.
static const GroupRule GROUPS[] = {
    {"cpu-p", "CPU performance cores", "SMC Tp* keys"},
    {"cpu-e", "CPU efficiency cores", "SMC Te* keys"},
    {"cpu-s", "CPU super cores", "SMC Ts* keys (likely the super-core cluster)"},
    {"gpu", "GPU", "SMC Tg* keys"},
    {"soc", "SoC die", "PMU tdie sensors (HID)"},
    {"ssd", "SSD", "NAND sensor (HID) and SMC TH0x"},
};
enum { NGROUP_RULES = sizeof GROUPS / sizeof GROUPS[0] };

// doc is a reference because reply_check creates this before parsing, and the checks must see the
// document once it is filled in.
struct Reply {
  const JsonDoc &doc;
  char *why;
  size_t whysize;
};

// Returns 0 so that a check can return it directly. It writes from the start of why, so a caller's
// later message replaces that of a helper such as number_as.
static int bad(Reply &r, const char *format, ...) __attribute__((format(printf, 2, 3)));
static int bad(Reply &r, const char *format, ...) {
  if (r.why != nullptr && r.whysize > 0) {
    va_list args;
    va_start(args, format);
    vsnprintf(r.why, r.whysize, format, args);
    va_end(args);
  }
  return 0;
}

static const JsonNode &at(const Reply &r, int node) { return r.doc.nodes[node]; }

// The members of an object, in order, must carry these names (optional ones marked with '?'
// before the name may be missing). Fills members[] with the node of each name, or -1.
static int members(Reply &r, int object, const char *what, const char *const *names, size_t n,
                   int *found) {
  if (at(r, object).type != JSON_OBJECT)
    return bad(r, "%s is not an object", what);
  // m moves on only when a name matches. With "?min" and "?max" expected and only max present, min
  // gets -1 and m stays for max. A member that matches no name in its turn is left over and caught
  // after the loop.
  int m = at(r, object).first;
  for (size_t k = 0; k < n; k++) {
    int optional = names[k][0] == '?';
    const char *name = names[k] + optional;
    found[k] = -1;
    if (m >= 0 && json_string_is(r.doc, at(r, m).name, name)) {
      found[k] = m;
      m = at(r, m).next;
    } else if (!optional) {
      return bad(r, "%s lacks \"%s\" in its place", what, name);
    }
  }
  if (m >= 0)
    return bad(r, "%s has an unexpected member", what);
  return 1;
}

static int is_text(const Reply &r, int node, const char *pattern) {
  // pattern: 'd' one or more digits, '.' a full stop, '2' exactly two digits, '-' optional sign.
  const JsonNode &n = at(r, node);
  const char *s = r.doc.text + n.start, *end = s + n.length;
  // Pattern and text are walked together. With "-d.2", 41.50 passes; 41.5 fails for want of a
  // second digit, and 41.505 fails because text remains at the end.
  for (const char *p = pattern; *p != 0; p++) {
    if (*p == '-') {
      if (s < end && *s == '-')
        s++;
    } else if (*p == 'd') {
      const char *start = s;
      while (s < end && *s >= '0' && *s <= '9')
        s++;
      if (s == start)
        return 0;
    } else if (*p == '2') {
      for (int k = 0; k < 2; k++, s++)
        if (s == end || *s < '0' || *s > '9')
          return 0;
    } else if (s == end || *s++ != *p) {
      return 0;
    }
  }
  return s == end;
}

static int number_as(Reply &r, int node, const char *pattern, const char *what, double *value) {
  // The type is tested first, so the pattern is applied only to number tokens. %.*s prints the
  // token by its length, as no terminator follows it.
  if (at(r, node).type != JSON_NUMBER || !is_text(r, node, pattern))
    return bad(r, "%s is not a number written as %s: %.*s", what, pattern, (int)at(r, node).length,
               r.doc.text + at(r, node).start);
  *value = json_number(r.doc, node);
  return 1;
}

static int group_index(const Reply &r, int node) {
  for (int g = 0; g < NGROUP_RULES; g++)
    if (json_string_is(r.doc, node, GROUPS[g].id))
      return g;
  return -1;
}

// What the sensors say about one group, indexed like GROUPS. It must start at zero, since the
// first reading is recognised by n being 0.
struct Tally {
  int n;
  double sum, max;
};

static int check_sensors(Reply &r, int array, Tally *tally) {
  if (at(r, array).type != JSON_ARRAY)
    return bad(r, "sensors is not an array");
  if (at(r, array).count > REPLY_MAX_SENSORS)
    return bad(r, "%u sensors, more than %d", at(r, array).count, REPLY_MAX_SENSORS);
  static const char *const names[] = {"name", "group", "source", "c"};
  int seenSmc = 0, index = 0;
  for (int s = at(r, array).first; s >= 0; s = at(r, s).next, index++) {
    int m[4] = {};
    char what[64];
    snprintf(what, sizeof what, "sensor %d", index);
    if (!members(r, s, what, names, 4, m))
      return 0;
    if (at(r, m[0]).type != JSON_STRING)
      return bad(r, "%s: name is not a string", what);
    int group = -1;
    if (at(r, m[1]).type != JSON_NULL && (group = group_index(r, m[1])) < 0)
      return bad(r, "%s: group is neither null nor a group id", what);
    int smc = json_string_is(r.doc, m[2], "smc");
    if (!smc && !json_string_is(r.doc, m[2], "hid"))
      return bad(r, "%s: source is neither \"hid\" nor \"smc\"", what);
    // seenSmc stays set once an SMC sensor has appeared, so every HID sensor has to come before
    // the first SMC one.
    if (seenSmc && !smc)
      return bad(r, "%s: a HID sensor after an SMC sensor", what);
    seenSmc |= smc;
    double c = 0;
    if (!number_as(r, m[3], "-d.2", what, &c))
      return 0;
    // The limits are included here although add excludes them: an accepted 149.996 becomes 150.00
    // when written with two decimals.
    if (!(c >= 1.0 && c <= 150.0))
      return bad(r, "%s: %.2f degrees is outside 1.00 to 150.00", what, c);
    if (group >= 0) {
      Tally &t = tally[group];
      t.sum += c;
      t.max = t.n == 0 || c > t.max ? c : t.max;
      t.n++;
    }
  }
  return 1;
}

static int check_groups(Reply &r, int array, const Tally *tally) {
  if (at(r, array).type != JSON_ARRAY)
    return bad(r, "groups is not an array");
  static const char *const names[] = {"id", "label", "note", "avg", "max", "n"};
  int next = 0; // groups come in stored order, each at most once
  for (int g = at(r, array).first; g >= 0; g = at(r, g).next) {
    int m[6] = {};
    if (!members(r, g, "a group", names, 6, m))
      return 0;
    int k = group_index(r, m[0]);
    if (k < 0)
      return bad(r, "a group has an unknown id");
    const GroupRule &rule = GROUPS[k];
    // next is one more than the last index seen, so this catches a repeat as well as a wrong
    // order: after cpu-e (1) next is 2, and another cpu-e fails.
    if (k < next)
      return bad(r, "group %s out of order or repeated", rule.id);
    next = k + 1;
    if (!json_string_is(r.doc, m[1], rule.label) || !json_string_is(r.doc, m[2], rule.note))
      return bad(r, "group %s: wrong label or note", rule.id);
    double avg = 0, max = 0, n = 0;
    if (!number_as(r, m[3], "-d.2", rule.id, &avg) || !number_as(r, m[4], "-d.2", rule.id, &max) ||
        !number_as(r, m[5], "d", rule.id, &n))
      return 0;
    const Tally &t = tally[k];
    if (n != t.n)
      return bad(r, "group %s: n is %.0f, %d sensors name it", rule.id, n, t.n);
    // Exact comparison works because both sides are read from two-decimal texts, and rounding does
    // not change which reading is largest.
    if (max != t.max)
      return bad(r, "group %s: max %.2f, its sensors' largest %.2f", rule.id, max, t.max);
    // Each printed reading and the printed average are within 0.005 of the true values.
    double mean = t.sum / t.n;
    // The two errors of 0.005 add up to 0.01, and 1e-9 allows for binary arithmetic. Readings of
    // 40.00 and 41.01 have the mean 40.505, so 40.50 and 40.51 both pass.
    if (fabs(avg - mean) > 0.01 + 1e-9)
      return bad(r, "group %s: avg %.2f, its sensors' mean %.4f", rule.id, avg, mean);
  }
  // The loop above sees only listed groups, so this one looks for groups that sensors name but the
  // reply omits. The first member can be taken as the id because members has already enforced the
  // order.
  for (int k = 0; k < NGROUP_RULES; k++) {
    int listed = 0;
    for (int g = at(r, array).first; g >= 0; g = at(r, g).next)
      listed |= group_index(r, at(r, g).first) == k;
    if (tally[k].n > 0 && !listed)
      return bad(r, "group %s is missing, %d sensors name it", GROUPS[k].id, tally[k].n);
  }
  return 1;
}

static int check_fans(Reply &r, int array) {
  if (at(r, array).type != JSON_ARRAY)
    return bad(r, "fans is not an array");
  if (at(r, array).count > 4)
    return bad(r, "%u fans, more than 4", at(r, array).count);
  static const char *const names[] = {"name", "rpm", "?min", "?max"};
  int last = 0;
  for (int f = at(r, array).first; f >= 0; f = at(r, f).next) {
    int m[4] = {};
    if (!members(r, f, "a fan", names, 4, m))
      return 0;
    char name[16];
    int number = 0;
    if (at(r, m[0]).type != JSON_STRING || json_string(r.doc, m[0], name, sizeof name) != 5 ||
        strncmp(name, "Fan ", 4) != 0 || name[4] < '1' || name[4] > '4')
      return bad(r, "a fan's name is not \"Fan 1\" to \"Fan 4\"");
    number = name[4] - '0';
    // Numbers must rise but may skip: Fan 1 followed by Fan 3 passes, a repeated Fan 1 does not.
    if (number <= last)
      return bad(r, "Fan %d after Fan %d", number, last);
    last = number;
    double rpm = 0, min = 0, max = 0;
    if (!number_as(r, m[1], "-d", "rpm", &rpm))
      return 0;
    // The pattern lets a sign through, so the range test is what refuses a negative number. An
    // absent min is -1 in m and is skipped.
    if (m[2] >= 0 && (!number_as(r, m[2], "-d", "min", &min) || !(min >= 0.0)))
      return bad(r, "Fan %d: min is not a whole number of 0 or more", number);
    // A maximum is written only when above 0, but one below 0.5 prints as 0.
    if (m[3] >= 0 && (!number_as(r, m[3], "-d", "max", &max) || !(max >= 0.0)))
      return bad(r, "Fan %d: max is not a whole number of 0 or more", number);
  }
  return 1;
}

static int check_power(Reply &r, int object) {
  static const char *const names[] = {"?system_w"};
  int m[1] = {};
  if (!members(r, object, "power", names, 1, m))
    return 0;
  double watts = 0;
  // An empty power object passes, since its one member is optional.
  if (m[0] >= 0 &&
      (!number_as(r, m[0], "-d.2", "system_w", &watts) || !(watts >= 0.0 && watts <= 1000.0)))
    return bad(r, "system_w is not a number from 0.00 to 1000.00");
  return 1;
}

int reply_check(const char *line, size_t length, char *why, size_t whysize) {
  JsonDoc doc = {};
  Reply r{doc, why, whysize};
  if (why != nullptr && whysize > 0)
    why[0] = '\0';
  if (length == 0 || line[length - 1] != '\n')
    return bad(r, "the line does not end in a line feed");
  // The final line feed is left out of the parse; otherwise it would count as whitespace and fail
  // the test below. On failure the parser's own message stays in why.
  if (!json_parse(line, length - 1, &doc, why, whysize))
    return 0;
  if (doc.whitespace)
    return bad(r, "whitespace between tokens");
  static const char *const names[] = {"ok", "groups", "fans", "power", "sensors"};
  int m[5] = {};
  if (!members(r, 0, "the reply", names, 5, m))
    return 0;
  if (doc.nodes[m[0]].type != JSON_TRUE)
    return bad(r, "ok is not true");
  Tally tally[NGROUP_RULES] = {};
  // check_sensors has to run first although sensors come last in the reply, because it fills the
  // tally that check_groups reads.
  return check_sensors(r, m[4], tally) && check_groups(r, m[1], tally) && check_fans(r, m[2]) &&
         check_power(r, m[3]);
}
