// Conversions of readings to counts: truncation toward zero, saturating at the ends of the
// range, 0 for NaN. Written out so that no out-of-range conversion (undefined) can happen.
#pragma once

#include <stdint.h>

constexpr uint32_t count_u32(double v) {
  if (!(v > 0.0)) // negative, zero or NaN
    return 0;
  if (v >= 4294967296.0)
    return UINT32_MAX;
  return (uint32_t)v;
}

constexpr int32_t count_i32(double v) {
  if (v != v)
    return 0;
  if (v >= 2147483648.0)
    return INT32_MAX;
  if (v <= -2147483649.0)
    return INT32_MIN;
  return (int32_t)v;
}
