// The strict JSON checker the reliability tests and the fuzzers rely on: what it must accept,
// what it must refuse, and the rules of the reply document.
#include <gtest/gtest.h>

#include <string>

#include "json_check.h"

// Pins down the JSON checker by feeding it literal texts and comparing the verdict, and often the
// exact reason, with what is expected. The grammar tests pass whole texts to json_check through a
// small wrapper. The reply tests start from one consistent document, change a single spot in it by
// text substitution and hand the result to reply_check. Since the expected reasons are compared
// word for word, rewording a message in the checker, or changing which rule it reports first,
// makes these tests fail.
static bool valid(const std::string &text) {
  char why[256];
  return json_check(text.data(), text.size(), why, sizeof why) == 1;
}

// The long UTF-8 case walks the edges of the allowed ranges: U+0080, U+07FF, U+0800, U+D7FF,
// U+E000, U+10000 and U+10FFFF. The last two objects show that equal values are no clash and that
// an escaped name differing from its neighbour once decoded is accepted.
TEST(JsonCheck, AcceptsTheGrammar) {
  // clang-format off
  const std::string cases[] = {
      "0", "-0", "1.5", "-12.25e+3", "1E-2", "true", "false", "null", "\"\"",
      " [ 1 , 2 ]\r\n\t", "{}", "[]", "{\"a\":{\"b\":[null,{}]}}",
      "\"\\\" \\\\ \\/ \\b \\f \\n \\r \\t \\u00e9 \\uD83C\\uDF21\"",
      "\"\x7f\"",                                         // DEL is no control byte in JSON
      "\"\xc2\x80\xdf\xbf\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xf0\x90\x80\x80\xf4\x8f\xbf\xbf\"",
      "{\"a\":1,\"b\":1}", "{\"\\u0061\":1,\"b\":2}",
  };
  // clang-format on
  for (const std::string &c : cases)
    EXPECT_TRUE(valid(c)) << c;
}

TEST(JsonCheck, RefusesEverythingElse) {
  // clang-format off
  const std::string cases[] = {
      "", " ", "01", "-", "1.", ".5", "+1", "1e", "1e+", "0x10", "NaN", "Infinity", "-inf",
      "tru", "nul", "True", "[1,]", "[,1]", "{\"a\":1,}", "{a:1}", "{\"a\" 1}", "[1 2]", "1 2",
      "\"abc", "\"a\tb\"", "\"a\nb\"", std::string("\"a\0b\"", 5), "\"\\x41\"", "\"\\u12\"",
      "\"\\uD83C\"", "\"\\uDF21\"", "\"\\uD83Cx\"", "\"\\uD83C\\u0041\"",
      "\"\x80\"", "\"\xc3\"", "\"\xc3(\"", "\"\xc0\xaf\"", "\"\xc1\xbf\"", "\"\xe0\x9f\xbf\"",
      "\"\xed\xa0\x80\"", "\"\xf0\x8f\xbf\xbf\"", "\"\xf4\x90\x80\x80\"", "\"\xf5\x80\x80\x80\"",
      "\"\xff\"", "{\"a\":1,\"a\":2}", "{\"a\":1,\"\\u0061\":2}", "%% not json %%",
      std::string(300, '[') + std::string(300, ']'),
  };
  // clang-format on
  for (const std::string &c : cases)
    EXPECT_FALSE(valid(c)) << c;
}

TEST(JsonCheck, SaysWhereAndWhy) {
  char why[128];
  // Positions count from 0: bracket, digit, comma and quote take bytes 0 to 3, so the bad lead
  // byte is byte 4. The length 8 covers the whole text without its terminator.
  EXPECT_EQ(json_check("[1,\"\xc3(\"]", 8, why, sizeof why), 0);
  EXPECT_STREQ(why, "byte 4: byte 0xc3 is not part of well-formed UTF-8");
}

// The figures must stay consistent with each other: cpu-p averages 52.50 and 55.00 to 53.75 with a
// maximum of 55.00, and soc has the single reading 45.00. Fan 2 is left out and Fan 3 reads -0, so
// a gap in the fans and a negative zero both have to pass. The tests below search for pieces of
// this text, so an edit here can break their substitutions.
static const std::string REPLY =
    "{\"ok\":true,\"groups\":[{\"id\":\"cpu-p\",\"label\":\"CPU performance cores\",\"note\":"
    "\"SMC Tp* keys\",\"avg\":53.75,\"max\":55.00,\"n\":2},{\"id\":\"soc\",\"label\":\"SoC die\","
    "\"note\":\"PMU tdie sensors (HID)\",\"avg\":45.00,\"max\":45.00,\"n\":1}],\"fans\":[{\"name\":"
    "\"Fan 1\",\"rpm\":1200,\"min\":0,\"max\":4900},{\"name\":\"Fan 3\",\"rpm\":-0}],\"power\":{"
    "\"system_w\":12.50},\"sensors\":[{\"name\":\"HID sensor\",\"group\":null,\"source\":\"hid\","
    "\"c\":35.00},{\"name\":\"PMU tdie1\",\"group\":\"soc\",\"source\":\"hid\",\"c\":45.00},"
    "{\"name\":\"Tp01\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":52.50},{\"name\":\"Tp05\","
    "\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":55.00}]}\n";

// Changes only the first occurrence, in a by-value copy, so the shared document stays intact.
static std::string replaced(std::string text, const std::string &from, const std::string &to) {
  size_t at = text.find(from);
  // A search text that no longer occurs fails the test here; otherwise the case would run on an
  // unchanged document.
  EXPECT_NE(at, std::string::npos) << from;
  // The guard matters because std::string::replace throws when given npos as its position.
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// An empty result means the line was accepted. The reason is copied into the returned string
// before the local buffer goes away.
static std::string reply_error(const std::string &line) {
  char why[256];
  return reply_check(line.data(), line.size(), why, sizeof why) ? "" : why;
}

TEST(ReplyCheck, AcceptsReplyDocuments) {
  EXPECT_EQ(reply_error(REPLY), "");
  EXPECT_EQ(reply_error("{\"ok\":true,\"groups\":[],\"fans\":[],\"power\":{},\"sensors\":[]}\n"),
            "");
  // Readings 1.004 and 1.006 print as 1.00 and 1.01; their mean 1.005 as either.
  std::string rounding = "{\"ok\":true,\"groups\":[{\"id\":\"gpu\",\"label\":\"GPU\",\"note\":"
                         "\"SMC Tg* keys\",\"avg\":AVG,\"max\":1.01,\"n\":2}],\"fans\":[],"
                         "\"power\":{},\"sensors\":[{\"name\":\"Tg0a\",\"group\":\"gpu\","
                         "\"source\":\"smc\",\"c\":1.00},{\"name\":\"Tg0b\",\"group\":"
                         "\"gpu\",\"source\":\"smc\",\"c\":1.01}]}\n";
  EXPECT_EQ(reply_error(replaced(rounding, "AVG", "1.00")), "");
  EXPECT_EQ(reply_error(replaced(rounding, "AVG", "1.01")), "");
  // 1.02 lies 0.015 from the mean of the printed readings, while 1.00 and 1.01 each lie 0.005 from
  // it.
  EXPECT_EQ(reply_error(replaced(rounding, "AVG", "1.02")),
            "group gpu: avg 1.02, its sensors' mean 1.0050");
  EXPECT_EQ(reply_error(replaced(REPLY, "12.50", "1000.00")), "");          // 999.996 rounded
  EXPECT_EQ(reply_error(replaced(REPLY, "\"max\":4900", "\"max\":0")), ""); // 0.4 rounded
}

TEST(ReplyCheck, RefusesWhatThePluginMustNotWrite) {
  // The leading comma lets copies follow an existing sensor directly. A null group leaves the
  // group counts alone, and the smc source keeps the HID-first order, so only the total breaks a
  // rule.
  std::string sensor = ",{\"name\":\"x\",\"group\":null,\"source\":\"smc\",\"c\":40.00}";
  std::string many;
  // The base document has 4 sensors, and 4 + 509 = 513 is the smallest count over the limit.
  for (int i = 0; i < 509; i++)
    many += sensor;
  // Because only the first match changes, turning the first "hid" into "smc" alters sensor 0, and
  // the complaint then falls on sensor 1, which is still HID.
  struct Case {
    std::string line, why;
  } cases[] = {
      {REPLY.substr(0, REPLY.size() - 1), "the line does not end in a line feed"},
      {replaced(REPLY, "\"ok\":true", "\"ok\": true"), "whitespace between tokens"},
      {replaced(REPLY, "\"ok\":true", "\"ok\":false"), "ok is not true"},
      {replaced(REPLY, ",\"power\":{\"system_w\":12.50}", ""),
       "the reply lacks \"power\" in its place"},
      {replaced(REPLY, "]}\n", "],\"extra\":1}\n"), "the reply has an unexpected member"},
      {replaced(REPLY, "\"n\":2", "\"n\":3"), "group cpu-p: n is 3, 2 sensors name it"},
      {replaced(REPLY, "\"max\":55.00", "\"max\":54.00"),
       "group cpu-p: max 54.00, its sensors' largest 55.00"},
      {replaced(REPLY, "53.75", "53.77"), "group cpu-p: avg 53.77, its sensors' mean 53.7500"},
      {replaced(REPLY, "53.75", "5.375e1"), "cpu-p is not a number written as -d.2: 5.375e1"},
      {replaced(REPLY, "\"c\":35.00", "\"c\":35"), "sensor 0 is not a number written as -d.2: 35"},
      {replaced(REPLY, "\"c\":35.00", "\"c\":0.99"),
       "sensor 0: 0.99 degrees is outside 1.00 to 150.00"},
      {replaced(REPLY, "\"group\":\"soc\"", "\"group\":\"SOC\""),
       "sensor 1: group is neither null nor a group id"},
      {replaced(REPLY, "\"group\":\"soc\"", "\"group\":null"),
       "group soc: n is 1, 0 sensors name it"},
      {replaced(REPLY, "\"group\":null", "\"group\":\"gpu\""),
       "group gpu is missing, 1 sensors name it"},
      {replaced(REPLY, "\"source\":\"hid\"", "\"source\":\"smc\""),
       "sensor 1: a HID sensor after an SMC sensor"},
      {replaced(REPLY, "\"source\":\"hid\"", "\"source\":\"HID\""),
       "sensor 0: source is neither \"hid\" nor \"smc\""},
      {replaced(REPLY, "\"SoC die\"", "\"SoC\""), "group soc: wrong label or note"},
      {replaced(REPLY, "{\"id\":\"cpu-p\"",
                "{\"id\":\"soc\",\"label\":\"SoC die\",\"note\":"
                "\"PMU tdie sensors (HID)\",\"avg\":45.00,\"max\":"
                "45.00,\"n\":1},{\"id\":\"cpu-p\""),
       "group cpu-p out of order or repeated"},
      {replaced(REPLY, "\"Fan 3\"", "\"Fan 1\""), "Fan 1 after Fan 1"},
      {replaced(REPLY, "\"Fan 3\"", "\"Fan 5\""), "a fan's name is not \"Fan 1\" to \"Fan 4\""},
      {replaced(REPLY, "\"rpm\":-0", "\"rpm\":-0.5"), "rpm is not a number written as -d: -0.5"},
      {replaced(REPLY, "\"max\":4900", "\"max\":-1"),
       "Fan 1: max is not a whole number of 0 or more"},
      {replaced(REPLY, "\"min\":0", "\"min\":-1"), "Fan 1: min is not a whole number of 0 or more"},
      {replaced(REPLY, "\"min\":0,\"max\":4900", "\"max\":4900,\"min\":0"),
       "a fan has an unexpected member"},
      {replaced(REPLY, "12.50", "1000.01"), "system_w is not a number from 0.00 to 1000.00"},
      {replaced(REPLY, "Tp05\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":55.00}",
                "Tp05\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":55.00}" + many),
       "513 sensors, more than 512"},
      {replaced(REPLY, "Tp01", "T\xffp01"), "byte 464: byte 0xff is not part of well-formed UTF-8"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(reply_error(c.line), c.why) << c.line;
}
