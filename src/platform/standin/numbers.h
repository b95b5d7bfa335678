// Numbers of the profile: plain unsigned fields, decimal values, and the =NUMBER encodings of
// the SMC types, both ways. Private to the stand-in.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "platform/standin/machine.h"
#include "platform/standin/text.h"
#include "profile/numbers.h"

namespace standin {

constexpr size_t MAX_NUMBER_CHARS = 64;

// Decimal digits only, or with allowHex also 0x followed by hex digits; at most max.
bool parse_unsigned(const uint8_t *text, size_t n, uint32_t max, bool allowHex, uint32_t *out);

enum NumberStatus {
  NUMBER_OK = 0,
  NUMBER_SYNTAX,     // not -?D+(.D+)?([eE][+-]?D+)? nor nan, inf, -inf
  NUMBER_TOO_LONG,   // more than MAX_NUMBER_CHARS characters
  NUMBER_RANGE,      // beyond the range of the target
  NUMBER_NOT_WHOLE,  // a fraction for an integer type
  NUMBER_NOT_STEP,   // not a multiple of a fixed-point type's step
  NUMBER_NOT_FINITE, // nan or an infinity for a type other than "flt "
  NUMBER_BAD_TYPE,   // the SMC type has no =NUMBER encoding
};

// A double: a decimal number, nan, inf or -inf. A finite number too large for a double is
// NUMBER_RANGE.
NumberStatus parse_double(const uint8_t *text, size_t n, double *out);

using profile::format_double;
using profile::number_type;
using profile::NumberType;

// Encodes the number text into the entry's data for this type (nbytes is the type's width).
NumberStatus encode_number(uint32_t type, const uint8_t *text, size_t n, SmcEntry &entry);

} // namespace standin
