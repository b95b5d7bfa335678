// Everything an admin sets, in one place. After a change, render from the checkout with
//   jsonnet -S -m examples mixin/render.jsonnet
// the rules, the alerts, the Alertmanager example and the dashboard under examples/ are this
// folder's output (mixin/README.md).
{
  _config+:: {
    // The scrape job of the exporters (and of the agents that push for laptops). Every rule,
    // alert and dashboard query selects with it, so that a Mac's instance label may be shared
    // with node_exporter's job.
    velmorinSelector: 'job="mac-temperatures"',

    // °C above which a Mac counts as hot, and above which a fan should turn, by what the CPU
    // temperature is read from (the recorded velmorin_temps:cpu_temperature_group:info's
    // basis): the cores (basis cores), or the die sensors (basis die, and the default for
    // chips the table does not list). Starting points, not measured limits: the die sensors
    // need not read as high as the hottest core.
    hotThreshold: { cores: 95, die: 90 },
    fanThreshold: { cores: 80, die: 75 },

    // How long a condition holds before its alert fires. Every `for:` here is at least
    // Prometheus's default --rules.alert.for-grace-period (10m), so that a restart of
    // Prometheus restores the alerts that were firing instead of resolving them; below it,
    // set that flag to the shortest one. The windows are the ranges the alerts look back
    // over (a failed scrape inside a window does not restart the count).
    exporterDownFor: '10m',
    targetsMissingFor: '10m',
    noSensorsFor: '10m',
    hotWindow: '2m',
    hotFor: '10m',
    fanStoppedWindow: '2m',
    fanStoppedFor: '10m',
    // Failures and plugin restarts are counted over their window. The failing warning waits
    // longer than the restart storm needs at any scrape interval of 1 minute or less, so that
    // a plugin that crashes over and over pages once, as the storm; the Alertmanager example's
    // inhibit rule then silences the warning for that Mac.
    failuresWindow: '15m',
    failuresThreshold: 3,
    pluginFailingFor: '15m',
    restartsWindow: '15m',
    restartsThreshold: 10,
    exporterRestartsWindow: '15m',
    exporterRestartsThreshold: 3,
    // A Mac whose last good sample is older than this raises VelmorinTempsMacSilent, scraped
    // or pushed alike; one silent for longer than macForgetAfter is no longer reported (a Mac
    // taken out of service).
    macSilentAge: '1d',
    macForgetAfter: '30d',

    // Where each alert's runbook_url points: this base, then the alert's name in lower case
    // as the anchor (docs/runbook.md has a section per alert). A placeholder: put the address
    // where your people read docs/runbook.md (your wiki, your copy of the repository).
    runbookURLBase: 'https://example.invalid/velmorin-temps/docs/runbook.md',

    // The dashboard.
    dashboardUID: 'velmorin-temps',
    dashboardRefresh: '30s',
  },
}
