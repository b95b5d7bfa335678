// Helpers of the mixin's files.
{
  // A Prometheus duration of one unit ('90s', '10m', '2h', '1d', '1w') in seconds.
  seconds(d)::
    local units = { s: 1, m: 60, h: 3600, d: 86400, w: 604800 };
    local unit = d[std.length(d) - 1];
    assert std.objectHas(units, unit) : 'duration %s: one number and one unit of s, m, h, d, w' % d;
    std.parseInt(std.substr(d, 0, std.length(d) - 1)) * units[unit],
  // The same in words, for the alerts' descriptions: '10m' is "10 minutes".
  words(d)::
    local names = { s: 'second', m: 'minute', h: 'hour', d: 'day', w: 'week' };
    local n = std.parseInt(std.substr(d, 0, std.length(d) - 1));
    '%d %s%s' % [n, names[d[std.length(d) - 1]], if n == 1 then '' else 's'],
}
