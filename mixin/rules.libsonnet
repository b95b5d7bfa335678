// Recording rules: one CPU temperature per Mac, the alerts' thresholds per Mac, and the last
// good sample of every Mac that has been seen.
local chips = import 'chips.libsonnet';
local lib = import 'lib.libsonnet';

{
  prometheusRules+:: {
    local c = $._config,
    local sel = c.velmorinSelector,
    local info = 'velmorin_temps:cpu_temperature_group:info',
    // One series per Mac: THRESHOLDS' number for the basis of the Mac's CPU groups.
    local threshold(t) = |||
      max by (job, instance) (
        0 * %(info)s{basis="cores"} + %(cores)g
        or
        0 * %(info)s{basis=~"die|default"} + %(die)g
      )
    ||| % { info: info, cores: t.cores, die: t.die },
    local pick(basis, group, regex) = |||
      label_replace(label_replace(
        velmorin_temps_machine_info{%(sel)s,chip=~"%(regex)s"},
        "basis", "%(basis)s", "", ""), "group", "%(group)s", "", "")
    ||| % { sel: sel, basis: basis, group: group, regex: regex },

    groups+: [
      {
        name: 'velmorin-temps.cpu',
        rules: [
          {
            record: 'velmorin_temps:cpu_temperature_group:by_chip',
            expr: std.join('or\n', [
              pick('cores', 'cpu-p', chips.cores),
              pick('cores', 'cpu-e', chips.cores),
              pick('die', 'soc', chips.die),
            ]),
          },
          {
            record: info,
            expr: |||
              velmorin_temps:cpu_temperature_group:by_chip
              or
              label_replace(label_replace(
                group by (job, instance) (velmorin_temps_group_sensors{%(sel)s})
                  unless on (job, instance) velmorin_temps:cpu_temperature_group:by_chip,
                "basis", "default", "", ""), "group", "soc", "", "")
            ||| % { sel: sel },
          },
          {
            record: 'velmorin_temps:cpu_temperature_celsius:max',
            expr: |||
              max by (job, instance) (
                velmorin_temps_group_maximum_celsius{%(sel)s}
                  and on (job, instance, group) %(info)s
              )
            ||| % { sel: sel, info: info },
          },
          {
            record: 'velmorin_temps:cpu_temperature_celsius:avg',
            expr: |||
              sum by (job, instance) (
                velmorin_temps_group_average_celsius{%(sel)s} * velmorin_temps_group_sensors{%(sel)s}
                  and on (job, instance, group) %(info)s
              )
              /
              sum by (job, instance) (
                velmorin_temps_group_sensors{%(sel)s}
                  and on (job, instance, group) %(info)s
              )
            ||| % { sel: sel, info: info },
          },
          {
            record: 'velmorin_temps:cpu_temperature_celsius:hot_threshold',
            expr: threshold(c.hotThreshold),
          },
          {
            record: 'velmorin_temps:cpu_temperature_celsius:fan_threshold',
            expr: threshold(c.fanThreshold),
          },
        ],
      },
      {
        name: 'velmorin-temps.silence',
        rules: [
          // The Unix time of each Mac's last good sample, kept after its series end: from the
          // exporter while it is scraped (or its agent pushes), else this series' own last
          // value, until it is older than macForgetAfter. It lives as long as Prometheus
          // restarts within its lookback (5 minutes by default).
          {
            record: 'velmorin_temps:last_success_timestamp_seconds:max',
            expr: |||
              max by (job, instance) (velmorin_temps_last_success_timestamp_seconds{%(sel)s} > 0)
              or
              velmorin_temps:last_success_timestamp_seconds:max > time() - %(forget)d
            ||| % { sel: sel, forget: lib.seconds(c.macForgetAfter) },
          },
        ],
      },
    ],
  },
}
