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
local yaml(x) = std.manifestYamlDoc(x, indent_array_in_object=true, quote_keys=false) + '\n';

{
  'prometheus/velmorin-temps.rules.yml':
    header('Recording rules and alerts') +
    '# Load it with `rule_files:` in prometheus.yml; its unit tests: velmorin-temps.rules.test.yml.\n' +
    yaml({ groups: mixin.prometheusRules.groups + mixin.prometheusAlerts.groups }),
  'prometheus/alertmanager.yml':
    header('An Alertmanager configuration for the alerts') +
    yaml(mixin.alertmanagerConfig),
  'grafana/velmorin-temps.json':
    std.manifestJsonEx(mixin.grafanaDashboards['velmorin-temps.json'], '  ') + '\n',
}
