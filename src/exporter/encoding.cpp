#include "encoding.h"

#include <cctype>
#include <cstdlib>
#include <zlib.h>

namespace {

std::string trimmed_lower(const std::string &text) {
  size_t begin = text.find_first_not_of(" \t");
  size_t end = text.find_last_not_of(" \t");
  std::string out = begin == std::string::npos ? "" : text.substr(begin, end - begin + 1);
  for (char &c : out) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// The q of one coding's parameters ("q=0.5"); 1 without one, 0 for one not understood.
double quality(const std::string &parameters) {
  std::string p = trimmed_lower(parameters);
  if (p.empty()) {
    return 1;
  }
  if (p.compare(0, 2, "q=") != 0 || p.size() > 7) {
    return 0;
  }
  char *end = nullptr;
  double q = std::strtod(p.c_str() + 2, &end);
  return *end == '\0' && q >= 0 && q <= 1 ? q : 0;
}

} // namespace

int accepts_gzip(const char *accept) {
  if (accept == nullptr) {
    return 0;
  }
  std::string header(accept);
  double gzip_q = -1;
  double any_q = -1;
  size_t begin = 0;
  while (begin <= header.size()) {
    size_t comma = header.find(',', begin);
    std::string item =
        header.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
    size_t semicolon = item.find(';');
    std::string coding = trimmed_lower(item.substr(0, semicolon));
    double q = semicolon == std::string::npos ? 1 : quality(item.substr(semicolon + 1));
    if (coding == "gzip" || coding == "x-gzip") {
      gzip_q = q;
    } else if (coding == "*") {
      any_q = q;
    }
    if (comma == std::string::npos) {
      break;
    }
    begin = comma + 1;
  }
  return gzip_q >= 0 ? gzip_q > 0 : any_q > 0;
}

namespace {

// One deflate stream a thread, reset for each text. Its state is some 270 KB: made and ended
// for every scrape, glibc gave the freed memory back to the system (trimming the worker's
// arena) and the next scrape faulted it in again.
struct Deflater {
  z_stream stream{};
  bool ready = false;
  Deflater() = default;
  Deflater(const Deflater &) = delete;
  Deflater &operator=(const Deflater &) = delete;
  ~Deflater() {
    if (ready) {
      deflateEnd(&stream);
    }
  }
};

thread_local Deflater deflater;

} // namespace

int gzip(const std::string &text, std::string &out) {
  z_stream &stream = deflater.stream;
  if (deflater.ready) {
    if (deflateReset(&stream) != Z_OK) {
      return 0;
    }
  } else {
    // 15 + 16: a gzip header and trailer around the deflate stream. The fastest level: an
    // exposition is repetitive text, and level 1 takes most of the saving at a fraction of
    // the CPU of the default.
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
      return 0;
    }
    deflater.ready = true;
  }
  out.resize(deflateBound(&stream, text.size()));
  stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef *>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  return result == Z_STREAM_END;
}
