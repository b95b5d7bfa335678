// The velmorin-temps monitoring mixin: prometheusRules (recording rules), prometheusAlerts,
// grafanaDashboards and an alertmanagerConfig, all from config.libsonnet.
(import 'config.libsonnet') +
(import 'rules.libsonnet') +
(import 'alerts.libsonnet') +
(import 'alertmanager.libsonnet') +
(import 'dashboard.libsonnet')
