// The exporter's handshake reader over any line, against nlohmann-json's own document: a line
// is a handshake when it is one JSON object whose velmorin_plugin is the integer 1 and whose
// kind is "temperatures", and the version taken is its version when that is a string.
#include <stddef.h>
#include <stdint.h>

#include <nlohmann/json.hpp>

#include "exporter/reply.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string line(reinterpret_cast<const char *>(data), size);
  std::string version;
  std::string why;
  int ok = read_handshake(line, version, why);
  if (!ok && why.empty())
    finding("refused without a reason");
  nlohmann::json doc = nlohmann::json::parse(line, nullptr, false);
  bool want = doc.is_object() && doc.contains("velmorin_plugin") &&
              doc["velmorin_plugin"].is_number_integer() && doc["velmorin_plugin"] == 1 &&
              doc.contains("kind") && doc["kind"] == "temperatures";
  if (ok != static_cast<int>(want))
    finding("read as %s, the document says %s", ok ? "a handshake" : "no handshake",
            want ? "it is one" : "it is not");
  if (ok) {
    std::string expected = doc.contains("version") && doc["version"].is_string()
                               ? doc["version"].get<std::string>()
                               : std::string();
    if (version != expected)
      finding("version \"%s\", the document's \"%s\"", version.c_str(), expected.c_str());
  }
  return 0;
}
