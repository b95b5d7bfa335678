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

  // YAML and JSON text of a value, written here rather than with std.manifestYamlDoc and
  // std.manifestJsonEx, whose string escaping is jsonnet code and takes seconds on the rules:
  // a string is quoted by the interpreter's own std.toString. Keys come in ORDER's order,
  // then by name.
  local quote(s) = local t = std.toString([s]); std.substr(t, 1, std.length(t) - 2),
  // Plain (unquoted) only for a word that starts with a letter and holds none of YAML's
  // indicators; std.split is the interpreter's own, so this stays cheap.
  local special = [' ', ':', '{', '}', '[', ']', ',', '&', '*', '#', '?', '|', '<', '>', '=',
                   '!', '%', '@', '`', '"', "'", '\\', '\t'],
  local letter(c) = local n = std.codepoint(c); (n >= 65 && n <= 90) || (n >= 97 && n <= 122),
  local scalar(v) =
    if std.isString(v) then
      (if std.length(v) > 0 && letter(v[0])
          && std.length([c for c in special if std.length(std.split(v, c)) > 1]) == 0
          && !std.member(['true', 'false', 'null', 'yes', 'no', 'on', 'off'], std.asciiLower(v))
       then v else quote(v))
    else if v == null then 'null'
    else std.toString(v),
  local keys(o, order) =
    local rank(k) = local i = std.find(k, order); if std.length(i) > 0 then i[0] else std.length(order);
    std.sort(std.objectFields(o), function(k) [rank(k), k]),
  local multiline(v) = std.isString(v) && std.length(std.split(v, '\n')) > 1,
  local block(s, ind) =
    local body = if std.endsWith(s, '\n') then std.substr(s, 0, std.length(s) - 1) else s;
    (if std.endsWith(s, '\n') then '|' else '|-') + '\n' +
    std.join('', [(if l == '' then '' else ind + l) + '\n' for l in std.split(body, '\n')]),
  local yamlObject(o, ind, order) = std.join('', [yamlField(k, o[k], ind, order) for k in keys(o, order)]),
  local yamlField(k, v, ind, order) =
    ind + k + ':' + (
      if std.isObject(v) then (if std.length(v) == 0 then ' {}\n' else '\n' + yamlObject(v, ind + '  ', order))
      else if std.isArray(v) then (if std.length(v) == 0 then ' []\n' else '\n' + yamlArray(v, ind + '  ', order))
      else if multiline(v) then ' ' + block(v, ind + '  ')
      else ' ' + scalar(v) + '\n'
    ),
  local yamlArray(a, ind, order) = std.join('', [
    if std.isObject(e) && std.length(e) > 0 then
      local text = yamlObject(e, ind + '  ', order);
      ind + '- ' + std.substr(text, std.length(ind) + 2, std.length(text))
    else ind + '- ' + scalar(e) + '\n'
    for e in a
  ]),
  yaml(v, order=[]):: yamlObject(v, '', order),

  local jsonValue(v, ind) =
    if std.isObject(v) then
      (if std.length(v) == 0 then '{}' else
         '{\n' + std.join(',\n', [ind + '  ' + quote(k) + ': ' + jsonValue(v[k], ind + '  ') for k in std.objectFields(v)]) + '\n' + ind + '}')
    else if std.isArray(v) then
      (if std.length(v) == 0 then '[]' else
         '[\n' + std.join(',\n', [ind + '  ' + jsonValue(e, ind + '  ') for e in v]) + '\n' + ind + ']')
    else if std.isString(v) then quote(v)
    else if v == null then 'null'
    else std.toString(v),
  json(v):: jsonValue(v, '') + '\n',
}
