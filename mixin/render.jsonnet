// The files of examples/ that the mixin makes, by their path under examples/:
//   jsonnet -S -m examples mixin/render.jsonnet
// A test renders it again and compares. CONFIG (an object, --tla-code config='{...}')
// overrides the config; the tests use it to shorten the durations.
function(config={})
local mixin = (import 'mixin.libsonnet') + { _config+:: config };
local header(what) =
  '# %s of velmorin-temps-exporter, rendered from mixin/ by\n' % what +
  '#   jsonnet -S -m examples mixin/render.jsonnet\n' +
  '# Do not edit: set the job, thresholds and durations in mixin/config.libsonnet and render.\n';
local lib = import 'lib.libsonnet';
// The members of rules and of Alertmanager's configuration in the order their documents use.
local order = [
  'name', 'record', 'alert', 'expr', 'for', 'labels', 'annotations', 'summary', 'description',
  'runbook_url', 'route', 'receivers', 'inhibit_rules', 'receiver', 'group_by', 'group_wait',
  'group_interval', 'repeat_interval', 'source_matchers', 'target_matchers', 'equal',
];
local yaml(x) = lib.yaml(x, order);

{
  'prometheus/velmorin-temps.rules.yml':
    header('Recording rules and alerts') +
    '# Load it with `rule_files:` in prometheus.yml; its unit tests: velmorin-temps.rules.test.yml.\n' +
    yaml({ groups: mixin.prometheusRules.groups + mixin.prometheusAlerts.groups }),
  'prometheus/alertmanager.yml':
    header('An Alertmanager configuration for the alerts') +
    yaml(mixin.alertmanagerConfig),
  'grafana/velmorin-temps.json':
    lib.json(mixin.grafanaDashboards['velmorin-temps.json']),
}
