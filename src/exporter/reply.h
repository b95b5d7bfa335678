// The plugin's lines read as the protocol defines them, and a reply document turned into
// metric families.
#pragma once

#include <prometheus/metric_family.h>
#include <string>
#include <vector>

// 1 when LINE is the handshake of protocol 1 of a temperature plugin, with the plugin's
// version; 0 with the reason.
int read_handshake(const std::string &line, std::string &version, std::string &why);

// 1 when LINE is a reply document, with its readings appended to FAMILIES: each sensor, each
// group's average, maximum and count, each fan's speed, minimum and maximum, and the system
// power. Only what the reply holds is there: a family with no value is left out. The values
// are the reply's numbers as written. 0 with the reason, FAMILIES unchanged.
int reply_families(const std::string &line, std::vector<prometheus::MetricFamily> &families,
                   std::string &why);
