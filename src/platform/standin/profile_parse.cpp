// The profile parser: profile text in, machine tables out, or one "FILE:LINE: what is wrong"
// message. It never reads beyond the text it is given, needs no zero byte, and can be run
// again and again (each load starts from a reset).
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "platform/standin/machine.h"
#include "platform/standin/numbers.h"
#include "platform/standin/standin.h"
#include "platform/standin/text.h"
#include "profile/machine.h"

using profile::MACHINE_WORDS;

namespace standin {

constexpr size_t MAX_FIELDS = 16;
constexpr size_t SHOWN_BYTES = 40; // of a field quoted in a message

struct Field {
  const uint8_t *text; // unquoted content
  size_t length;
  bool quoted;
};

struct Parse {
  const char *file;
  size_t line;
  char *err;
  size_t errsize;
  Field fields[MAX_FIELDS];
  size_t nfields;
};

// The unquoted fields of the current line (never longer than the line itself).
static uint8_t scratch[MAX_LINE_BYTES];

static int fail(Parse &p, const char *format, ...) __attribute__((format(printf, 2, 3)));
static int fail(Parse &p, const char *format, ...) {
  char message[1024];
  va_list args;
  va_start(args, format);
  // clang-tidy 14 loses track of va_start when it checks several files in one run.
  // NOLINTNEXTLINE(clang-analyzer-valist.Uninitialized)
  vsnprintf(message, sizeof message, format, args);
  va_end(args);
  if (p.err != nullptr && p.errsize > 0) {
    if (p.line > 0)
      snprintf(p.err, p.errsize, "%s:%zu: %s", p.file, p.line, message);
    else
      snprintf(p.err, p.errsize, "%s: %s", p.file, message);
  }
  return 0;
}

// A field or part of one as a message shows it: quoted, escaped, shortened.
struct Shown {
  char text[SHOWN_BYTES * 4 + 8];
};
static Shown show(const uint8_t *bytes, size_t n) {
  Shown s;
  Out o{s.text, sizeof s.text, 0};
  out_quoted(o, bytes, n, SHOWN_BYTES);
  out_finish(o);
  return s;
}
static Shown show(const Field &f) { return show(f.text, f.length); }

static bool is(const Field &f, const char *word) {
  return f.length == strlen(word) && memcmp(f.text, word, f.length) == 0;
}

static const char *plural(size_t n) { return n == 1 ? "" : "s"; }

// Control bytes other than the tab, and bytes outside well-formed UTF-8, are errors anywhere.
static int check_bytes(Parse &p, const uint8_t *s, size_t n) {
  for (size_t i = 0; i < n;) {
    uint8_t c = s[i];
    if (c == '\t' || (c >= 0x20 && c < 0x7F)) {
      i++;
      continue;
    }
    if (c < 0x20 || c == 0x7F)
      return fail(p, "control byte 0x%02x (inside quotes it can be written \\x%02x)", unsigned(c),
                  unsigned(c));
    size_t seq = utf8_sequence(s + i, n - i);
    if (seq == 0)
      return fail(p, "invalid UTF-8 (byte 0x%02x)", unsigned(c));
    i += seq;
  }
  return 1;
}

static int quoted_field(Parse &p, const uint8_t *s, size_t n, size_t &i, size_t &used) {
  i++; // the opening quote
  for (;;) {
    if (i == n)
      return fail(p, "unterminated quoted field");
    uint8_t c = s[i];
    if (c == '"')
      break;
    if (c != '\\') {
      scratch[used++] = c;
      i++;
      continue;
    }
    if (i + 1 == n)
      return fail(p, "unterminated quoted field");
    uint8_t e = s[i + 1];
    if (e == '"' || e == '\\') {
      scratch[used++] = e;
      i += 2;
    } else if (e == 'x') {
      int hi = i + 2 < n ? hex_value(s[i + 2]) : -1;
      int lo = i + 3 < n ? hex_value(s[i + 3]) : -1;
      if (hi < 0 || lo < 0)
        return fail(p, "\\x must be followed by two hex digits");
      scratch[used++] = uint8_t(hi * 16 + lo);
      i += 4;
    } else if (e > 0x20 && e < 0x7F) {
      return fail(p, "unknown escape \\%c (a quoted field knows \\\", \\\\ and \\xHH)", char(e));
    } else {
      return fail(p, "unknown escape: backslash before byte 0x%02x", unsigned(e));
    }
  }
  i++; // the closing quote
  if (i < n && !is_blank(s[i]))
    return fail(p, "text after a closing quote");
  return 1;
}

// Splits a line into fields; blanks separate them, a field may be quoted.
static int split(Parse &p, const uint8_t *s, size_t n) {
  p.nfields = 0;
  size_t used = 0;
  for (size_t i = 0;;) {
    while (i < n && is_blank(s[i]))
      i++;
    if (i == n)
      return 1;
    if (p.nfields == MAX_FIELDS)
      return fail(p, "too many fields (at most %zu)", MAX_FIELDS);
    Field &f = p.fields[p.nfields++];
    f.quoted = s[i] == '"';
    if (f.quoted) {
      size_t start = used;
      if (!quoted_field(p, s, n, i, used))
        return 0;
      f.text = scratch + start;
      f.length = used - start;
      continue;
    }
    f.text = s + i;
    while (i < n && !is_blank(s[i])) {
      if (s[i] == '"')
        return fail(p, "quote inside an unquoted field");
      if (s[i] == '\\')
        return fail(p, "backslash outside quotes (escapes work only in quotes)");
      i++;
    }
    f.length = size_t(s + i - f.text);
  }
}

// "name=value" options after the fixed fields. Each name at most once. A value is a number
// up to max, or, where words is set, one of those words (the value is its index).
struct Option {
  const char *name;
  uint32_t max;
  const char *range; // max as a message shows it, or the words
  uint32_t *value;
  bool seen;
  const char *const *words = nullptr; // max + 1 of them
};

static bool parse_word(const Option &o, const uint8_t *v, size_t vn) {
  for (uint32_t w = 0; w <= o.max; w++)
    if (vn == strlen(o.words[w]) && memcmp(v, o.words[w], vn) == 0) {
      *o.value = w;
      return true;
    }
  return false;
}

static int options(Parse &p, size_t first, Option *opts, size_t nopts, const char *directive,
                   const char *expected) {
  for (size_t i = first; i < p.nfields; i++) {
    const Field &f = p.fields[i];
    const uint8_t *eq = static_cast<const uint8_t *>(memchr(f.text, '=', f.length));
    Option *o = nullptr;
    for (size_t k = 0; k < nopts && eq != nullptr; k++)
      if (size_t(eq - f.text) == strlen(opts[k].name) &&
          memcmp(f.text, opts[k].name, strlen(opts[k].name)) == 0)
        o = &opts[k];
    if (o == nullptr)
      return fail(p, "unknown option %s (%s takes %s)", show(f).text, directive, expected);
    if (o->seen)
      return fail(p, "option %s given twice", o->name);
    o->seen = true;
    const uint8_t *v = eq + 1;
    size_t vn = f.length - size_t(v - f.text);
    if (o->words != nullptr && !parse_word(*o, v, vn))
      return fail(p, "%s value %s is not one of %s", o->name, show(v, vn).text, o->range);
    if (o->words == nullptr && !parse_unsigned(v, vn, o->max, true, o->value))
      return fail(p, "%s value %s is not a number from 0 to %s", o->name, show(v, vn).text,
                  o->range);
  }
  return 1;
}

static int number_error(Parse &p, NumberStatus status, const uint8_t *s, size_t n, uint32_t type) {
  Shown entry = show(s, n);
  uint8_t typeBytes[4];
  unpack_code(type, typeBytes);
  Shown t = show(typeBytes, 4);
  const NumberType *nt = number_type(type);
  switch (status) {
  case NUMBER_BAD_TYPE:
    return fail(p,
                "DATA entry %s: =NUMBER cannot encode type %s (only \"flt \", \"sp78\", "
                "\"fpe2\", \"ui8 \", \"ui16\" and \"ui32\")",
                entry.text, t.text);
  case NUMBER_TOO_LONG:
    return fail(p, "DATA entry %s: number longer than %zu characters", entry.text,
                MAX_NUMBER_CHARS);
  case NUMBER_RANGE:
    return fail(p, "DATA entry %s is out of range for %s (%s)", entry.text, t.text, nt->range);
  case NUMBER_NOT_WHOLE:
    return fail(p, "DATA entry %s is not a whole number, as %s needs", entry.text, t.text);
  case NUMBER_NOT_STEP:
    return fail(p, "DATA entry %s is not a multiple of 1/%u, as %s needs", entry.text, nt->scale,
                t.text);
  case NUMBER_NOT_FINITE:
    return fail(p, "DATA entry %s: %s has no nan or infinity", entry.text, t.text);
  default:
    return fail(p, "DATA entry %s: =NUMBER needs a decimal number, nan, inf or -inf", entry.text);
  }
}

static int data_entry(Parse &p, const uint8_t *s, size_t n, uint32_t type, SmcEntry &e) {
  memset(&e, 0, sizeof e);
  if (n == 1 && s[0] == '-')
    return 1;
  if (n == 4 && memcmp(s, "fail", 4) == 0) {
    e.kind = ENTRY_FAIL;
    return 1;
  }
  if (n == 9 && memcmp(s, "read-fail", 9) == 0) {
    e.kind = ENTRY_READ_FAIL;
    return 1;
  }
  if (s[0] == '=') {
    NumberStatus status = encode_number(type, s + 1, n - 1, e);
    return status == NUMBER_OK ? 1 : number_error(p, status, s, n, type);
  }
  for (size_t i = 0; i < n; i++)
    if (hex_value(s[i]) < 0)
      return fail(p, "DATA entry %s is none of: hex digits, -, fail, read-fail, =NUMBER",
                  show(s, n).text);
  if (n % 2 != 0)
    return fail(p, "DATA entry %s has an odd number of hex digits", show(s, n).text);
  if (n / 2 > SMC_DATA_BYTES)
    return fail(p, "DATA entry %s has %zu bytes, at most %u", show(s, n).text, n / 2,
                SMC_DATA_BYTES);
  for (size_t i = 0; i < n / 2; i++)
    e.data[i] = uint8_t(hex_value(s[2 * i]) * 16 + hex_value(s[2 * i + 1]));
  e.nbytes = uint8_t(n / 2);
  return 1;
}

// Calls entry(start, length) for each comma-separated part of a field.
template <typename F> static int each_entry(Parse &p, const Field &f, const char *what, F entry) {
  size_t start = 0;
  for (size_t i = 0; i <= f.length; i++) {
    if (i < f.length && f.text[i] != ',')
      continue;
    if (i == start)
      return fail(p, "%s has an empty entry", what);
    if (!entry(f.text + start, i - start))
      return 0;
    start = i + 1;
  }
  return 1;
}

static int smc_line(Parse &p) {
  if (p.nfields < 5)
    return fail(p, "smc needs KEY TYPE SIZE DATA, found %zu field%s", p.nfields - 1,
                plural(p.nfields - 1));
  if (nMachineKeys == MAX_SMC_KEYS)
    return fail(p, "too many smc keys (at most %u)", MAX_SMC_KEYS);
  const Field &key = p.fields[1], &type = p.fields[2], &size = p.fields[3];
  if (key.length != 4)
    return fail(p, "KEY %s is %zu byte%s, not 4", show(key).text, key.length, plural(key.length));
  if (type.length != 4)
    return fail(p, "TYPE %s is %zu byte%s, not 4", show(type).text, type.length,
                plural(type.length));
  uint32_t sizeValue;
  if (!parse_unsigned(size.text, size.length, 255, false, &sizeValue))
    return fail(p, "SIZE %s is not a decimal number from 0 to 255", show(size).text);
  SmcKey &k = machineKeys[nMachineKeys];
  memset(&k, 0, sizeof k);
  k.key = pack_code(key.text);
  k.type = pack_code(type.text);
  k.size = uint8_t(sizeValue);
  k.firstEntry = nMachineEntries;
  int ok = each_entry(p, p.fields[4], "DATA", [&](const uint8_t *s, size_t n) {
    if (nMachineEntries == MAX_SMC_ENTRIES)
      return fail(p, "too many DATA entries (at most %u in a profile)", MAX_SMC_ENTRIES);
    return data_entry(p, s, n, k.type, machineEntries[nMachineEntries++]);
  });
  if (!ok)
    return 0;
  k.nEntries = nMachineEntries - k.firstEntry;
  uint32_t infoResult = 0, readResult = 0;
  Option opts[] = {{"info-result", 255, "255", &infoResult, false},
                   {"read-result", 255, "255", &readResult, false}};
  if (!options(p, 5, opts, 2, "smc", "info-result=N and read-result=N"))
    return 0;
  k.infoResult = uint8_t(infoResult);
  k.readResult = uint8_t(readResult);
  nMachineKeys++;
  return 1;
}

static int index_fail_line(Parse &p) {
  if (p.nfields != 2)
    return fail(p, "smc-index-fail takes one index, found %zu field%s", p.nfields - 1,
                plural(p.nfields - 1));
  uint32_t index;
  if (!parse_unsigned(p.fields[1].text, p.fields[1].length, 0xFFFFFFFFu, false, &index))
    return fail(p, "index %s is not a decimal number from 0 to 4294967295", show(p.fields[1]).text);
  for (uint32_t i = 0; i < nMachineIndexFails; i++)
    if (machineIndexFails[i] == index)
      return fail(p, "smc-index-fail %u is listed twice", index);
  if (nMachineIndexFails == MAX_INDEX_FAILS)
    return fail(p, "too many smc-index-fail lines (at most %u)", MAX_INDEX_FAILS);
  machineIndexFails[nMachineIndexFails++] = index;
  return 1;
}

static int hid_value(Parse &p, const uint8_t *s, size_t n, HidValue &v) {
  v.value = 0;
  v.none = n == 1 && s[0] == '-';
  if (v.none)
    return 1;
  switch (parse_double(s, n, &v.value)) {
  case NUMBER_OK: return 1;
  case NUMBER_RANGE: return fail(p, "VALUE entry %s is out of range", show(s, n).text);
  case NUMBER_TOO_LONG:
    return fail(p, "VALUE entry %s is longer than %zu characters", show(s, n).text,
                MAX_NUMBER_CHARS);
  default:
    return fail(p, "VALUE entry %s is none of: a decimal number, nan, inf, -inf, -",
                show(s, n).text);
  }
}

constexpr char PRODUCT_WORDS_SHOWN[] = "none, string, unconvertible, number, data and other";

// A product name as a Mac's CoreFoundation string holds it: text that is valid UTF-8 (no
// CFString is made of other bytes) without a zero byte (it is read as a C string, which ends
// there: a name holding one would be converted whole by some callers and cut by others).
static int hid_name(Parse &p, const Field &name, HidService &s) {
  if (memchr(name.text, 0, name.length) != nullptr)
    return fail(p, "hid name %s holds a zero byte", show(name).text);
  for (size_t i = 0; i < name.length;) {
    size_t seq = utf8_sequence(name.text + i, name.length - i);
    if (seq == 0)
      return fail(p, "hid name %s is not valid UTF-8 (byte 0x%02x)", show(name).text,
                  unsigned(name.text[i]));
    i += seq;
  }
  if (name.length > MAX_NAME_BYTES - nMachineNameBytes)
    return fail(p, "the hid names are too long (at most %u bytes in a profile)", MAX_NAME_BYTES);
  memcpy(machineNames + nMachineNameBytes, name.text, name.length);
  s.nameOffset = nMachineNameBytes;
  s.nameLength = uint32_t(name.length);
  nMachineNameBytes += uint32_t(name.length);
  return 1;
}

static int hid_line(Parse &p) {
  if (p.nfields < 3)
    return fail(p, "hid needs VALUE NAME, found %zu field%s", p.nfields - 1, plural(p.nfields - 1));
  if (nMachineServices == MAX_HID_SERVICES)
    return fail(p, "too many hid services (at most %u)", MAX_HID_SERVICES);
  HidService &s = machineServices[nMachineServices];
  memset(&s, 0, sizeof s);
  s.firstValue = nMachineValues;
  int ok = each_entry(p, p.fields[1], "VALUE", [&](const uint8_t *text, size_t n) {
    if (nMachineValues == MAX_HID_VALUES)
      return fail(p, "too many VALUE entries (at most %u in a profile)", MAX_HID_VALUES);
    return hid_value(p, text, n, machineValues[nMachineValues++]);
  });
  if (!ok)
    return 0;
  s.nValues = nMachineValues - s.firstValue;
  const Field &name = p.fields[2];
  bool named = name.quoted || !is(name, "-"); // a quoted "-" is a name
  if (named && !hid_name(p, name, s))
    return 0;
  s.page = HID_DEFAULT_PAGE;
  s.usage = HID_DEFAULT_USAGE;
  uint32_t product = PRODUCT_STRING;
  Option opts[] = {{"page", 0xFFFF, "0xffff", &s.page, false},
                   {"usage", 0xFFFF, "0xffff", &s.usage, false},
                   {"product", PRODUCT_OTHER, PRODUCT_WORDS_SHOWN, &product, false, PRODUCT_WORDS}};
  if (!options(p, 3, opts, 3, "hid", "page=N, usage=N and product=KIND"))
    return 0;
  if (opts[2].seen && product != PRODUCT_STRING && named)
    return fail(p, "a hid line with product=%s has no name: NAME must be -",
                PRODUCT_WORDS[product]);
  if (opts[2].seen && product == PRODUCT_STRING && !named)
    return fail(p, "a hid line with product=string needs a NAME");
  if (named)
    s.product = PRODUCT_STRING;
  else
    s.product = opts[2].seen ? uint8_t(product) : uint8_t(PRODUCT_NONE);
  nMachineServices++;
  return 1;
}

// "machine WHAT TEXT": what sysctlbyname answers for one of the machine's names. Any bytes but
// the zero byte (the answer is a C string), as a Mac's own may hold; each name at most once.
static int machine_line(Parse &p) {
  if (p.nfields != 3)
    return fail(p, "machine needs WHAT TEXT, found %zu field%s", p.nfields - 1,
                plural(p.nfields - 1));
  const Field &what = p.fields[1], &text = p.fields[2];
  uint32_t name = 0;
  while (name < MACHINE_NAMES && !is(what, MACHINE_WORDS[name]))
    name++;
  if (name == MACHINE_NAMES)
    return fail(p, "unknown machine name %s (expected model, chip or os-version)", show(what).text);
  MachineText &m = machineTexts[name];
  if (m.given)
    return fail(p, "machine %s given twice", MACHINE_WORDS[name]);
  if (memchr(text.text, 0, text.length) != nullptr)
    return fail(p, "machine %s %s holds a zero byte", MACHINE_WORDS[name], show(text).text);
  if (text.length > MAX_MACHINE_TEXT)
    return fail(p, "machine %s is %zu bytes, at most %zu", MACHINE_WORDS[name], text.length,
                MAX_MACHINE_TEXT);
  memcpy(m.text, text.text, text.length);
  m.text[text.length] = '\0';
  m.given = 1;
  return 1;
}

static int profile_line(Parse &p, const uint8_t *s, size_t n) {
  if (n > MAX_LINE_BYTES)
    return fail(p, "line longer than %zu bytes", MAX_LINE_BYTES);
  if (!check_bytes(p, s, n))
    return 0;
  size_t i = 0;
  while (i < n && is_blank(s[i]))
    i++;
  if (i == n || s[i] == '#')
    return 1;
  if (!split(p, s, n))
    return 0;
  const Field &directive = p.fields[0];
  if (is(directive, "smc"))
    return smc_line(p);
  if (is(directive, "smc-index-fail"))
    return index_fail_line(p);
  if (is(directive, "hid"))
    return hid_line(p);
  if (is(directive, "machine"))
    return machine_line(p);
  return fail(p, "unknown directive %s (expected smc, smc-index-fail, hid or machine)",
              show(directive).text);
}

static int parse_profile(Parse &p, const uint8_t *text, size_t length) {
  size_t pos = 0;
  if (length >= 3 && memcmp(text, "\xEF\xBB\xBF", 3) == 0)
    pos = 3; // a byte order mark
  while (pos < length) {
    p.line++;
    const uint8_t *start = text + pos;
    const uint8_t *newline = static_cast<const uint8_t *>(memchr(start, '\n', length - pos));
    size_t n = newline != nullptr ? size_t(newline - start) : length - pos;
    pos += n + (newline != nullptr ? 1 : 0);
    if (n > 0 && start[n - 1] == '\r')
      n--; // CRLF line ends
    if (!profile_line(p, start, n))
      return 0;
  }
  return 1;
}

} // namespace standin

using namespace standin;

int standin_load_text(const char *text, size_t length, const char *file, char *err,
                      size_t errsize) {
  standin_reset();
  if (err != nullptr && errsize > 0)
    err[0] = '\0';
  Parse p{};
  p.file = file != nullptr ? file : "profile";
  p.err = err;
  p.errsize = errsize;
  if (text == nullptr)
    length = 0;
  if (!parse_profile(p, reinterpret_cast<const uint8_t *>(text), length)) {
    machine_clear();
    return 0;
  }
  machine_index_keys();
  snprintf(machineFile, sizeof machineFile, "%s", p.file);
  return 1;
}

int standin_load(const char *text, const char *file, char *err, size_t errsize) {
  return standin_load_text(text, text != nullptr ? strlen(text) : 0, file, err, errsize);
}

static char fileText[MAX_PROFILE_BYTES + 1];

int standin_load_file(const char *path, char *err, size_t errsize) {
  standin_reset();
  Parse p{};
  p.file = path != nullptr ? path : "(null)";
  p.err = err;
  p.errsize = errsize;
  int fd = path != nullptr ? open(path, O_RDONLY | O_CLOEXEC) : -1;
  if (fd < 0)
    return fail(p, "cannot read: %s", strerror(path != nullptr ? errno : EFAULT));
  size_t length = 0;
  for (;;) {
    ssize_t got = read(fd, fileText + length, sizeof fileText - length);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0) {
      int error = errno;
      close(fd);
      return fail(p, "cannot read: %s", strerror(error));
    }
    if (got == 0)
      break;
    length += size_t(got);
    if (length > MAX_PROFILE_BYTES) {
      close(fd);
      return fail(p, "larger than %zu bytes, the limit of a profile", MAX_PROFILE_BYTES);
    }
  }
  close(fd);
  return standin_load_text(fileText, length, p.file, err, errsize);
}
