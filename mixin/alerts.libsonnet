// The alerts. Every one has a severity, a summary, a description and a runbook_url; the
// durations and thresholds are the config's.
local lib = import 'lib.libsonnet';

{
  prometheusAlerts+:: {
    local c = $._config,
    local sel = c.velmorinSelector,
    local alert(name, severity, expr, summary, description, hold=null) = {
      alert: name,
      expr: expr,
      [if hold != null then 'for']: hold,
      labels: { severity: severity },
      annotations: {
        summary: summary,
        description: description,
        runbook_url: '%s#%s' % [c.runbookURLBase, std.asciiLower(name)],
      },
    },
    local thresholds(t) = '%g °C where the cores are read, %g °C where the die sensors are' % [t.cores, t.die],

    groups+: [
      {
        name: 'velmorin-temps.alerts',
        rules: [
          alert(
            'VelmorinTempsExporterDown', 'warning',
            'up{%s} == 0' % sel,
            'The temperature exporter of {{ $labels.instance }} is not answering',
            'Prometheus has not scraped velmorin-temps-exporter on {{ $labels.instance }} for %s: the Mac is off, asleep or unreachable, or the exporter is not running (launchctl print gui/UID/org.velmorin-temps.exporter on the Mac).' % lib.words(c.exporterDownFor),
            hold=c.exporterDownFor,
          ),
          alert(
            'VelmorinTempsTargetsMissing', 'warning',
            'absent(up{%s})' % sel,
            'No temperature exporter is being scraped',
            'Prometheus has no target with {%s}: its scrape configuration or service discovery lost the Macs, or the job has another name (set velmorinSelector in the mixin and render it again).' % sel,
            hold=c.targetsMissingFor,
          ),
          // Every failed sample and failed start counts, whatever its reason; over a window, so
          // that a plugin that fails every few samples alerts although most scrapes succeed.
          alert(
            'VelmorinTempsPluginFailing', 'warning',
            'sum by (job, instance) (increase(velmorin_temps_sample_failures_total{%s}[%s])) >= %d' % [sel, c.failuresWindow, c.failuresThreshold],
            'The temperature plugin of {{ $labels.instance }} keeps failing',
            '{{ $value | humanize }} samples or starts of the plugin failed on {{ $labels.instance }} in the last %s, and %d or more in every such window for %s; velmorin_temps_sample_failures_total by reason (crash, hang, garbage, protocol, start) and the exporter\'s standard error tell why.' % [lib.words(c.failuresWindow), c.failuresThreshold, lib.words(c.pluginFailingFor)],
            hold=c.pluginFailingFor,
          ),
          alert(
            'VelmorinTempsNoSensors', 'warning',
            'velmorin_temps_sensors{%s} == 0' % sel,
            '{{ $labels.instance }} reports no temperature sensors',
            'The plugin on {{ $labels.instance }} answers but reads no sensor: a virtual machine, a sandbox that hides the SMC and the HID services, or an emulated Mac without a profile (VELMORIN_TEMPS_MACHINE). Run the exporter on the Mac itself.',
            hold=c.noSensorsFor,
          ),
          // min_over_time: every reading of the window above the Mac's threshold, and a missing
          // sample (a failed scrape) does not restart the count.
          alert(
            'VelmorinTempsMacHot', 'warning',
            |||
              min_over_time(velmorin_temps:cpu_temperature_celsius:max[%s])
                > on (job, instance) velmorin_temps:cpu_temperature_celsius:hot_threshold
            ||| % c.hotWindow,
            '{{ $labels.instance }} is hot',
            'The CPU of {{ $labels.instance }} has read above its threshold (%s) for %s; the lowest reading of the last %s was {{ $value }} °C (velmorin_temps:cpu_temperature_celsius:max).' % [thresholds(c.hotThreshold), lib.words(c.hotFor), lib.words(c.hotWindow)],
            hold=c.hotFor,
          ),
          // A fanless Mac has no fan series and never alerts here.
          alert(
            'VelmorinTempsFanStopped', 'critical',
            |||
              max_over_time(velmorin_temps_fan_speed_rpm{%(sel)s}[%(w)s]) == 0
                and on (job, instance)
              (min_over_time(velmorin_temps:cpu_temperature_celsius:max[%(w)s])
                > on (job, instance) velmorin_temps:cpu_temperature_celsius:fan_threshold)
            ||| % { sel: sel, w: c.fanStoppedWindow },
            '{{ $labels.name }} of {{ $labels.instance }} stands still while the Mac is hot',
            '{{ $labels.name }} of {{ $labels.instance }} has read 0 rpm for %s while its CPU read above %s: the fan may have failed.' % [lib.words(c.fanStoppedFor), thresholds(c.fanThreshold)],
            hold=c.fanStoppedFor,
          ),
          // Plugin starts after the first, failed ones included: at its longest back-off (30 s)
          // a plugin that cannot start makes about 30 in 15 minutes.
          alert(
            'VelmorinTempsPluginRestartStorm', 'critical',
            'increase(velmorin_temps_plugin_restarts_total{%s}[%s]) >= %d' % [sel, c.restartsWindow, c.restartsThreshold],
            'The temperature plugin of {{ $labels.instance }} restarts over and over',
            'The exporter on {{ $labels.instance }} started its plugin {{ $value | humanize }} times in the last %s; most samples are missing. See the exporter\'s standard error.' % lib.words(c.restartsWindow),
          ),
          // The exporter process itself started again (launchd's KeepAlive restarting it).
          alert(
            'VelmorinTempsExporterRestartStorm', 'warning',
            'changes(process_start_time_seconds{%s}[%s]) >= %d' % [sel, c.exporterRestartsWindow, c.exporterRestartsThreshold],
            'The temperature exporter of {{ $labels.instance }} restarts over and over',
            'velmorin-temps-exporter on {{ $labels.instance }} started again {{ $value }} times in the last %s; its log (the launchd agent\'s StandardErrorPath) tells why.' % lib.words(c.exporterRestartsWindow),
          ),
          // From the recorded last good sample, which outlives the Mac's own series: a laptop
          // whose agent stopped pushing has no target for up to fail.
          alert(
            'VelmorinTempsMacSilent', 'warning',
            'time() - velmorin_temps:last_success_timestamp_seconds:max > %d' % lib.seconds(c.macSilentAge),
            'No good sample of {{ $labels.instance }} for more than %s' % lib.words(c.macSilentAge),
            'The last good sample of {{ $labels.instance }} is {{ $value | humanizeDuration }} old: the Mac (or the laptop\'s agent) has sent nothing, or its plugin has failed, for more than %s. A Mac silent for more than %s is no longer reported.' % [lib.words(c.macSilentAge), lib.words(c.macForgetAfter)],
          ),
        ],
      },
    ],
  },
}
