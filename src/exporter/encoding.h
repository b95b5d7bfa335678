// The response's content coding: gzip where the client's Accept-Encoding takes it.
#pragma once

#include <string>

// 1 when ACCEPT (an Accept-Encoding header, or null when there is none) takes gzip with a
// quality above 0, by name or by "*"; 0 for identity, gzip;q=0 and anything else.
int accepts_gzip(const char *accept);

// TEXT as a gzip stream; 0 when zlib fails.
int gzip(const std::string &text, std::string &out);
