// Synthetic machines for the benchmarks and the allocation test, as stand-in profile text:
// a given number of SMC temperature keys and HID temperature services, and the full table.
#pragma once

#include <stdio.h>

#include <string>

// The i-th of 4 * 62 * 62 distinct temperature keys: 'T', a group letter, two characters.
inline void temperature_key(int i, char key[5]) {
  static const char groups[] = "pesg";
  static const char chars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  key[0] = 'T';
  key[1] = groups[i % 4];
  key[2] = chars[(i / 4 / 62) % 62];
  key[3] = chars[(i / 4) % 62];
  key[4] = '\0';
}

// Three readings per sensor (degrees Celsius), taken in turn by successive cycles.
inline std::string readings(int i, const char *prefix) {
  char text[64];
  double c = 35.0 + (i % 40) + 0.25 * (i % 4);
  snprintf(text, sizeof text, "%s%.2f,%s%.2f,%s%.2f", prefix, c, prefix, c + 0.5, prefix, c + 1.25);
  return text;
}

// keys temperature keys (flt), services HID services named "PMU tdie<n>", and, with
// fansAndPower, four fans (FNum, F<n>Ac, F<n>Mn, F<n>Mx) and the system power (PSTR).
inline std::string machine_profile(int keys, int services, bool fansAndPower) {
  std::string text;
  char line[160];
  if (fansAndPower) {
    text += "smc \"FNum\" \"ui8 \" 1 =4\n";
    for (int f = 0; f < 4; f++) {
      snprintf(line, sizeof line,
               "smc \"F%dAc\" \"flt \" 4 =%d.5,=%d\n"
               "smc \"F%dMn\" \"flt \" 4 =1200\n"
               "smc \"F%dMx\" \"flt \" 4 =6800\n",
               f, 2300 + 10 * f, 2410 + 10 * f, f, f);
      text += line;
    }
    text += "smc \"PSTR\" \"flt \" 4 =18.42,=21.07,=19.9\n";
  }
  for (int i = 0; i < keys; i++) {
    char key[5];
    temperature_key(i, key);
    snprintf(line, sizeof line, "smc \"%s\" \"flt \" 4 %s\n", key, readings(i, "=").c_str());
    text += line;
  }
  for (int i = 0; i < services; i++) {
    snprintf(line, sizeof line, "hid %s \"PMU tdie%d\"\n", readings(i, "").c_str(), i + 1);
    text += line;
  }
  return text;
}

// The most a cycle can hold: 600 temperature keys (all the plugin stores), 16 HID services,
// four fans and the power. 16 HID and 496 SMC readings fill the 512 rows of the sensor table.
inline std::string full_table_profile() { return machine_profile(600, 16, true); }
