// The CF objects of the stand-in: reference-counted records in a fixed pool, plus the
// constant strings, which live as long as the process. Private to the stand-in.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace standin {

constexpr uint32_t MAX_OBJECTS = 8192;
constexpr uint32_t MAX_CONSTANTS = 1024;
constexpr uint32_t MAX_CONSTANT_BYTES = 65536;
constexpr uint32_t MAX_DICTIONARIES = 256;
constexpr uint32_t DICTIONARY_PAIRS = 16;
constexpr uint32_t MAX_ARRAYS = 64;
constexpr uint32_t ARRAY_CAPACITY = 1024; // elements of one array (HID service clients)

enum ObjectKind : uint8_t {
  OBJ_FREE = 0,
  OBJ_STRING,
  OBJ_NUMBER,
  OBJ_DICTIONARY,
  OBJ_MATCHING, // an IOServiceMatching dictionary
  OBJ_ARRAY,
  OBJ_HID_CLIENT,
  OBJ_EVENT,
  OBJ_DATA,  // a "Product" property given as data
  OBJ_OTHER, // a "Product" property of some other type (a boolean, say)
};

// A matching criterion of a HID event system client.
enum MatchState : uint8_t { MATCH_ANY = 0, MATCH_VALUE, MATCH_NONE };
struct HidMatch {
  uint8_t state;
  int64_t value;
};

struct Object {
  uint8_t kind;
  uint8_t freedKind; // what a freed object was, for messages
  int32_t refs;      // 0: free; -1: a constant string, never freed
  union {
    struct {
      const char *text; // not zero-terminated
      uint32_t length;
      uint8_t unconvertible; // holds a character that no conversion to UTF-8 takes
    } string;
    int64_t number;
    uint32_t store;   // dictionary or array store
    uint8_t smcClass; // the matching dictionary names "AppleSMC"
    struct {
      HidMatch page, usage;
    } client;
    struct {
      double value;
      uint32_t service;
    } event;
  } u;
};

// A new object with one reference, or NULL when the pool (or the store it needs) is full.
Object *object_new(uint8_t kind);
Object *string_new(const char *text, uint32_t length, bool unconvertible);
Object *array_new(void);
void array_append(Object *array, uint16_t element);

// The live object (or constant string, for OBJ_STRING) behind ref; any other ref aborts with
// a message naming call.
Object *object_of(const void *ref, uint8_t kind, const char *call);
// The live object or constant behind ref, or NULL; never aborts.
Object *object_peek(const void *ref);

// The value stored under the string key with this text, or NULL. Not retained.
const void *dictionary_value(const Object *dictionary, const char *keyText);
// The element at index of an array made by array_new.
uint16_t array_element(const Object *array, uint32_t index);
uint32_t array_count(const Object *array);

bool string_equals(const Object *string, const char *text);

// The HID service clients are no CF objects of the caller's: the services arrays hold them.
// Returns the service's number for a pointer to one of them, or -1.
long service_client_number(const void *ref);
// The client of service number, as CFArrayGetValueAtIndex hands it out (borrowed).
const void *service_client_at(uint16_t number);

} // namespace standin
