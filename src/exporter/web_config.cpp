#include "web_config.h"

#include "tls.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#if VT_WEB_CONFIG
#include <crypt.h>
#include <yaml-cpp/yaml.h>
#endif

namespace {

// The cache's bound: the credentials of a fleet's few scrapers fit many times over. Only
// verified ones come in; past the bound a new one is checked each time, and none in use is
// pushed out.
constexpr size_t CACHE_ENTRIES = 100;

// bcrypt's cost in HASH ("$2y$13$...": 13); 0 when it has none.
int bcrypt_cost(const std::string &hash) {
  if (hash.size() < 7 || hash[3] != '$' || hash[6] != '$' || !std::isdigit(hash[4] & 0xff) ||
      !std::isdigit(hash[5] & 0xff)) {
    return 0;
  }
  return (hash[4] - '0') * 10 + (hash[5] - '0');
}

#if VT_WEB_CONFIG
// Equal strings of equal length, in a time that depends on the length alone.
int same_bytes(const std::string &a, const std::string &b) {
  if (a.size() != b.size()) {
    return 0;
  }
  unsigned char differ = 0;
  for (size_t i = 0; i < a.size(); i++) {
    differ |= static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return differ == 0;
}

// PASSWORD's bcrypt under HASH's salt and cost; "" when HASH is not a bcrypt hash.
std::string bcrypt(const std::string &password, const std::string &hash) {
  crypt_data data{};
  const char *out = crypt_rn(password.c_str(), hash.c_str(), &data, sizeof data);
  return out == nullptr || out[0] == '*' ? std::string() : std::string(out);
}

int is_bcrypt(const std::string &hash) {
  return hash.size() == 60 &&
         (hash.compare(0, 4, "$2a$") == 0 || hash.compare(0, 4, "$2b$") == 0 ||
          hash.compare(0, 4, "$2y$") == 0) &&
         bcrypt("", hash).size() == 60;
}

// The bytes of a configuration file or one it names: far more than any of them holds.
constexpr size_t FILE_BYTES = size_t{1} << 20;

// PATH's bytes; "" with the system's reason in WHY (a directory, a file without the right to
// read it, one longer than FILE_BYTES). Opened without waiting, so that a FIFO cannot hold up
// the start.
std::string read_file(const std::string &path, std::string &why) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return "";
  }
  std::string text;
  char buffer[65536];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      why = std::strerror(errno);
      break;
    }
    if (got == 0) {
      break;
    }
    text.append(buffer, static_cast<size_t>(got));
    if (text.size() > FILE_BYTES) {
      why = "longer than " + std::to_string(FILE_BYTES) + " bytes";
      break;
    }
  }
  close(fd);
  return why.empty() ? text : "";
}

// A field of exporter-toolkit this exporter does not act on: refused by name rather than
// ignored, since a configuration that asks for client certificates or a TLS version must not
// be served without them.
int toolkit_field(const std::string &section, const std::string &name) {
  static const std::vector<std::string> tls = {"cert", "key", "client_ca", "curve_preferences"};
  if (section == "tls_server_config") {
    for (const auto &known : tls) {
      if (name == known) {
        return 1;
      }
    }
    return 0;
  }
  return section.empty() && name == "http_server_config";
}

std::string refuse(const std::string &section, const std::string &name) {
  return (section.empty() ? name : section + "." + name) + ": " +
         (toolkit_field(section, name) ? "not supported by this exporter" : "unknown field");
}

// A string field: 1 with its text; 0 with the reason.
int string_field(const YAML::Node &node, std::string &out, std::string &why) {
  if (!node.IsScalar()) {
    why = "must be a string";
    return 0;
  }
  out = node.Scalar();
  return 1;
}

// A path of the file relative to the configuration's folder, as exporter-toolkit reads it.
std::string beside(const std::string &config, const std::string &path) {
  size_t slash = config.rfind('/');
  if (path.empty() || path[0] == '/' || slash == std::string::npos) {
    return path;
  }
  return config.substr(0, slash + 1) + path;
}

// A list of strings: 1 with them; 0 with the reason.
int string_list(const YAML::Node &node, std::vector<std::string> &out, std::string &why) {
  if (node.IsNull()) {
    return 1;
  }
  if (!node.IsSequence()) {
    why = "must be a list of strings";
    return 0;
  }
  for (const auto &item : node) {
    std::string text;
    if (!string_field(item, text, why)) {
      why = "must be a list of strings";
      return 0;
    }
    out.push_back(text);
  }
  return 1;
}

// The value named WORD in WORDS, exporter-toolkit's names for it.
template <typename T, size_t N>
int named(const std::pair<const char *, T> (&words)[N], const std::string &word, T &out) {
  for (const auto &[name, value] : words) {
    if (word == name) {
      out = value;
      return 1;
    }
  }
  return 0;
}

int client_auth_from(const std::string &word, ClientAuth &out) {
  static const std::pair<const char *, ClientAuth> words[] = {
      {"NoClientCert", ClientAuth::none},
      {"RequestClientCert", ClientAuth::request},
      {"RequireAnyClientCert", ClientAuth::require_any},
      {"VerifyClientCertIfGiven", ClientAuth::verify_if_given},
      {"RequireAndVerifyClientCert", ClientAuth::require_verify}};
  return named(words, word, out);
}

int version_from(const std::string &word, TlsVersion &out) {
  static const std::pair<const char *, TlsVersion> words[] = {{"TLS10", TlsVersion::tls10},
                                                              {"TLS11", TlsVersion::tls11},
                                                              {"TLS12", TlsVersion::tls12},
                                                              {"TLS13", TlsVersion::tls13}};
  return named(words, word, out);
}

// A PEM file named by FIELD: its text, or 0 with "FIELD: FILE: REASON".
int pem_file(const std::string &config, const std::string &field, const std::string &file,
             std::string &pem, std::string &why) {
  if (file.empty()) {
    why = "tls_server_config." + field + ": missing";
    return 0;
  }
  std::string reason;
  pem = read_file(beside(config, file), reason);
  if (!reason.empty() || pem.find("-----BEGIN ") == std::string::npos) {
    why = "tls_server_config." + field + ": " + file + ": " +
          (reason.empty() ? "not a PEM file" : reason);
    return 0;
  }
  return 1;
}

// One field of tls_server_config into CONFIG: 1, or 0 with "FIELD: REASON".
int tls_field(const std::string &name, const YAML::Node &value, WebConfig &config,
              std::vector<std::string> &suites, std::string &why) {
  std::string text;
  int ok = 1;
  if (name == "cert_file" || name == "key_file" || name == "client_ca_file") {
    ok = string_field(value, text, why);
    if (name == "cert_file") {
      config.cert_file = text;
    } else if (name == "key_file") {
      config.key_file = text;
    } else {
      config.client_ca_file = text;
    }
  } else if (name == "client_auth_type") {
    ok = string_field(value, text, why);
    if (ok && !client_auth_from(text, config.client_auth)) {
      why = "\"" + text +
            "\" is none of NoClientCert, RequestClientCert, RequireAnyClientCert, "
            "VerifyClientCertIfGiven, RequireAndVerifyClientCert";
      ok = 0;
    }
  } else if (name == "min_version" || name == "max_version") {
    ok = string_field(value, text, why);
    if (ok &&
        !version_from(text, name == "min_version" ? config.min_version : config.max_version)) {
      why = "\"" + text + "\" is none of TLS10, TLS11, TLS12, TLS13";
      ok = 0;
    }
  } else if (name == "client_allowed_sans") {
    ok = string_list(value, config.client_allowed_sans, why);
  } else if (name == "cipher_suites") {
    ok = string_list(value, suites, why);
  } else if (name == "prefer_server_cipher_suites") {
    // Taken and not acted on, as Go's TLS no longer does: the server's order is used.
    ok = value.IsScalar() && (value.Scalar() == "true" || value.Scalar() == "false");
    why = "must be true or false";
  } else {
    why = refuse("tls_server_config", name);
    return 0;
  }
  if (!ok) {
    why.insert(0, "tls_server_config." + name + ": ");
  }
  return ok;
}

int load_tls(const std::string &path, const YAML::Node &tls, WebConfig &config, std::string &why) {
  if (tls.IsNull()) {
    return 1;
  }
  if (!tls.IsMap()) {
    why = "tls_server_config: must be a mapping";
    return 0;
  }
  std::vector<std::string> suites;
  for (const auto &item : tls) {
    if (!tls_field(item.first.Scalar(), item.second, config, suites, why)) {
      return 0;
    }
  }
  if (!pem_file(path, "cert_file", config.cert_file, config.cert_pem, why) ||
      !pem_file(path, "key_file", config.key_file, config.key_pem, why)) {
    return 0;
  }
  if (!config.client_ca_file.empty() &&
      !pem_file(path, "client_ca_file", config.client_ca_file, config.client_ca_pem, why)) {
    return 0;
  }
  if (config.min_version > config.max_version) {
    why = "tls_server_config.min_version: above max_version";
    return 0;
  }
  int verifies = config.client_auth == ClientAuth::verify_if_given ||
                 config.client_auth == ClientAuth::require_verify;
  if (verifies && config.client_ca_file.empty()) {
    why = "tls_server_config.client_ca_file: missing, and client_auth_type checks client "
          "certificates against it";
    return 0;
  }
  // libmicrohttpd asks a client for its certificate only with a list of authorities to name.
  if (config.client_auth != ClientAuth::none && config.client_ca_file.empty()) {
    why = "tls_server_config.client_ca_file: missing: this exporter asks for client "
          "certificates only with one";
    return 0;
  }
  if (!config.client_allowed_sans.empty() && config.client_auth != ClientAuth::require_any &&
      config.client_auth != ClientAuth::require_verify) {
    why = "tls_server_config.client_allowed_sans: needs client_auth_type RequireAnyClientCert "
          "or RequireAndVerifyClientCert, so that every client has a certificate to match";
    return 0;
  }
  std::string reason;
  if (!tls_priorities(config.min_version, config.max_version, suites, config.priorities, reason)) {
    why = "tls_server_config.cipher_suites: " + reason;
    return 0;
  }
  return 1;
}

int load_users(const YAML::Node &users, WebConfig &config, std::string &why) {
  if (users.IsNull()) {
    return 1;
  }
  if (!users.IsMap()) {
    why = "basic_auth_users: must be a mapping of user names to bcrypt hashes";
    return 0;
  }
  for (const auto &item : users) {
    std::string user = item.first.Scalar();
    std::string hash;
    if (user.empty() || user.find(':') != std::string::npos) {
      why = "basic_auth_users: \"" + user + "\": a user name is not empty and has no ':'";
      return 0;
    }
    int cost = string_field(item.second, hash, why) ? bcrypt_cost(hash) : 0;
    if (cost > MOST_BCRYPT_COST) {
      why = "basic_auth_users." + user + ": bcrypt cost " + std::to_string(cost) + " is above " +
            std::to_string(MOST_BCRYPT_COST) +
            ", the most this exporter takes (each step of cost doubles a check's time: some "
            "50 ms at 10, some 3 s at 16)";
      return 0;
    }
    if (cost == 0 || !is_bcrypt(hash)) {
      why = "basic_auth_users." + user + ": not a bcrypt hash (htpasswd -nBC 10 USER makes one)";
      return 0;
    }
    config.users[user] = hash;
  }
  return 1;
}
#endif

} // namespace

#if VT_WEB_CONFIG
int web_config_supported() { return 1; }

int load_web_config(const std::string &path, WebConfig &config, std::string &why) {
  config = WebConfig{};
  std::string reason;
  std::string text = read_file(path, reason);
  if (!reason.empty()) {
    why = path + ": " + reason;
    return 0;
  }
  if (!parse_web_config(path, text, config, why)) {
    return 0;
  }
  if (!config.cert_pem.empty() && !tls_check(config, reason)) {
    why = path + ": " + reason;
    return 0;
  }
  return 1;
}

int parse_web_config(const std::string &path, const std::string &text, WebConfig &config,
                     std::string &why) {
  config = WebConfig{};
  std::string reason;
  YAML::Node root;
  try {
    root = YAML::Load(text);
  } catch (const YAML::Exception &error) {
    why = path + ": not YAML: " + error.what();
    return 0;
  }
  if (root.IsNull()) {
    return 1; // an empty file: plain HTTP, no authentication, as exporter-toolkit reads it
  }
  if (!root.IsMap()) {
    why = path + ": must be a mapping of tls_server_config and basic_auth_users";
    return 0;
  }
  try {
    YAML::Node tls;
    YAML::Node users;
    for (const auto &item : root) {
      std::string name = item.first.Scalar();
      if (name == "tls_server_config") {
        tls = item.second;
      } else if (name == "basic_auth_users") {
        users = item.second;
      } else {
        why = path + ": " + refuse("", name);
        return 0;
      }
    }
    if (!load_tls(path, tls, config, reason) || !load_users(users, config, reason)) {
      why = path + ": " + reason;
      return 0;
    }
  } catch (const YAML::Exception &error) {
    why = path + ": " + error.what();
    return 0;
  }
  return 1;
}

int BasicAuth::check(const std::string &user, const std::string &password) {
  auto found = users_.find(user);
  int known = found != users_.end();
  const std::string &hash = known ? found->second : unknown_user_hash_;
  int ok = same_bytes(bcrypt(password, hash), hash) && known;
  if (ok) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (verified_.size() < CACHE_ENTRIES) {
      verified_.insert(key(user, password));
    }
  }
  return ok;
}
#else
int web_config_supported() { return 0; }

int load_web_config(const std::string &path, WebConfig &config, std::string &why) {
  return parse_web_config(path, "", config, why);
}

int parse_web_config(const std::string &path, const std::string &, WebConfig &config,
                     std::string &why) {
  config = WebConfig{};
  why = path + ": this exporter was built without TLS and basic authentication "
               "(yaml-cpp or libxcrypt missing)";
  return 0;
}

int BasicAuth::check(const std::string &, const std::string &) { return 0; }
#endif

BasicAuth::BasicAuth(std::map<std::string, std::string> users) : users_(std::move(users)) {
  for (const auto &user : users_) {
    if (unknown_user_hash_.empty() || bcrypt_cost(user.second) > bcrypt_cost(unknown_user_hash_)) {
      unknown_user_hash_ = user.second;
    }
  }
}

int BasicAuth::cached(const std::string &user, const std::string &password) {
  if (users_.count(user) == 0) {
    return 0;
  }
  std::string wanted = key(user, password);
  std::lock_guard<std::mutex> lock(mutex_);
  return verified_.count(wanted);
}

// The user, the user's hash and the password, joined so that no two credentials share a key:
// a ':' cannot be in a user name, and the hash has a fixed length. For a known user only.
std::string BasicAuth::key(const std::string &user, const std::string &password) const {
  return user + ":" + users_.at(user) + password;
}

int basic_credentials_whole(const char *header, const std::string &user,
                            const std::string &password) {
  if (header == nullptr || std::strncmp(header, "Basic ", 6) != 0) {
    return 0;
  }
  const char *code = header + 6;
  while (*code == ' ') {
    code++;
  }
  size_t length = std::strlen(code);
  while (length > 0 && code[length - 1] == ' ') {
    length--;
  }
  size_t padding = 0;
  while (padding < 2 && length > padding && code[length - 1 - padding] == '=') {
    padding++;
  }
  if (length % 4 != 0) {
    return 0;
  }
  return length / 4 * 3 - padding == user.size() + 1 + password.size();
}
