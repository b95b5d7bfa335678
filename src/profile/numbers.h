// Numbers of the profile, written: the SMC types that =NUMBER encodes and the shortest text
// that reads back to the same bytes or the same double. Shared by the stand-in Mac and the
// recorder. Portable: no platform call.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "profile/text.h"

namespace profile {

constexpr uint32_t SMC_DATA_BYTES = 32;

// The types =NUMBER can encode, with the range a message names.
struct NumberType {
  uint32_t code;
  uint8_t width;  // bytes of the encoding
  uint32_t scale; // steps per unit of a fixed-point or integer type; 0 for "flt "
  double minRaw, maxRaw;
  const char *range;
};
const NumberType *number_type(uint32_t type);

// Writes the number encoded data holds for this type (one of number_type's), in a form that
// encodes to the same bytes.
void format_number(Out &o, uint32_t type, const uint8_t *data);
// The shortest form of v that reads back exactly (nan, inf and -inf included).
void format_double(Out &o, double v);

// The DATA field of an smc line for one read answer's 32 data bytes, decided by the bytes
// alone: =NUMBER when the type has an encoding, the bytes past it are zero and the number
// encodes back to the same bytes; otherwise hex, at least the key's size (up to 32 bytes) and
// every byte up to the last non-zero one; "-" for no bytes at all.
void format_data(Out &o, uint32_t type, uint32_t size, const uint8_t *data);

} // namespace profile
