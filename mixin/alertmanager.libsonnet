// An Alertmanager configuration for the alerts: one notification group per alert and Mac,
// and the inhibit rule that keeps a crashing plugin to one page.
{
  alertmanagerConfig+:: {
    route: {
      // Replace with your receiver; the tests point it at a webhook.
      receiver: 'mac-temperatures',
      group_by: ['alertname', 'job', 'instance'],
      group_wait: '30s',
      group_interval: '5m',
      repeat_interval: '4h',
    },
    receivers: [{ name: 'mac-temperatures' }],
    inhibit_rules: [
      // A plugin that restarts over and over is also failing: while the critical restart
      // storm fires for a Mac, the warning of that Mac is held back.
      {
        source_matchers: ['alertname="VelmorinTempsPluginRestartStorm"', 'severity="critical"'],
        target_matchers: ['alertname="VelmorinTempsPluginFailing"', 'severity="warning"'],
        equal: ['job', 'instance'],
      },
    ],
  },
}
