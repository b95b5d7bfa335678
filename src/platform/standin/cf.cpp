// CoreFoundation as far as the plugin uses it: the object pool, constant strings, numbers,
// dictionaries, arrays, strings and CFRelease.
//
// Objects come from a fixed pool and are handed out round-robin, so a freed slot is reused as
// late as possible and a release of a stale reference is caught as long as its slot is free.
#include <stdint.h>
#include <string.h>

#include "platform/standin/apple.h"
#include "platform/standin/objects.h"
#include "platform/standin/runtime.h"
#include "platform/standin/standin.h"

namespace standin {

static Object pool[MAX_OBJECTS];
static uint32_t poolCursor;
static long liveObjects;

// Constant strings are never forgotten, not even by a reset: the caller may hold them anywhere.
static Object constants[MAX_CONSTANTS];
static uint32_t nConstants;
static char constantText[MAX_CONSTANT_BYTES];
static uint32_t nConstantText;

struct DictionaryStore {
  uint8_t used;
  uint32_t count;
  const void *keys[DICTIONARY_PAIRS];
  const void *values[DICTIONARY_PAIRS];
  const CFDictionaryKeyCallBacks *keyCallBacks; // borrowed; may be NULL
  const CFDictionaryValueCallBacks *valueCallBacks;
};
static DictionaryStore dictionaries[MAX_DICTIONARIES];

struct ArrayStore {
  uint8_t used;
  uint32_t count;
  uint16_t elements[ARRAY_CAPACITY];
};
static ArrayStore arrays[MAX_ARRAYS];

static const char *kind_name(uint8_t kind) {
  switch (kind) {
  case OBJ_STRING: return "string";
  case OBJ_NUMBER: return "number";
  case OBJ_DICTIONARY: return "dictionary";
  case OBJ_MATCHING: return "matching dictionary";
  case OBJ_ARRAY: return "array";
  case OBJ_HID_CLIENT: return "HID event system client";
  case OBJ_EVENT: return "HID event";
  case OBJ_DATA: return "data object";
  case OBJ_OTHER: return "boolean";
  default: return "free slot";
  }
}

// Pointer tests by address value: the pointer may come from anywhere.
static long slot_in(const void *ref, const Object *table, uint32_t n) {
  uintptr_t p = uintptr_t(ref), base = uintptr_t(table);
  if (p < base || p >= base + n * sizeof(Object))
    return -1;
  if ((p - base) % sizeof(Object) != 0)
    return -1;
  return long((p - base) / sizeof(Object));
}

void objects_reset(void) {
  memset(pool, 0, sizeof pool);
  poolCursor = 0;
  liveObjects = 0;
  for (DictionaryStore &d : dictionaries)
    d.used = 0;
  for (ArrayStore &a : arrays)
    a.used = 0;
}

Object *object_new(uint8_t kind) {
  for (uint32_t tried = 0; tried < MAX_OBJECTS; tried++) {
    Object *o = &pool[poolCursor];
    poolCursor = (poolCursor + 1) % MAX_OBJECTS;
    if (o->kind != OBJ_FREE)
      continue;
    memset(o, 0, sizeof *o);
    o->kind = kind;
    o->refs = 1;
    liveObjects++;
    return o;
  }
  return nullptr;
}

Object *string_new(const char *text, uint32_t length, bool unconvertible) {
  Object *o = object_new(OBJ_STRING);
  if (o == nullptr)
    return nullptr;
  o->u.string.text = text;
  o->u.string.length = length;
  o->u.string.unconvertible = unconvertible ? 1 : 0;
  return o;
}

Object *array_new(void) {
  for (uint32_t i = 0; i < MAX_ARRAYS; i++) {
    if (arrays[i].used)
      continue;
    Object *o = object_new(OBJ_ARRAY);
    if (o == nullptr)
      return nullptr;
    arrays[i].used = 1;
    arrays[i].count = 0;
    o->u.store = i;
    return o;
  }
  return nullptr;
}

void array_append(Object *array, uint16_t element) {
  ArrayStore &a = arrays[array->u.store];
  if (a.count < ARRAY_CAPACITY)
    a.elements[a.count++] = element;
}

uint32_t array_count(const Object *array) { return arrays[array->u.store].count; }

uint16_t array_element(const Object *array, uint32_t index) {
  return arrays[array->u.store].elements[index];
}

Object *object_peek(const void *ref) {
  long i = slot_in(ref, pool, MAX_OBJECTS);
  if (i >= 0)
    return pool[i].kind == OBJ_FREE ? nullptr : &pool[i];
  i = slot_in(ref, constants, nConstants);
  return i >= 0 ? &constants[i] : nullptr;
}

Object *object_of(const void *ref, uint8_t kind, const char *call) {
  if (ref == nullptr)
    die("%s of NULL", call);
  long i = slot_in(ref, pool, MAX_OBJECTS);
  Object *o = nullptr;
  if (i >= 0) {
    o = &pool[i];
    if (o->kind == OBJ_FREE)
      die("%s of %p, an object already freed (it was a %s)", call, ref, kind_name(o->freedKind));
  } else {
    i = slot_in(ref, constants, nConstants);
    if (i < 0) {
      long service = service_client_number(ref);
      if (service >= 0 && kind != OBJ_FREE)
        die("%s of %p, HID service client %ld, which is no %s", call, ref, service,
            kind_name(kind));
      die("%s of %p, which is no object of the stand-in", call, ref);
    }
    o = &constants[i];
  }
  if (kind != OBJ_FREE && o->kind != kind)
    die("%s of %p, which is a %s, not a %s", call, ref, kind_name(o->kind), kind_name(kind));
  return o;
}

bool string_equals(const Object *string, const char *text) {
  size_t n = strlen(text);
  return string->kind == OBJ_STRING && string->u.string.length == n &&
         memcmp(string->u.string.text, text, n) == 0;
}

const void *dictionary_value(const Object *dictionary, const char *keyText) {
  if (dictionary->kind != OBJ_DICTIONARY)
    return nullptr;
  const DictionaryStore &d = dictionaries[dictionary->u.store];
  for (uint32_t i = 0; i < d.count; i++) {
    const Object *key = object_peek(d.keys[i]);
    if (key != nullptr && string_equals(key, keyText))
      return d.values[i];
  }
  return nullptr;
}

static void release(const void *ref);

static void free_object(Object *o) {
  uint8_t kind = o->kind;
  o->freedKind = kind;
  o->kind = OBJ_FREE;
  o->refs = 0;
  liveObjects--;
  if (kind == OBJ_ARRAY)
    arrays[o->u.store].used = 0;
  if (kind == OBJ_DICTIONARY) {
    DictionaryStore &d = dictionaries[o->u.store];
    d.used = 0;
    for (uint32_t i = 0; i < d.count; i++) {
      if (d.keyCallBacks != nullptr && d.keyCallBacks->release != nullptr)
        d.keyCallBacks->release(nullptr, d.keys[i]);
      if (d.valueCallBacks != nullptr && d.valueCallBacks->release != nullptr)
        d.valueCallBacks->release(nullptr, d.values[i]);
    }
  }
}

static void release(const void *ref) {
  if (ref == nullptr)
    die("CFRelease of NULL");
  long service = service_client_number(ref);
  if (service >= 0)
    die("CFRelease of %p, HID service client %ld, which the caller does not own (the services "
        "array holds it)",
        ref, service);
  Object *o = object_of(ref, OBJ_FREE, "CFRelease");
  if (o->refs < 0)
    return; // a constant string
  if (--o->refs == 0)
    free_object(o);
}

// The services arrays own the service clients; a dictionary may hold them without counting.
static const void *retain(CFAllocatorRef, const void *ref) {
  if (service_client_number(ref) >= 0)
    return ref;
  Object *o = object_of(ref, OBJ_FREE, "CFRetain");
  if (o->refs > 0)
    o->refs++;
  return ref;
}

static void release_callback(CFAllocatorRef, const void *ref) {
  if (service_client_number(ref) < 0)
    release(ref);
}

} // namespace standin

using namespace standin;

long standin_live_objects(void) { return liveObjects; }

extern "C" {

const CFAllocatorRef kCFAllocatorDefault = nullptr;
const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks = {0,       retain,  release_callback,
                                                                nullptr, nullptr, nullptr};
const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks = {0, retain, release_callback,
                                                                    nullptr, nullptr};

CFStringRef standin_constant_string(const char *text) {
  ensure_started();
  if (text == nullptr)
    die("CFSTR of NULL");
  size_t n = strlen(text);
  for (uint32_t i = 0; i < nConstants; i++)
    if (string_equals(&constants[i], text))
      return reinterpret_cast<CFStringRef>(&constants[i]);
  if (nConstants == MAX_CONSTANTS || n >= MAX_CONSTANT_BYTES - nConstantText)
    die("too many constant strings (at most %u, %u bytes)", MAX_CONSTANTS, MAX_CONSTANT_BYTES);
  memcpy(constantText + nConstantText, text, n + 1); // with its zero byte
  Object &c = constants[nConstants++];
  c.kind = OBJ_STRING;
  c.refs = -1;
  c.u.string.text = constantText + nConstantText;
  c.u.string.length = uint32_t(n);
  nConstantText += uint32_t(n + 1);
  return reinterpret_cast<CFStringRef>(&c);
}

// Only the signed 32-bit types: kCFNumberSInt32Type (3) and kCFNumberIntType.
CFNumberRef CFNumberCreate(CFAllocatorRef, CFNumberType type, const void *valuePtr) {
  ensure_started();
  if (fault(STANDIN_FAULT_CF_CREATE) || valuePtr == nullptr)
    return nullptr;
  if (type != kCFNumberIntType && type != 3)
    return nullptr;
  int32_t value;
  memcpy(&value, valuePtr, sizeof value);
  Object *o = object_new(OBJ_NUMBER);
  if (o == nullptr)
    return nullptr;
  o->u.number = value;
  return reinterpret_cast<CFNumberRef>(o);
}

// With callbacks whose retain is set, keys and values are retained (kCFType ones); with NULL
// callbacks they are stored as plain pointers. At most DICTIONARY_PAIRS pairs.
CFDictionaryRef CFDictionaryCreate(CFAllocatorRef, const void **keys, const void **values,
                                   CFIndex numValues, const CFDictionaryKeyCallBacks *keyCallBacks,
                                   const CFDictionaryValueCallBacks *valueCallBacks) {
  ensure_started();
  if (fault(STANDIN_FAULT_CF_CREATE) || fault(STANDIN_FAULT_DICTIONARY_CREATE))
    return nullptr;
  if (numValues < 0 || numValues > CFIndex(DICTIONARY_PAIRS))
    return nullptr;
  if (numValues > 0 && (keys == nullptr || values == nullptr))
    return nullptr;
  uint32_t store = 0;
  while (store < MAX_DICTIONARIES && dictionaries[store].used)
    store++;
  if (store == MAX_DICTIONARIES)
    return nullptr;
  Object *o = object_new(OBJ_DICTIONARY);
  if (o == nullptr)
    return nullptr;
  DictionaryStore &d = dictionaries[store];
  d.used = 1;
  d.count = uint32_t(numValues);
  d.keyCallBacks = keyCallBacks;
  d.valueCallBacks = valueCallBacks;
  for (uint32_t i = 0; i < d.count; i++) {
    d.keys[i] = keys[i];
    d.values[i] = values[i];
    if (keyCallBacks != nullptr && keyCallBacks->retain != nullptr)
      d.keys[i] = keyCallBacks->retain(nullptr, keys[i]);
    if (valueCallBacks != nullptr && valueCallBacks->retain != nullptr)
      d.values[i] = valueCallBacks->retain(nullptr, values[i]);
  }
  o->u.store = store;
  return reinterpret_cast<CFDictionaryRef>(o);
}

CFIndex CFArrayGetCount(CFArrayRef array) {
  ensure_started();
  return CFIndex(array_count(object_of(array, OBJ_ARRAY, "CFArrayGetCount")));
}

const void *CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index) {
  ensure_started();
  const Object *o = object_of(array, OBJ_ARRAY, "CFArrayGetValueAtIndex");
  uint32_t count = array_count(o);
  if (index < 0 || index >= CFIndex(count))
    die("CFArrayGetValueAtIndex of index %ld, outside the array of %u", index, count);
  return service_client_at(array_element(o, uint32_t(index)));
}

// As macOS 14's CoreFoundation: success only when the text and its zero byte fit, that is its
// length in bytes is below bufferSize. When it does not fit, the first byte is set to 0 for
// every string; CoreFoundation converts a string with a character beyond ASCII in pieces, so
// such a string has first left the longest run of whole characters that fits in
// bufferSize - 1 bytes at the start of the buffer (the real call can write one byte past a
// buffer of one byte; the stand-in does not copy that). A string that does not convert fails
// whatever the size, with its first byte 0. Only UTF-8 is emulated: another encoding fails,
// buffer untouched.
static bool is_ascii(const uint8_t *text, size_t n) {
  for (size_t i = 0; i < n; i++)
    if (text[i] >= 0x80)
      return false;
  return true;
}

static bool is_continuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

Boolean CFStringGetCString(CFStringRef string, char *buffer, CFIndex bufferSize,
                           CFStringEncoding encoding) {
  ensure_started();
  const Object *o = object_of(string, OBJ_STRING, "CFStringGetCString");
  if (buffer == nullptr || bufferSize <= 0)
    return false;
  if (fault(STANDIN_FAULT_CONVERSION)) {
    memset(buffer, 0xFF, size_t(bufferSize)); // worse than the real call: no zero byte at all
    return false;
  }
  if (encoding != kCFStringEncodingUTF8)
    return false;
  const auto *text = reinterpret_cast<const uint8_t *>(o->u.string.text);
  size_t n = o->u.string.length;
  if (!o->u.string.unconvertible && n < size_t(bufferSize)) {
    memcpy(buffer, text, n);
    buffer[n] = '\0';
    return true;
  }
  if (!o->u.string.unconvertible && !is_ascii(text, n)) {
    size_t run = size_t(bufferSize) - 1; // below n: the text does not fit
    while (run > 0 && is_continuation(text[run]))
      run--;
    memcpy(buffer, text, run);
  }
  buffer[0] = '\0';
  return false;
}

// Each kind of object is a type of its own; a constant string is a string.
constexpr CFTypeID TYPE_ID_BASE = 0x100;

CFTypeID CFGetTypeID(CFTypeRef object) {
  ensure_started();
  return TYPE_ID_BASE + object_of(object, OBJ_FREE, "CFGetTypeID")->kind;
}

CFTypeID CFStringGetTypeID(void) { return TYPE_ID_BASE + OBJ_STRING; }
CFTypeID CFNumberGetTypeID(void) { return TYPE_ID_BASE + OBJ_NUMBER; }
CFTypeID CFDataGetTypeID(void) { return TYPE_ID_BASE + OBJ_DATA; }

void CFRelease(CFTypeRef object) {
  ensure_started();
  release(object);
}

} // extern "C"
