// The profile parser and writer: accepted forms with their canonical text, rejected lines
// with their exact messages, limits, files, and the round trip of the shipped profiles.
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <string>

#include "standin/standin_support.h"

using namespace standin_test;

namespace {

struct Accepted {
  const char *profile;
  const char *canonical;
};

const Accepted accepted[] = {
    // Quoting is transparent for KEY and TYPE; hex digits in either case. DATA is written by
    // its bytes: a number of the key's type where the bytes hold one, else hex.
    {"smc Tp01 \"flt \" 4 00004842", "smc \"Tp01\" \"flt \" 4 =50\n"},
    {"smc \"#KEY\" ui32 4 000005B7", "smc \"#KEY\" \"ui32\" 4 =1463\n"},
    {"smc Tp01 \"flt \" 4 00004842ff", "smc \"Tp01\" \"flt \" 4 00004842ff\n"},
    {"smc Tp01 \"flt \" 4 0100c07f,0000c0ff", "smc \"Tp01\" \"flt \" 4 0100c07f,0000c0ff\n"},
    {"smc Tp01 \"flt \" 4 0000c07f", "smc \"Tp01\" \"flt \" 4 =nan\n"},
    {"smc \"BNum\" \"hex_\" 2 -,00,0001", "smc \"BNum\" \"hex_\" 2 0000,0000,0001\n"},
    {"smc \"BNum\" \"hex_\" 0 -,0000", "smc \"BNum\" \"hex_\" 0 -,-\n"},
    // Escapes: quote, backslash, any byte.
    {"smc \"\\x00\\x01\\\"\\\\\" \"a\\x7f\\x80 \" 0 -",
     "smc \"\\x00\\x01\\\"\\\\\" \"a\\x7f\\x80 \" 0 -\n"},
    // Lists of every kind of entry, options in either order, decimal or hex.
    {"smc Tp01 \"flt \" 2 00004842,fail,-,read-fail,=1.5 read-result=7 info-result=0x85",
     "smc \"Tp01\" \"flt \" 2 =50,fail,=0,read-fail,=1.5 info-result=0x85 read-result=0x07\n"},
    {"smc Tp01 \"flt \" 4 - info-result=0 read-result=0x0", "smc \"Tp01\" \"flt \" 4 =0\n"},
    // =NUMBER in every type, written back as the number it encodes.
    {"smc F0Ac \"flt \" 4 =2410.6,=-0,=nan,=inf,=-inf,=1e-3",
     "smc \"F0Ac\" \"flt \" 4 =2410.6,=-0,=nan,=inf,=-inf,=0.001\n"},
    {"smc Ts0P sp78 2 =-0.5,=40.5,=-128,=127.99609375,=1E1",
     "smc \"Ts0P\" \"sp78\" 2 =-0.5,=40.5,=-128,=127.99609375,=10\n"},
    {"smc F0Mx fpe2 2 =16383.75,=0,=2.25", "smc \"F0Mx\" \"fpe2\" 2 =16383.75,=0,=2.25\n"},
    {"smc FNum \"ui8 \" 1 =255,=0", "smc \"FNum\" \"ui8 \" 1 =255,=0\n"},
    {"smc AC-I ui16 2 =258,=65535", "smc \"AC-I\" \"ui16\" 2 =258,=65535\n"},
    {"smc \"#KEY\" ui32 4 =4294967295,=1.0e3", "smc \"#KEY\" \"ui32\" 4 =4294967295,=1000\n"},
    // A full 32 bytes of data, SIZE with leading zeros, SIZE unrelated to the data.
    {"smc RPlt \"ch8*\" 0032 "
     "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff",
     "smc \"RPlt\" \"ch8*\" 32 "
     "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff\n"},
    {"smc Tp01 \"flt \" 255 00", "smc \"Tp01\" \"flt \" 255 =0\n"},
    {"smc \"RPlt\" \"ch8*\" 255 -",
     "smc \"RPlt\" \"ch8*\" 255 "
     "0000000000000000000000000000000000000000000000000000000000000000\n"},
    {"smc-index-fail 4294967295", "smc-index-fail 4294967295\n"},
    // hid: values, names, options; bare - is no name, quoted "-" is the name "-".
    {"hid 46.2,nan,inf,-inf,- \"PMU tdie1\" page=0xff00 usage=0x5",
     "hid 46.2,nan,inf,-inf,- \"PMU tdie1\"\n"},
    {"hid - -", "hid - -\n"},
    {"hid 1 \"-\"", "hid 1 \"-\"\n"},
    {"hid 1e3 \"a b\" usage=2 page=1", "hid 1000 \"a b\" page=0x0001 usage=2\n"},
    {"hid 0.1 \"\"", "hid 0.1 \"\"\n"},
    {"hid -40 Temp\xC3\xA9rature", "hid -40 \"Temp\xC3\xA9rature\"\n"},
    {"hid 25 \"tab\\x09\\xc3\\xa9\\x22\"", "hid 25 \"tab\\x09\xc3\xa9\\\"\"\n"},
    // A "Product" that is no name: another type, or a string that does not convert.
    {"hid 40 - product=number", "hid 40 - product=number\n"},
    {"hid 40 - product=data usage=2", "hid 40 - usage=2 product=data\n"},
    {"hid 40 - product=other", "hid 40 - product=other\n"},
    {"hid 40 - product=unconvertible", "hid 40 - product=unconvertible\n"},
    {"hid 40 - product=none", "hid 40 -\n"},
    {"hid 40 x product=string", "hid 40 \"x\"\n"},
    // Comments, blank lines, blanks and tabs, CRLF, a byte order mark, no final newline; the
    // writer puts smc lines first, then smc-index-fail, then hid.
    {"\xEF\xBB\xBF# a comment\r\n\r\n  \t# indented comment\nhid\t30  x\r\n smc-index-fail 03 "
     "\n\tsmc TC0P sp78 2 2880",
     "smc \"TC0P\" \"sp78\" 2 =40.5\nsmc-index-fail 3\nhid 30 \"x\"\n"},
    {"", ""},
    {"# only a comment", ""},
    // machine lines come first, model, chip, os-version, whatever their order in the profile;
    // their text is any bytes but zero (written back as \xHH where not UTF-8 or a control).
    {"hid 30 x\nmachine os-version 14.2\nmachine chip \"Apple M1\"\nmachine model "
     "MacBookAir10,1",
     "machine model \"MacBookAir10,1\"\nmachine chip \"Apple M1\"\nmachine os-version "
     "\"14.2\"\nhid 30 \"x\"\n"},
    {"machine chip \"\\xff\\x01\\\"\"", "machine chip \"\\xff\\x01\\\"\"\n"},
    {"machine model \"\"", "machine model \"\"\n"},
};

TEST(StandinProfile, AcceptedFormsGiveTheirCanonicalText) {
  for (const Accepted &a : accepted) {
    SCOPED_TRACE(a.profile);
    load(a.profile);
    EXPECT_EQ(canonical(), a.canonical);
    // The canonical text is accepted and is its own canonical text.
    load(a.canonical);
    EXPECT_EQ(canonical(), a.canonical);
  }
  standin_reset();
}

struct Rejected {
  const char *line;
  const char *message; // after "m.profile:2: "
};

const Rejected rejected[] = {
    {"bogus 1", "unknown directive \"bogus\" (expected smc, smc-index-fail, hid or machine)"},
    {"SMC Tp01 \"flt \" 4 -",
     "unknown directive \"SMC\" (expected smc, smc-index-fail, hid or machine)"},
    {"smc Tp01 \"flt \" 4", "smc needs KEY TYPE SIZE DATA, found 3 fields"},
    {"smc", "smc needs KEY TYPE SIZE DATA, found 0 fields"},
    {"smc Tp1 \"flt \" 4 -", "KEY \"Tp1\" is 3 bytes, not 4"},
    {"smc \"Tp01 \" \"flt \" 4 -", "KEY \"Tp01 \" is 5 bytes, not 4"},
    {"smc Tp01 flt 4 -", "TYPE \"flt\" is 3 bytes, not 4"},
    {"smc Tp01 \"flt \" 256 -", "SIZE \"256\" is not a decimal number from 0 to 255"},
    {"smc Tp01 \"flt \" 0x4 -", "SIZE \"0x4\" is not a decimal number from 0 to 255"},
    {"smc Tp01 \"flt \" -1 -", "SIZE \"-1\" is not a decimal number from 0 to 255"},
    {"smc Tp01 \"flt \" 4 123", "DATA entry \"123\" has an odd number of hex digits"},
    {"smc Tp01 \"flt \" 4 12zz",
     "DATA entry \"12zz\" is none of: hex digits, -, fail, read-fail, =NUMBER"},
    {"smc Tp01 \"flt \" 4 0x12",
     "DATA entry \"0x12\" is none of: hex digits, -, fail, read-fail, =NUMBER"},
    {"smc Tp01 \"flt \" 4 FAIL",
     "DATA entry \"FAIL\" is none of: hex digits, -, fail, read-fail, =NUMBER"},
    {"smc Tp01 \"flt \" 4 read-failed",
     "DATA entry \"read-failed\" is none of: hex digits, -, fail, read-fail, =NUMBER"},
    {"smc Tp01 \"flt \" 4 "
     "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff00",
     "DATA entry \"00112233445566778899aabbccddeeff00112233...\" has 33 bytes, at most 32"},
    {"smc Tp01 \"flt \" 4 01,,02", "DATA has an empty entry"},
    {"smc Tp01 \"flt \" 4 01,", "DATA has an empty entry"},
    {"smc Tp01 \"flt \" 4 \"\"", "DATA has an empty entry"},
    {"smc Tp01 \"hex_\" 2 =1",
     "DATA entry \"=1\": =NUMBER cannot encode type \"hex_\" (only \"flt \", \"sp78\", "
     "\"fpe2\", \"ui8 \", \"ui16\" and \"ui32\")"},
    {"smc Tp01 \"FLT \" 4 =1",
     "DATA entry \"=1\": =NUMBER cannot encode type \"FLT \" (only \"flt \", \"sp78\", "
     "\"fpe2\", \"ui8 \", \"ui16\" and \"ui32\")"},
    {"smc FNum \"ui8 \" 1 =300", "DATA entry \"=300\" is out of range for \"ui8 \" (0 to 255)"},
    {"smc FNum \"ui8 \" 1 =-1", "DATA entry \"=-1\" is out of range for \"ui8 \" (0 to 255)"},
    {"smc FNum ui16 2 =65536", "DATA entry \"=65536\" is out of range for \"ui16\" (0 to 65535)"},
    {"smc FNum ui32 4 =4294967296",
     "DATA entry \"=4294967296\" is out of range for \"ui32\" (0 to 4294967295)"},
    {"smc FNum ui16 2 =1.5", "DATA entry \"=1.5\" is not a whole number, as \"ui16\" needs"},
    {"smc Ts01 sp78 2 =40.3", "DATA entry \"=40.3\" is not a multiple of 1/256, as \"sp78\" needs"},
    {"smc Ts01 fpe2 2 =1.1", "DATA entry \"=1.1\" is not a multiple of 1/4, as \"fpe2\" needs"},
    {"smc Ts01 sp78 2 =128",
     "DATA entry \"=128\" is out of range for \"sp78\" (-128 to 127.99609375)"},
    {"smc Ts01 sp78 2 =-128.00390625",
     "DATA entry \"=-128.00390625\" is out of range for \"sp78\" (-128 to 127.99609375)"},
    {"smc F0Mx fpe2 2 =16384",
     "DATA entry \"=16384\" is out of range for \"fpe2\" (0 to 16383.75)"},
    {"smc FNum \"ui8 \" 1 =nan", "DATA entry \"=nan\": \"ui8 \" has no nan or infinity"},
    {"smc Ts01 sp78 2 =-inf", "DATA entry \"=-inf\": \"sp78\" has no nan or infinity"},
    {"smc Tp01 \"flt \" 4 =1e39",
     "DATA entry \"=1e39\" is out of range for \"flt \" (a single-precision float)"},
    {"smc Tp01 \"flt \" 4 =abc",
     "DATA entry \"=abc\": =NUMBER needs a decimal number, nan, inf or -inf"},
    {"smc Tp01 \"flt \" 4 =", "DATA entry \"=\": =NUMBER needs a decimal number, nan, inf or -inf"},
    {"smc Tp01 \"flt \" 4 =.5",
     "DATA entry \"=.5\": =NUMBER needs a decimal number, nan, inf or -inf"},
    {"smc Tp01 \"flt \" 4 =1.",
     "DATA entry \"=1.\": =NUMBER needs a decimal number, nan, inf or -inf"},
    {"smc Tp01 \"flt \" 4 =+1",
     "DATA entry \"=+1\": =NUMBER needs a decimal number, nan, inf or -inf"},
    {"smc Tp01 \"flt \" 4 =0x10",
     "DATA entry \"=0x10\": =NUMBER needs a decimal number, nan, inf or -inf"},
    {"smc Tp01 \"flt \" 4 =1e",
     "DATA entry \"=1e\": =NUMBER needs a decimal number, nan, inf or -inf"},
    {"smc Tp01 \"flt \" 4 =NaN",
     "DATA entry \"=NaN\": =NUMBER needs a decimal number, nan, inf or -inf"},
    {"smc Tp01 \"flt \" 4 =0.0000000000000000000000000000000000000000000000000000000000000000001",
     "DATA entry \"=0.0000000000000000000000000000000000000...\": number longer than 64 "
     "characters"},
    {"smc Tp01 \"flt \" 4 - info-result=256",
     "info-result value \"256\" is not a number from 0 to 255"},
    {"smc Tp01 \"flt \" 4 - read-result=", "read-result value \"\" is not a number from 0 to 255"},
    {"smc Tp01 \"flt \" 4 - read-result=0x",
     "read-result value \"0x\" is not a number from 0 to 255"},
    {"smc Tp01 \"flt \" 4 - foo=1",
     "unknown option \"foo=1\" (smc takes info-result=N and read-result=N)"},
    {"smc Tp01 \"flt \" 4 - extra",
     "unknown option \"extra\" (smc takes info-result=N and read-result=N)"},
    {"smc Tp01 \"flt \" 4 - page=1",
     "unknown option \"page=1\" (smc takes info-result=N and read-result=N)"},
    {"smc Tp01 \"flt \" 4 - read-result=1 read-result=2", "option read-result given twice"},
    {"smc-index-fail", "smc-index-fail takes one index, found 0 fields"},
    {"smc-index-fail 1 2", "smc-index-fail takes one index, found 2 fields"},
    {"smc-index-fail -1", "index \"-1\" is not a decimal number from 0 to 4294967295"},
    {"smc-index-fail 4294967296",
     "index \"4294967296\" is not a decimal number from 0 to 4294967295"},
    {"smc-index-fail 0x1", "index \"0x1\" is not a decimal number from 0 to 4294967295"},
    {"hid 1", "hid needs VALUE NAME, found 1 field"},
    {"hid abc x", "VALUE entry \"abc\" is none of: a decimal number, nan, inf, -inf, -"},
    {"hid 1,,2 x", "VALUE has an empty entry"},
    {"hid 1e999 x", "VALUE entry \"1e999\" is out of range"},
    {"hid 1 x page=0x10000", "page value \"0x10000\" is not a number from 0 to 0xffff"},
    {"hid 1 x usage=-5", "usage value \"-5\" is not a number from 0 to 0xffff"},
    {"hid 1 x colour=red",
     "unknown option \"colour=red\" (hid takes page=N, usage=N and product=KIND)"},
    {"hid 1 x page=1 page=1", "option page given twice"},
    {"hid 1 x y", "unknown option \"y\" (hid takes page=N, usage=N and product=KIND)"},
    {"hid 1 - product=text",
     "product value \"text\" is not one of none, string, unconvertible, number, data and other"},
    {"hid 1 x product=number", "a hid line with product=number has no name: NAME must be -"},
    {"hid 1 \"-\" product=unconvertible",
     "a hid line with product=unconvertible has no name: NAME must be -"},
    {"hid 1 - product=string", "a hid line with product=string needs a NAME"},
    {"hid 1 \"ab\\x00cd\"", "hid name \"ab\\x00cd\" holds a zero byte"},
    // A name is what a CoreFoundation string holds: escapes give no bytes beyond UTF-8.
    {"hid 1 \"ab\\xff\"", "hid name \"ab\\xff\" is not valid UTF-8 (byte 0xff)"},
    {"hid 1 \"\\xc3\"", "hid name \"\\xc3\" is not valid UTF-8 (byte 0xc3)"},
    {"hid 1 \"\\xe0\\x90\\x80\"",
     "hid name \"\\xe0\\x90\\x80\" is not valid UTF-8 (byte 0xe0)"}, // overlong
    {"hid 1 \"\\xed\\xb0\\x80\"",
     "hid name \"\\xed\\xb0\\x80\" is not valid UTF-8 (byte 0xed)"}, // lone surrogate
    // Quoting.
    {"hid 1 \"abc", "unterminated quoted field"},
    {"hid 1 \"abc\\", "unterminated quoted field"},
    {"hid 1 \"a\\qb\"", "unknown escape \\q (a quoted field knows \\\", \\\\ and \\xHH)"},
    {"hid 1 \"a\\n\"", "unknown escape \\n (a quoted field knows \\\", \\\\ and \\xHH)"},
    {"hid 1 \"a\\\xC3\xA9\"", "unknown escape: backslash before byte 0xc3"},
    {"hid 1 \"a\\x4\"", "\\x must be followed by two hex digits"},
    {"hid 1 \"a\\x4g\"", "\\x must be followed by two hex digits"},
    {"hid 1 \"ab\"c", "text after a closing quote"},
    {"hid 1 \"a\"\"b\"", "text after a closing quote"},
    {"hid 1 ab\"c\"", "quote inside an unquoted field"},
    {"hid 1 a\\x41", "backslash outside quotes (escapes work only in quotes)"},
    // Raw bytes.
    {"hid 1 \"a\x01\"", "control byte 0x01 (inside quotes it can be written \\x01)"},
    {"hid 1 a\rb", "control byte 0x0d (inside quotes it can be written \\x0d)"},
    {"# comment \x7f", "control byte 0x7f (inside quotes it can be written \\x7f)"},
    {"hid 1 \"\xff\"", "invalid UTF-8 (byte 0xff)"},
    {"hid 1 \"\xC0\xAF\"", "invalid UTF-8 (byte 0xc0)"},         // overlong
    {"hid 1 \"\xE0\x90\x80\"", "invalid UTF-8 (byte 0xe0)"},     // overlong, three bytes
    {"hid 1 \"\xED\xA0\x80\"", "invalid UTF-8 (byte 0xed)"},     // surrogate
    {"hid 1 \"\xF4\x90\x80\x80\"", "invalid UTF-8 (byte 0xf4)"}, // above U+10FFFF
    {"hid 1 \"\xE2\x82\"", "invalid UTF-8 (byte 0xe2)"},         // cut short
    {"hid 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16", "too many fields (at most 16)"},
    {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
     "unknown directive \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...\" (expected smc, "
     "smc-index-fail, hid or machine)"},
    // machine WHAT TEXT: one of three names, each once, any bytes but zero, at most 255.
    {"machine model", "machine needs WHAT TEXT, found 1 field"},
    {"machine model a b", "machine needs WHAT TEXT, found 3 fields"},
    {"machine Model x", "unknown machine name \"Model\" (expected model, chip or os-version)"},
    {"machine hw.model x",
     "unknown machine name \"hw.model\" (expected model, chip or os-version)"},
    {"machine chip \"Apple\\x00M1\"", "machine chip \"Apple\\x00M1\" holds a zero byte"},
};

TEST(StandinProfile, RejectedLinesGiveFileLineAndReason) {
  for (const Rejected &r : rejected) {
    SCOPED_TRACE(r.line);
    std::string profile = std::string("# machine\n") + r.line + "\nhid 30 later\n";
    EXPECT_EQ(load_error(profile), std::string("m.profile:2: ") + r.message);
    // A failed load leaves no machine.
    EXPECT_EQ(canonical(), "");
  }
  standin_reset();
}

TEST(StandinProfile, ErrorsFoundAcrossLinesNameTheLaterLine) {
  EXPECT_EQ(load_error("smc-index-fail 3\nsmc-index-fail 4\n\nsmc-index-fail 3\n"),
            "m.profile:4: smc-index-fail 3 is listed twice");
  EXPECT_EQ(load_error("machine chip \"Apple M1\"\nmachine model x\nmachine chip x\n"),
            "m.profile:3: machine chip given twice");
  std::string nul = std::string("hid 1 x\nhid 2 \"a") + '\0' + "b\"\n";
  EXPECT_EQ(load_error(nul), "m.profile:2: control byte 0x00 (inside quotes it can be written "
                             "\\x00)");
  standin_reset();
}

TEST(StandinProfile, LimitsAreProfileErrors) {
  std::string keys;
  for (int i = 0; i < 16384; i++)
    keys += "smc Tp01 \"flt \" 4 -\n";
  load(keys);
  EXPECT_EQ(load_error(keys + "smc Tp02 \"flt \" 4 -\n"),
            "m.profile:16385: too many smc keys (at most 16384)");

  std::string services;
  for (int i = 0; i < 1024; i++)
    services += "hid 1 x\n";
  load(services);
  EXPECT_EQ(load_error(services + "hid 1 x\n"),
            "m.profile:1025: too many hid services (at most 1024)");

  std::string fails;
  for (int i = 0; i < 256; i++)
    fails += "smc-index-fail " + std::to_string(i) + "\n";
  load(fails);
  EXPECT_EQ(load_error(fails + "smc-index-fail 999\n"),
            "m.profile:257: too many smc-index-fail lines (at most 256)");

  std::string values = "hid 1";
  for (int i = 1; i < 16000; i++)
    values += ",1";
  std::string manyValues;
  for (int i = 0; i < 4; i++)
    manyValues += values + " x\n";
  load(manyValues); // 64000 values
  EXPECT_EQ(load_error(manyValues + values + " x\n"),
            "m.profile:5: too many VALUE entries (at most 65536 in a profile)");

  std::string model = "machine model \"" + std::string(255, 'm') + "\"\n";
  load(model);
  EXPECT_EQ(load_error("machine model \"" + std::string(256, 'm') + "\"\n"),
            "m.profile:1: machine model is 256 bytes, at most 255");

  std::string longLine = "hid 1 \"" + std::string(65536, 'a') + "\"";
  EXPECT_EQ(load_error(longLine), "m.profile:1: line longer than 65536 bytes");
  standin_reset();
}

TEST(StandinProfile, NamesShareALimitedArena) {
  std::string name(60000, 'n');
  std::string profile;
  for (int i = 0; i < 17; i++)
    profile += "hid 1 " + name + "\n"; // 1020000 bytes
  std::string rest(1048576 - 17 * 60000, 'r');
  load(profile + "hid 1 " + rest + "\n"); // exactly the limit
  EXPECT_EQ(load_error(profile + "hid 1 " + rest + "r\n"),
            "m.profile:18: the hid names are too long (at most 1048576 bytes in a profile)");
  standin_reset();
}

std::string temp_file(const std::string &content) {
  char path[] = "/tmp/standin_profile_XXXXXX";
  int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, content.data(), content.size()), ssize_t(content.size()));
  close(fd);
  return path;
}

TEST(StandinProfile, FilesLoadOrSayWhyNot) {
  char err[512];
  std::string path = temp_file("smc Tp01 \"flt \" 4 =50\nhid 1 x\n");
  EXPECT_EQ(standin_load_file(path.c_str(), err, sizeof err), 1) << err;
  EXPECT_EQ(canonical(), "smc \"Tp01\" \"flt \" 4 =50\nhid 1 \"x\"\n");
  unlink(path.c_str());

  EXPECT_EQ(standin_load_file("/nonexistent/x.profile", err, sizeof err), 0);
  EXPECT_STREQ(err, "/nonexistent/x.profile: cannot read: No such file or directory");
  EXPECT_EQ(standin_load_file("/tmp", err, sizeof err), 0);
  EXPECT_STREQ(err, "/tmp: cannot read: Is a directory");

  path = temp_file("# ok\nsmc Tp01 \"flt \" 4 =50\nsmc x\n");
  EXPECT_EQ(standin_load_file(path.c_str(), err, sizeof err), 0);
  EXPECT_EQ(std::string(err), path + ":3: smc needs KEY TYPE SIZE DATA, found 1 field");
  EXPECT_EQ(canonical(), "");
  unlink(path.c_str());

  path = temp_file(std::string((8u << 20) + 1, '#'));
  EXPECT_EQ(standin_load_file(path.c_str(), err, sizeof err), 0);
  EXPECT_EQ(std::string(err), path + ": larger than 8388608 bytes, the limit of a profile");
  unlink(path.c_str());
  standin_reset();
}

TEST(StandinProfile, MessagesAreCutToTheBuffer) {
  char err[16];
  memset(err, 'x', sizeof err);
  EXPECT_EQ(standin_load("bogus\n", "m.profile", err, sizeof err), 0);
  EXPECT_STREQ(err, "m.profile:1: un");
  EXPECT_EQ(standin_load("bogus\n", "m.profile", nullptr, 0), 0);
  standin_reset();
}

TEST(StandinProfile, WriterReportsWhatDoesNotFit) {
  load("hid 1 x\n");
  char out[64];
  EXPECT_EQ(standin_write_profile(out, sizeof out), 10);
  EXPECT_STREQ(out, "hid 1 \"x\"\n");
  EXPECT_EQ(standin_write_profile(out, 11), 10);
  EXPECT_EQ(standin_write_profile(out, 10), -1);
  EXPECT_EQ(standin_write_profile(nullptr, 0), -1);
  standin_reset();
}

TEST(StandinProfile, ShippedProfilesLoadAndRoundTrip) {
  for (const char *name : {"macbook-air-m1.profile", "macbook-air-m2.profile",
                           "macbook-pro-16-m4-max.profile", "example-with-fans.profile"}) {
    SCOPED_TRACE(name);
    std::string path = std::string(VT_PROFILES) + "/" + name;
    char err[512];
    ASSERT_EQ(standin_load_file(path.c_str(), err, sizeof err), 1) << err;
    std::string first = canonical();
    EXPECT_GT(first.size(), 0u);
    load(first);
    EXPECT_EQ(canonical(), first);
  }
  standin_reset();
}

TEST(StandinProfile, LoadingReplacesTheMachineAndItsFaults) {
  load("hid 1 x\n");
  standin_set_faults(STANDIN_FAULT_NO_HID_CLIENT);
  load("hid 2 y\n");
  EXPECT_EQ(canonical(), "hid 2 \"y\"\n");
  IOHIDEventSystemClientRef client = IOHIDEventSystemClientCreate(kCFAllocatorDefault);
  EXPECT_NE(client, nullptr);
  CFRelease(client);
  standin_reset();
  EXPECT_EQ(canonical(), "");
}

} // namespace
