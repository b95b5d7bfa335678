#include "web_config.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>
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

std::string read_file(const std::string &path, std::string &why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = std::strerror(errno);
    return "";
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    why = "cannot be read";
    return "";
  }
  return text.str();
}

// A field of exporter-toolkit this exporter does not act on: refused by name rather than
// ignored, since a configuration that asks for client certificates or a TLS version must not
// be served without them.
int toolkit_field(const std::string &section, const std::string &name) {
  static const std::vector<std::string> tls = {"client_auth_type",
                                               "client_ca_file",
                                               "cipher_suites",
                                               "curve_preferences",
                                               "min_version",
                                               "max_version",
                                               "prefer_server_cipher_suites",
                                               "client_allowed_sans"};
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

int load_tls(const std::string &path, const YAML::Node &tls, WebConfig &config, std::string &why) {
  if (tls.IsNull()) {
    return 1;
  }
  if (!tls.IsMap()) {
    why = "tls_server_config: must be a mapping";
    return 0;
  }
  std::string files[2];
  const char *names[2] = {"cert_file", "key_file"};
  for (const auto &item : tls) {
    std::string name = item.first.Scalar();
    int index = name == names[0] ? 0 : name == names[1] ? 1 : -1;
    if (index < 0) {
      why = refuse("tls_server_config", name);
      return 0;
    }
    if (!string_field(item.second, files[index], why)) {
      why.insert(0, std::string("tls_server_config.") + names[index] + ": ");
      return 0;
    }
  }
  std::string *pem[2] = {&config.cert_pem, &config.key_pem};
  for (int i = 0; i < 2; i++) {
    if (files[i].empty()) {
      why = std::string("tls_server_config.") + names[i] + ": missing";
      return 0;
    }
    std::string reason;
    *pem[i] = read_file(beside(path, files[i]), reason);
    if (!reason.empty() || pem[i]->find("-----BEGIN ") == std::string::npos) {
      why = std::string("tls_server_config.") + names[i] + ": " + files[i] + ": " +
            (reason.empty() ? "not a PEM file" : reason);
      return 0;
    }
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
    if (!string_field(item.second, hash, why) || !is_bcrypt(hash)) {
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
  return parse_web_config(path, text, config, why);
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
  config = WebConfig{};
  why = path + ": this exporter was built without TLS and basic authentication "
               "(yaml-cpp or libxcrypt missing)";
  return 0;
}

int parse_web_config(const std::string &path, const std::string &, WebConfig &config,
                     std::string &why) {
  return load_web_config(path, config, why);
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
