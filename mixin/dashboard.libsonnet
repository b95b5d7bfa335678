// The Grafana dashboard: every query selects the config's job and the chosen Macs, every
// panel reads the data source chosen at import (__inputs) or in the variable.
{
  grafanaDashboards+:: {
    local c = $._config,
    local ds = { type: 'prometheus', uid: '${datasource}' },
    // The selector of every query: the job and the Macs of the variable.
    local s = '{%s,instance=~"$instance"}' % c.velmorinSelector,

    local target(refId, expr, legend='', table=false) = {
      datasource: ds,
      refId: refId,
      expr: expr,
      legendFormat: legend,
    } + (if table then { instant: true, range: false, format: 'table' } else {}),
    local targets(list) = [
      target(std.char(std.codepoint('A') + i), list[i][0], list[i][1])
      for i in std.range(0, std.length(list) - 1)
    ],

    local row(id, title, y) = {
      type: 'row',
      title: title,
      id: id,
      collapsed: false,
      gridPos: { h: 1, w: 24, x: 0, y: y },
      panels: [],
    },
    local panel(type, id, title, description, unit, grid, queries, options) = {
      type: type,
      title: title,
      description: description,
      id: id,
      datasource: ds,
      gridPos: grid,
      fieldConfig: { defaults: { unit: unit }, overrides: [] },
      options: options,
      targets: queries,
    },
    local timeseries(id, title, description, unit, grid, queries) = panel(
      'timeseries', id, title, description, unit, grid, targets(queries), {
        legend: { calcs: [], displayMode: 'list', placement: 'bottom', showLegend: true },
        tooltip: { mode: 'multi', sort: 'desc' },
      }
    ),
    local table(id, title, description, grid, exprs) = panel(
      'table', id, title, description, 'none', grid,
      [target(std.char(std.codepoint('A') + i), exprs[i], table=true) for i in std.range(0, std.length(exprs) - 1)],
      { frameIndex: 0, showHeader: true },
    ),
    local left(y) = { h: 8, w: 12, x: 0, y: y },
    local right(y) = { h: 8, w: 12, x: 12, y: y },

    'velmorin-temps.json': {
      __inputs: [
        {
          name: 'DS_PROMETHEUS',
          label: 'Prometheus',
          description: 'The Prometheus that scrapes the Macs and runs velmorin-temps.rules.yml',
          type: 'datasource',
          pluginId: 'prometheus',
          pluginName: 'Prometheus',
        },
      ],
      title: 'Mac temperatures (velmorin-temps)',
      uid: c.dashboardUID,
      description: "Temperatures, fans, power and the exporter's health of every Mac that velmorin-temps-exporter serves. Rendered from the project's mixin (mixin/), which sets the job every query selects. Needs the recording rules of velmorin-temps.rules.yml in the Prometheus it reads. Checked against Grafana's published types (@grafana/schema) and with every query evaluated against a real Prometheus; not loaded into a Grafana by the project's tests.",
      tags: ['velmorin-temps', 'macOS', 'temperature'],
      editable: true,
      graphTooltip: 1,
      schemaVersion: 39,
      version: 1,
      refresh: c.dashboardRefresh,
      time: { from: 'now-6h', to: 'now' },
      timepicker: {},
      timezone: '',
      links: [],
      annotations: { list: [] },
      templating: {
        list: [
          {
            name: 'datasource',
            label: 'Data source',
            type: 'datasource',
            query: 'prometheus',
            current: { text: 'Prometheus', value: '${DS_PROMETHEUS}' },
            hide: 0,
            refresh: 1,
            regex: '',
            options: [],
          },
          {
            name: 'instance',
            label: 'Mac',
            type: 'query',
            datasource: ds,
            query: {
              query: 'label_values(velmorin_temps_up{%s}, instance)' % c.velmorinSelector,
              refId: 'instance',
            },
            multi: true,
            includeAll: true,
            current: { text: ['All'], value: ['$__all'] },
            hide: 0,
            refresh: 2,
            regex: '',
            sort: 1,
            options: [],
          },
        ],
      },
      panels: [
        row(1, 'CPU temperature', 0),
        timeseries(2, 'CPU temperature, hottest', 'velmorin_temps:cpu_temperature_celsius:max of the shipped rules: the hottest core on chips whose cpu groups hold core temperatures, the die sensors (soc) where they hold placeholders and on chips not listed. Needs velmorin-temps.rules.yml loaded.', 'celsius', left(1), [
          ['velmorin_temps:cpu_temperature_celsius:max' + s, '{{instance}}'],
        ]),
        timeseries(3, 'CPU temperature, mean', 'velmorin_temps:cpu_temperature_celsius:avg of the shipped rules: the mean of the readings of the same groups, power-gated clusters included.', 'celsius', right(1), [
          ['velmorin_temps:cpu_temperature_celsius:avg' + s, '{{instance}}'],
        ]),
        table(4, "Where each Mac's CPU temperature comes from", 'The groups velmorin_temps:cpu_temperature_celsius takes per Mac: basis cores (cpu-p and cpu-e), die (soc, where the Tp keys hold placeholders) or default (soc: a chip the rules do not list, or no velmorin_temps_machine_info).', { h: 6, w: 24, x: 0, y: 9 }, [
          'velmorin_temps:cpu_temperature_group:info' + s,
        ]),
        row(5, 'Temperature groups', 15),
        timeseries(6, 'Group maximum', "The largest reading of each temperature group (the plugin's groups: cpu-p, cpu-e, cpu-s, gpu, soc, ssd).", 'celsius', left(16), [
          ['velmorin_temps_group_maximum_celsius' + s, '{{instance}} {{group}}'],
        ]),
        timeseries(7, 'Group average', 'The mean of the readings of each temperature group.', 'celsius', right(16), [
          ['velmorin_temps_group_average_celsius' + s, '{{instance}} {{group}}'],
        ]),
        row(8, 'Fans and power', 24),
        timeseries(9, 'Fan speed', 'Current speed of each fan, with its minimum and maximum where the SMC gives them. A fanless Mac (MacBook Air) has none.', 'rpm', left(25), [
          ['velmorin_temps_fan_speed_rpm' + s, '{{instance}} {{name}}'],
          ['velmorin_temps_fan_minimum_speed_rpm' + s, '{{instance}} {{name}} minimum'],
          ['velmorin_temps_fan_maximum_speed_rpm' + s, '{{instance}} {{name}} maximum'],
        ]),
        timeseries(10, 'System power', 'Total system power, where the SMC gives it.', 'watt', right(25), [
          ['velmorin_temps_system_power_watts' + s, '{{instance}}'],
        ]),
        row(11, 'Health', 33),
        timeseries(12, 'Plugin up and sensors', "velmorin_temps_up (the plugin answered), up (Prometheus scraped the exporter) and the number of sensors in the last good reply.", 'none', left(34), [
          ['velmorin_temps_up' + s, '{{instance}} plugin up'],
          ['up' + s, '{{instance}} scraped'],
          ['velmorin_temps_sensors' + s, '{{instance}} sensors'],
        ]),
        timeseries(13, 'Sample failures and restarts', 'Failed samples by reason, and plugin restarts, per interval.', 'none', right(34), [
          ['sum by (instance, reason) (increase(velmorin_temps_sample_failures_total%s[$__rate_interval]))' % s, '{{instance}} {{reason}}'],
          ['increase(velmorin_temps_plugin_restarts_total%s[$__rate_interval])' % s, '{{instance}} restarts'],
        ]),
        timeseries(14, 'Age of the last good sample', 'Seconds since the last good sample of each Mac; for a Mac that stopped sending, the recorded velmorin_temps:last_success_timestamp_seconds:max keeps counting (the alert VelmorinTempsMacSilent).', 's', left(42), [
          ['time() - velmorin_temps:last_success_timestamp_seconds:max' + s, '{{instance}}'],
        ]),
        timeseries(15, 'Sample time', 'How long the last sample took.', 's', right(42), [
          ['velmorin_temps_sample_duration_seconds' + s, '{{instance}}'],
        ]),
        table(16, 'Macs', "Model, chip and macOS version of each Mac, and the exporter's version.", { h: 6, w: 24, x: 0, y: 50 }, [
          'velmorin_temps_machine_info' + s,
          'velmorin_temps_build_info' + s,
        ]),
      ],
    },
  },
}
