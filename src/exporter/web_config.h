// The web configuration file of the Prometheus exporter-toolkit (as node_exporter's
// --web.config.file reads it): TLS from tls_server_config, basic authentication from
// basic_auth_users. Only the fields this exporter acts on are taken; any other is refused,
// as exporter-toolkit refuses a field it does not know.
#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>

struct WebConfig {
  std::string cert_pem;                     // the certificate chain, PEM; "" for plain HTTP
  std::string key_pem;                      // its private key, PEM
  std::map<std::string, std::string> users; // user name: bcrypt hash
};

// 1 when the exporter was built with yaml-cpp and a bcrypt-capable crypt.
int web_config_supported();

// Reads PATH into CONFIG; 0 with "PATH: FIELD: REASON" in WHY.
int load_web_config(const std::string &path, WebConfig &config, std::string &why);
// The same for TEXT, the contents of the file PATH: the files it names are read beside PATH.
int parse_web_config(const std::string &path, const std::string &text, WebConfig &config,
                     std::string &why);

// Basic authentication against a configuration's users. bcrypt is slow by design (cost 10:
// some 50 ms), so each verified (user, hash, password) is remembered in a bounded cache; a
// wrong password is not, so that made-up ones neither fill it nor push a scraper's out. The
// caller runs check() off the server's event loop.
class BasicAuth {
public:
  explicit BasicAuth(std::map<std::string, std::string> users);
  int enabled() const { return !users_.empty(); }
  // 1 when USER and PASSWORD are one of the users'. An unknown user's password is checked
  // against the costliest of the users' hashes, so that it takes no less than a known one's.
  int check(const std::string &user, const std::string &password);
  // 1 when USER and PASSWORD were verified before; 0 when check() must run.
  int cached(const std::string &user, const std::string &password);

private:
  std::string key(const std::string &user, const std::string &password) const;
  std::map<std::string, std::string> users_;
  std::string unknown_user_hash_;
  std::mutex mutex_;
  std::set<std::string> verified_;
};
