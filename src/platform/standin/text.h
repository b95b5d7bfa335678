// Byte-level text helpers of the profile parser and writer. The output buffer, the quoting and
// the UTF-8 check are the profile writer's own (profile/text.h). Private to the stand-in.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "profile/text.h"

namespace standin {

using profile::Out;
using profile::out_bytes;
using profile::out_code;
using profile::out_finish;
using profile::out_format;
using profile::out_quoted;
using profile::out_text;
using profile::utf8_sequence;

inline bool is_blank(uint8_t c) { return c == ' ' || c == '\t'; }
inline int hex_value(uint8_t c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

} // namespace standin
