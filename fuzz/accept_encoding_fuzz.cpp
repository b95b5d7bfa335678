// Accept-Encoding over any header value (up to its first zero byte, as libmicrohttpd hands
// it over): a yes or a no, and the same answer with the header's letters in capitals, since
// codings and parameters are case-insensitive.
#include <ctype.h>
#include <stddef.h>
#include <stdint.h>

#include "exporter/encoding.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string header(reinterpret_cast<const char *>(data), size);
  header.resize(strlen(header.c_str()));
  int gzip = accepts_gzip(header.c_str());
  if (gzip != 0 && gzip != 1)
    finding("answered %d", gzip);
  std::string upper = header;
  for (char &c : upper)
    c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  if (accepts_gzip(upper.c_str()) != gzip)
    finding("\"%s\" and \"%s\" answered apart", header.c_str(), upper.c_str());
  return 0;
}
