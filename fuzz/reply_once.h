// reply_check once per distinct reply line. reply_check depends on nothing but the line, so a
// line that passed once passes again: the targets that sample the same machine over and over
// keep the lines that passed (whole, compared byte for byte, found by a hash of the line) and
// check only the new ones. The store is emptied when full. Built without the fuzzer's
// comparison tracing, like the checker (reply_once.cpp).
#pragma once

#include <stddef.h>

// reply_check(line, length, why, whysize), with the lines that passed kept.
int reply_check_once(const char *line, size_t length, char *why, size_t whysize);
