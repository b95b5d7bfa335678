// The web configuration file of the Prometheus exporter-toolkit (as node_exporter's
// --web.config.file reads it): TLS from tls_server_config, basic authentication from
// basic_auth_users. Only the fields this exporter acts on are taken; any other is refused,
// as exporter-toolkit refuses a field it does not know.
#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// client_auth_type, in exporter-toolkit's words (Go's tls.ClientAuthType).
enum class ClientAuth {
  none,            // NoClientCert (the default)
  request,         // RequestClientCert: asked for, neither needed nor checked
  require_any,     // RequireAnyClientCert: needed, not checked
  verify_if_given, // VerifyClientCertIfGiven: checked against client_ca_file when sent
  require_verify,  // RequireAndVerifyClientCert: needed and checked
};

// The TLS versions of min_version and max_version, TLS10 to TLS13, in order.
enum class TlsVersion { tls10, tls11, tls12, tls13 };

struct WebConfig {
  std::string cert_pem;  // the certificate chain, PEM; "" for plain HTTP
  std::string key_pem;   // its private key, PEM
  std::string cert_file; // where they came from, for the log's lines
  std::string key_file;
  std::map<std::string, std::string> users; // user name: bcrypt hash
  ClientAuth client_auth = ClientAuth::none;
  std::string client_ca_pem; // client_ca_file's certificates, PEM
  std::string client_ca_file;
  std::vector<std::string> client_allowed_sans; // one must be the client certificate's
  TlsVersion min_version = TlsVersion::tls12;   // exporter-toolkit's default
  TlsVersion max_version = TlsVersion::tls13;
  std::string priorities; // the TLS library's priority string of the versions and suites
};

// 1 when the exporter was built with yaml-cpp and a bcrypt-capable crypt.
int web_config_supported();

// Reads PATH into CONFIG; 0 with "PATH: FIELD: REASON" in WHY.
int load_web_config(const std::string &path, WebConfig &config, std::string &why);
// The same for TEXT, the contents of the file PATH: the files it names are read beside PATH,
// not checked further (load_web_config() checks the key against its certificate).
int parse_web_config(const std::string &path, const std::string &text, WebConfig &config,
                     std::string &why);

// The highest bcrypt cost taken. Each step doubles a check's time: some 50 ms at cost 10, some
// 3 s at 16 (a first scrape's, and the start's own check of the hash), past Prometheus's
// default scrape time-out of 10 s at 18; at 31 a check would take days.
constexpr int MOST_BCRYPT_COST = 16;

// 1 when the Authorization header HEADER ("Basic BASE64") holds exactly USER:PASSWORD, as
// libmicrohttpd decoded them: a NUL in the decoded bytes ends its strings early, and then the
// credentials are not the ones sent.
int basic_credentials_whole(const char *header, const std::string &user,
                            const std::string &password);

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
