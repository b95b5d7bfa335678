// Which temperature groups hold the CPU's temperature, by chip (velmorin_temps_machine_info's
// `chip`, the CPU's brand string), after the chip table of docs/protocol.md ("What the groups
// show, chip by chip"). To move a chip, edit its regular expression here and render.
{
  // cpu-p and cpu-e (SMC Tp* and Te* keys) hold core temperatures. The M1 and M2 are the
  // shipped key dumps (profiles/macbook-air-m1.profile, macbook-air-m2.profile); for the
  // others, key dumps that circulate publicly, which the project does not ship and cannot
  // cite, show Tp and Te readings that agree with each other. Not checked on any machine of
  // ours.
  cores: 'Apple (M1( Pro| Max| Ultra)?|M2|M3 Pro|M4|A18 Pro)',
  // cpu-p holds placeholders in those dumps (the M2 Max: every Tp reading 4.6 to 8.4 °C; the
  // M3 Max: 48 of 96 Tp keys exactly 40.00; the M4 Pro and M4 Max: 15 Tp readings of 2 to
  // 3.4 °C and 51 of 40.00), so the HID die sensors (PMU tdie*, group soc) are taken. That
  // the die sensors read real temperatures where the Tp keys do not rests on one report we
  // cannot cite, of one idle M2 Max; for the M3 Max, M4 Pro and M4 Max it is inferred. The
  // shipped M4 Max profile is handwritten from the published figures, not a recording.
  die: 'Apple (M2 Max|M3 Max|M4 Pro|M4 Max)',
  // Every other chip (M2 Pro, M2 Ultra, M3, M3 Ultra, M5 and later, names not seen yet), and
  // a Mac whose exporter serves no velmorin_temps_machine_info, takes soc, the die sensors: a
  // choice, not a finding. The M5 Pro and M5 Max are left there on purpose: what their Tp
  // and Ts keys measure is not established. cpu-s (SMC Ts* keys) is never taken: on the M1
  // to M4 chips and the A18 Pro it is no CPU cluster (docs/protocol.md, "The cpu-s group").
}
