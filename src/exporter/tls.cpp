/*
 * Turns the configured TLS versions and cipher suites into a GnuTLS priority string, checks the
 * key material before it is used, and decides per connection whether a client's certificate is
 * acceptable. tls_priorities needs no GnuTLS and works from a fixed suite table; tls_check later
 * has GnuTLS parse the string held in the configuration. client_certificate_ok runs on an
 * established session and reads the peer's certificates from it. Without VT_GNUTLS, the last two
 * shrink to versions that accept only configurations asking for no client certificate. Functions
 * report failure as 0 with a reason for the operator.
 */
#include "tls.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <microhttpd.h>
#include <set>

#if VT_GNUTLS
#include <gnutls/gnutls.h>
#include <gnutls/x509.h>
#endif

namespace {

// The TLS 1.2 suites of Go's tls.CipherSuites() that exporter-toolkit takes, as GnuTLS names
// their key exchange, cipher and MAC. Go's insecure ones (RC4, 3DES, CBC with SHA-256) are
// left out and refused.
struct Suite {
  const char *name;
  const char *kx;
  const char *cipher;
  // "AEAD" for the GCM and Poly1305 suites, whose cipher authenticates by itself; the CBC suites
  // name a real MAC.
  const char *mac;
};
// No two rows share both key exchange and cipher. suite_of relies on this: a second row with the
// same pair but another MAC would never be found.
constexpr Suite SUITES[] = {
    {"TLS_RSA_WITH_AES_128_CBC_SHA", "RSA", "AES-128-CBC", "SHA1"},
    {"TLS_RSA_WITH_AES_256_CBC_SHA", "RSA", "AES-256-CBC", "SHA1"},
    {"TLS_RSA_WITH_AES_128_GCM_SHA256", "RSA", "AES-128-GCM", "AEAD"},
    {"TLS_RSA_WITH_AES_256_GCM_SHA384", "RSA", "AES-256-GCM", "AEAD"},
    {"TLS_ECDHE_ECDSA_WITH_AES_128_CBC_SHA", "ECDHE-ECDSA", "AES-128-CBC", "SHA1"},
    {"TLS_ECDHE_ECDSA_WITH_AES_256_CBC_SHA", "ECDHE-ECDSA", "AES-256-CBC", "SHA1"},
    {"TLS_ECDHE_RSA_WITH_AES_128_CBC_SHA", "ECDHE-RSA", "AES-128-CBC", "SHA1"},
    {"TLS_ECDHE_RSA_WITH_AES_256_CBC_SHA", "ECDHE-RSA", "AES-256-CBC", "SHA1"},
    {"TLS_ECDHE_ECDSA_WITH_AES_128_GCM_SHA256", "ECDHE-ECDSA", "AES-128-GCM", "AEAD"},
    {"TLS_ECDHE_ECDSA_WITH_AES_256_GCM_SHA384", "ECDHE-ECDSA", "AES-256-GCM", "AEAD"},
    {"TLS_ECDHE_ECDSA_WITH_CHACHA20_POLY1305_SHA256", "ECDHE-ECDSA", "CHACHA20-POLY1305", "AEAD"},
    {"TLS_ECDHE_RSA_WITH_AES_128_GCM_SHA256", "ECDHE-RSA", "AES-128-GCM", "AEAD"},
    {"TLS_ECDHE_RSA_WITH_AES_256_GCM_SHA384", "ECDHE-RSA", "AES-256-GCM", "AEAD"},
    {"TLS_ECDHE_RSA_WITH_CHACHA20_POLY1305_SHA256", "ECDHE-RSA", "CHACHA20-POLY1305", "AEAD"},
};

const Suite *suite_named(const std::string &name) {
  for (const Suite &suite : SUITES) {
    if (name == suite.name) {
      return &suite;
    }
  }
  return nullptr;
}

// Finds the suite that a key exchange and a cipher make together; null when the table has none, as
// for RSA with CHACHA20-POLY1305.
const Suite *suite_of(const std::string &kx, const std::string &cipher) {
  for (const Suite &suite : SUITES) {
    if (kx == suite.kx && cipher == suite.cipher) {
      return &suite;
    }
  }
  return nullptr;
}

// Keeps the order of first appearance, so the order of the configured suites carries over into the
// priority string.
void add_once(std::vector<std::string> &list, const char *item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) {
    list.emplace_back(item);
  }
}

// Indexed by the numeric value of TlsVersion, so the entries must stay in the order of that enum,
// starting at 0.
constexpr const char *VERSION_NAMES[] = {"VERS-TLS1.0", "VERS-TLS1.1", "VERS-TLS1.2",
                                         "VERS-TLS1.3"};

} // namespace

// On 0, the priorities string already holds the version part, so a caller must go by the return
// value. An empty suite list leaves the ciphers to GnuTLS's NORMAL set.
int tls_priorities(TlsVersion min, TlsVersion max, const std::vector<std::string> &suites,
                   std::string &priorities, std::string &why) {
  // All versions are removed first, so that only those added by the loop remain. For TLS 1.2 to
  // 1.3 the result is "NORMAL:%SERVER_PRECEDENCE:-VERS-ALL:+VERS-TLS1.3:+VERS-TLS1.2".
  priorities = "NORMAL:%SERVER_PRECEDENCE:-VERS-ALL";
  for (int v = static_cast<int>(max); v >= static_cast<int>(min); v--) {
    priorities += std::string(":+") + VERSION_NAMES[v];
  }
  if (suites.empty()) {
    return 1;
  }
  // GnuTLS takes lists of key exchanges, ciphers and MACs, and offers every suite they make
  // together: the list must be all of them, so that none is offered that was not asked for.
  std::set<std::string> listed;
  std::vector<std::string> kxs;
  std::vector<std::string> ciphers;
  std::vector<std::string> macs;
  for (const std::string &name : suites) {
    const Suite *suite = suite_named(name);
    if (suite == nullptr) {
      why = "\"" + name + "\" is not a cipher suite this exporter offers (" +
            "those of Go's tls.CipherSuites() for TLS 1.2 but RC4, 3DES and CBC with SHA-256)";
      return 0;
    }
    listed.insert(name);
    add_once(kxs, suite->kx);
    add_once(ciphers, suite->cipher);
    add_once(macs, suite->mac);
  }
  // Tries every pair of the collected parts. Listing ECDHE-RSA with AES-128-GCM and RSA with
  // AES-256-GCM also makes ECDHE-RSA with AES-256-GCM, so the list is refused with that suite's
  // name. Pairs that make no suite in the table are passed over.
  for (const std::string &kx : kxs) {
    for (const std::string &cipher : ciphers) {
      const Suite *made = suite_of(kx, cipher);
      if (made != nullptr && listed.count(made->name) == 0) {
        why = std::string("the list also makes ") + made->name +
              " with this exporter's TLS library, which takes key exchanges and ciphers "
              "apart: list it too, or leave out the suite that brings its key exchange or "
              "its cipher";
        return 0;
      }
    }
  }
  // Empties what NORMAL brought in; without this the listed parts would merely be added to the
  // defaults.
  priorities += ":-KX-ALL:-CIPHER-ALL:-MAC-ALL";
  for (const auto *list : {&kxs, &ciphers, &macs}) {
    for (const std::string &item : *list) {
      priorities += ":+" + item;
    }
  }
  return 1;
}

#if VT_GNUTLS
namespace {

// Borrows the string's bytes without copying, so the string must outlive the datum and stay
// unchanged. The cast is there because gnutls_datum_t has no const pointer.
gnutls_datum_t datum(const std::string &text) {
  return {reinterpret_cast<unsigned char *>(const_cast<char *>(text.data())),
          static_cast<unsigned>(text.size())};
}

std::string gnutls_reason(int code) { return gnutls_strerror(code); }

// The certificates in PEM: their count, or a GnuTLS error below 0.
int certificate_count(const std::string &pem) {
  gnutls_x509_crt_t *certs = nullptr;
  unsigned count = 0;
  gnutls_datum_t data = datum(pem);
  int status = gnutls_x509_crt_list_import2(&certs, &count, &data, GNUTLS_X509_FMT_PEM, 0);
  if (status < 0) {
    return status;
  }
  // The import allocates each certificate and the array holding them; both have to be released.
  for (unsigned i = 0; i < count; i++) {
    gnutls_x509_crt_deinit(certs[i]);
  }
  gnutls_free(certs);
  return static_cast<int>(count);
}

// Returns a negative GnuTLS error when the key can't be parsed. No password is passed, so an
// encrypted key fails here.
int key_readable(const std::string &pem) {
  gnutls_x509_privkey_t key = nullptr;
  if (gnutls_x509_privkey_init(&key) < 0) {
    return GNUTLS_E_MEMORY_ERROR;
  }
  gnutls_datum_t data = datum(pem);
  int status = gnutls_x509_privkey_import2(key, &data, GNUTLS_X509_FMT_PEM, nullptr, 0);
  gnutls_x509_privkey_deinit(key);
  return status;
}

// The subject alternative names of the DER certificate: DNS names, e-mail addresses and URIs
// as written, IP addresses in their usual text, as Go's x509 gives them.
std::vector<std::string> alternative_names(const gnutls_datum_t &der) {
  std::vector<std::string> names;
  gnutls_x509_crt_t cert = nullptr;
  if (gnutls_x509_crt_init(&cert) < 0) {
    return names;
  }
  if (gnutls_x509_crt_import(cert, &der, GNUTLS_X509_FMT_DER) >= 0) {
    for (unsigned i = 0;; i++) {
      char name[1024];
      // Reset on each turn, because the call overwrites it with the length of the name found.
      size_t size = sizeof name;
      // Returns the kind of name, or a negative error. A name too long for the buffer gives an
      // error that matches no branch below, so it is skipped and the search goes on.
      int type = gnutls_x509_crt_get_subject_alt_name(cert, i, name, &size, nullptr);
      if (type == GNUTLS_E_REQUESTED_DATA_NOT_AVAILABLE) {
        break;
      }
      // Addresses arrive as raw bytes, 4 for IPv4 and 16 for IPv6, and need converting before they
      // can be compared with configured text.
      if (type == GNUTLS_SAN_IPADDRESS && (size == 4 || size == 16)) {
        char text[INET6_ADDRSTRLEN];
        if (inet_ntop(size == 4 ? AF_INET : AF_INET6, name, text, sizeof text) != nullptr) {
          names.emplace_back(text);
        }
      } else if (type == GNUTLS_SAN_DNSNAME || type == GNUTLS_SAN_RFC822NAME ||
                 type == GNUTLS_SAN_URI) {
        // Built with its length, so a zero byte inside the name doesn't cut it short and make it
        // equal to a shorter one.
        names.emplace_back(name, size);
      }
    }
  }
  gnutls_x509_crt_deinit(cert);
  return names;
}

} // namespace

// Goes from the single files to their combination, so that the reason names the field at fault:
// certificate, key, the pair, client authorities, then priorities.
int tls_check(const WebConfig &config, std::string &why) {
  int count = certificate_count(config.cert_pem);
  // Zero certificates is refused as well as an error, but has no GnuTLS code to explain it, hence
  // the separate text.
  if (count <= 0) {
    why = "tls_server_config.cert_file: " + config.cert_file + ": " +
          (count < 0 ? gnutls_reason(count) : "no certificate in it");
    return 0;
  }
  int status = key_readable(config.key_pem);
  if (status < 0) {
    why = "tls_server_config.key_file: " + config.key_file + ": " + gnutls_reason(status) +
          " (an unencrypted private key in PEM is taken)";
    return 0;
  }
  gnutls_certificate_credentials_t credentials = nullptr;
  if (gnutls_certificate_allocate_credentials(&credentials) < 0) {
    why = "tls_server_config: no memory for the TLS credentials";
    return 0;
  }
  gnutls_datum_t cert = datum(config.cert_pem);
  gnutls_datum_t key = datum(config.key_pem);
  // Loads the pair into temporary credentials only to have GnuTLS compare key and certificate.
  // They are freed before the status is examined, so the returns below have nothing to release.
  status = gnutls_certificate_set_x509_key_mem2(credentials, &cert, &key, GNUTLS_X509_FMT_PEM,
                                                nullptr, 0);
  gnutls_certificate_free_credentials(credentials);
  if (status == GNUTLS_E_CERTIFICATE_KEY_MISMATCH) {
    why = "tls_server_config.key_file: " + config.key_file +
          ": not the key of the certificate in cert_file " + config.cert_file;
    return 0;
  }
  if (status < 0) {
    why = "tls_server_config.key_file: " + config.key_file + ": " + gnutls_reason(status);
    return 0;
  }
  if (!config.client_ca_pem.empty()) {
    count = certificate_count(config.client_ca_pem);
    if (count <= 0) {
      why = "tls_server_config.client_ca_file: " + config.client_ca_file + ": " +
            (count < 0 ? gnutls_reason(count) : "no certificate in it");
      return 0;
    }
  }
  gnutls_priority_t priority = nullptr;
  const char *where = nullptr;
  // Parses the string only to learn whether GnuTLS accepts it; the result is discarded.
  status = gnutls_priority_init(&priority, config.priorities.c_str(), &where);
  if (status < 0) {
    why = "tls_server_config: the TLS library takes none of these versions and suites: " +
          gnutls_reason(status);
    return 0;
  }
  gnutls_priority_deinit(priority);
  return 1;
}

int client_certificate_ok(MHD_Connection *connection, const WebConfig &config, std::string &why) {
  // These two modes never reject a client, so neither the certificate nor client_allowed_sans is
  // looked at.
  if (config.client_auth == ClientAuth::none || config.client_auth == ClientAuth::request) {
    return 1;
  }
  const MHD_ConnectionInfo *info =
      MHD_get_connection_info(connection, MHD_CONNECTION_INFO_GNUTLS_SESSION);
  if (info == nullptr || info->tls_session == nullptr) {
    why = "no TLS session";
    return 0;
  }
  auto session = static_cast<gnutls_session_t>(info->tls_session);
  unsigned count = 0;
  const gnutls_datum_t *certs = gnutls_certificate_get_peers(session, &count);
  if (certs == nullptr || count == 0) {
    why = "no client certificate";
    // Only verify_if_given lets a client without a certificate through, and then without the name
    // check below. WHY is filled even so and means nothing when 1 is returned.
    return config.client_auth == ClientAuth::verify_if_given;
  }
  // require_any skips the check of the signer but still goes on to the allowed names.
  if (config.client_auth != ClientAuth::require_any) {
    // Signed by one of client_ca_file's, in its time, and for a TLS client.
    gnutls_typed_vdata_st purpose{};
    purpose.type = GNUTLS_DT_KEY_PURPOSE_OID;
    purpose.data = reinterpret_cast<unsigned char *>(const_cast<char *>(GNUTLS_KP_TLS_WWW_CLIENT));
    unsigned status = 0;
    int verified = gnutls_certificate_verify_peers(session, &purpose, 1, &status);
    // Two separate results: a negative return means the check could not be carried out, while
    // status bits mean it ran and found the certificate wanting. Both must be clear.
    if (verified < 0 || status != 0) {
      gnutls_datum_t text{};
      if (verified >= 0 &&
          gnutls_certificate_verification_status_print(status, GNUTLS_CRT_X509, &text, 0) >= 0) {
        why = std::string("client certificate not trusted: ") +
              reinterpret_cast<const char *>(text.data);
        // GnuTLS allocated the printed text, which has been copied into WHY by now.
        gnutls_free(text.data);
      } else {
        why = "client certificate not trusted: " + gnutls_reason(verified);
      }
      return 0;
    }
  }
  if (config.client_allowed_sans.empty()) {
    return 1;
  }
  // Takes the first certificate, the client's own; those after it are its issuers. One exact,
  // case-sensitive match with the list is enough.
  for (const std::string &name : alternative_names(certs[0])) {
    if (std::find(config.client_allowed_sans.begin(), config.client_allowed_sans.end(), name) !=
        config.client_allowed_sans.end()) {
      return 1;
    }
  }
  why = "client certificate with none of client_allowed_sans";
  return 0;
}
#else
// Without GnuTLS only the client authentication mode is examined; certificate, key and priorities
// are not checked here.
int tls_check(const WebConfig &config, std::string &why) {
  if (config.client_auth != ClientAuth::none) {
    why = "tls_server_config.client_auth_type: this exporter was built without GnuTLS, which "
          "checks client certificates";
    return 0;
  }
  return 1;
}

int client_certificate_ok(MHD_Connection *, const WebConfig &config, std::string &why) {
  why = "client certificates are not checked by this build";
  return config.client_auth == ClientAuth::none;
}
#endif
