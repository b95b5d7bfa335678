// The exporter's web configuration over any text, read as the file web.yml in an empty
// folder of its own (so that every file it names is missing, and nothing outside is read): no
// crash, no exception out of the reader, a reason for every refusal, and only bcrypt hashes
// of the form crypt takes among the users of one it takes. Hashes of a cost above 12 are refused
// (crypt_rn below).
#include <ctype.h>
#include <dlfcn.h>
#include <errno.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "exporter/web_config.h"
#include "harness.h"

static std::string folder; // of its own, empty, in the system's temporary folder
static std::string path;   // web.yml in it

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  std::string name =
      (std::filesystem::temp_directory_path() / "vt-web-config-fuzz-XXXXXX").string();
  if (mkdtemp(name.data()) == nullptr)
    finding("no folder to read in");
  folder = name;
  atexit([] { rmdir(folder.c_str()); });
  path = folder + "/web.yml";
  return 0;
}

// crypt_rn as the reader calls it, but for a bcrypt setting of a cost above 12 ("$2b$13$"),
// which it refuses as crypt refuses a setting it does not take: a check at cost C takes 2^C
// rounds (13: some 0.5 s, 31: days), a time the fuzzer would spend on one input. The bound on
// the cost is the exporter's own check's, which its tests try.
extern "C" char *crypt_rn(const char *phrase, const char *setting, void *data, int size) {
  using Crypt = char *(*)(const char *, const char *, void *, int);
  static Crypt real = reinterpret_cast<Crypt>(dlsym(RTLD_NEXT, "crypt_rn"));
  if (strlen(setting) >= 7 && setting[0] == '$' && setting[1] == '2' && setting[3] == '$' &&
      setting[6] == '$' && isdigit(static_cast<unsigned char>(setting[4])) &&
      isdigit(static_cast<unsigned char>(setting[5])) &&
      (setting[4] - '0') * 10 + (setting[5] - '0') > 12) {
    errno = EINVAL;
    return nullptr;
  }
  return real(phrase, setting, data, size);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  WebConfig config;
  std::string why;
  int ok = parse_web_config(path, text, config, why);
  if (!ok && why.empty())
    finding("refused without a reason");
  if (ok && (!why.empty() || !config.cert_pem.empty()))
    finding("taken with \"%s\", or with a certificate no file holds", why.c_str());
  for (const auto &user : config.users)
    if (user.first.empty() || user.first.find(':') != std::string::npos ||
        user.second.size() != 60 || user.second[0] != '$')
      finding("user \"%s\" with hash \"%s\"", user.first.c_str(), user.second.c_str());
  return 0;
}
