// The exporter's TLS beyond what libmicrohttpd does itself: the priority string of the TLS
// versions and cipher suites a web configuration asks for, the certificate, key and client
// authorities checked before the server starts, and a client's certificate checked as
// client_auth_type and client_allowed_sans ask. The checks need GnuTLS, the library under
// libmicrohttpd; an exporter built without it refuses client certificates.
#pragma once

#include "web_config.h"

#include <string>
#include <vector>

struct MHD_Connection;

// GnuTLS's priority string for the versions MIN to MAX and, unless empty, the cipher suites
// SUITES (Go's names, as exporter-toolkit takes them); 0 with the reason in WHY.
int tls_priorities(TlsVersion min, TlsVersion max, const std::vector<std::string> &suites,
                   std::string &priorities, std::string &why);

// The certificate and its key, the client authorities and the priorities of CONFIG, as the
// server will use them: 0 with "FIELD: FILE: REASON" in WHY (a key that is not the
// certificate's among them).
int tls_check(const WebConfig &config, std::string &why);

// 1 when the client of CONNECTION may be served as CONFIG's client_auth_type and
// client_allowed_sans ask; 0 with the reason in WHY.
int client_certificate_ok(MHD_Connection *connection, const WebConfig &config, std::string &why);
