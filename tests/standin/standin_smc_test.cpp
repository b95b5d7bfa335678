// The emulated AppleSMC: service lookup and open, and the key-info, read and by-index
// exchanges with their result bytes, DATA lists, options and failures.
#include <string>

#include "standin/standin_support.h"

using namespace standin_test;

namespace {

class StandinSmc : public Standin {
protected:
  io_connect_t conn = 0;
  void open(const std::string &profile) {
    load(profile);
    conn = open_smc();
    ASSERT_NE(conn, 0u);
  }
};

const char *const machine = "smc Tp01 \"flt \" 4 00004842\n"
                            "smc FNum \"ui8 \" 1 02\n"
                            "smc Ts0P sp78 2 2880 read-result=0x85\n"
                            "smc TB0T sp78 2 2880 info-result=0x85\n"
                            "smc Tp01 ui16 2 0102\n" // a second Tp01: lookups find the first
                            "hid 40 x\n";

TEST_F(StandinSmc, KeyInfoAnswersSizeTypeAndResult) {
  open(machine);
  struct Case {
    const char *key;
    uint32_t size;
    const char *type;
    uint8_t result;
  } cases[] = {
      {"Tp01", 4, "flt ", 0},    {"FNum", 1, "ui8 ", 0}, {"Ts0P", 2, "sp78", 0},
      {"TB0T", 2, "sp78", 0x85}, {"#KEY", 4, "ui32", 0}, // not listed: answered with the number of
                                                         // smc lines
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.key);
    Exchange e = key_info(conn, c.key);
    EXPECT_EQ(e.kr, 0);
    EXPECT_EQ(e.size(), c.size);
    EXPECT_EQ(e.type(), code(c.type));
    EXPECT_EQ(e.result(), c.result);
  }
  EXPECT_EQ(code("flt "), 0x666C7420u);
  Exchange unknown = key_info(conn, "Zzzz");
  EXPECT_EQ(unknown.kr, 0);
  EXPECT_EQ(unknown.result(), 0x84);
  EXPECT_EQ(unknown.size(), 0u);
}

TEST_F(StandinSmc, ReadAnswersDataAndResult) {
  open(machine);
  struct Case {
    const char *key;
    uint32_t size;
    uint8_t result;
    const char *data; // first 4 bytes
  } cases[] = {
      {"Tp01", 4, 0, "00004842"},    {"FNum", 1, 0, "02000000"},
      {"Ts0P", 2, 0x85, "28800000"}, // read-result: data still answered
      {"#KEY", 4, 0, "00000005"},    {"Tp01", 2, 0x87, "00000000"}, // size differs from the key's
      {"Tp01", 5, 0x87, "00000000"}, {"#KEY", 2, 0x87, "00000000"},
      {"#KEY", 8, 0x87, "00000000"}, {"Zzzz", 4, 0x84, "00000000"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.key);
    Exchange e = read_key(conn, c.key, c.size);
    EXPECT_EQ(e.kr, 0);
    EXPECT_EQ(e.result(), c.result);
    EXPECT_EQ(e.data(4), c.data);
  }
}

TEST_F(StandinSmc, ByIndexNumbersTheSmcLines) {
  open(machine);
  const char *keys[] = {"Tp01", "FNum", "Ts0P", "TB0T", "Tp01"};
  for (uint32_t i = 0; i < 5; i++) {
    Exchange e = by_index(conn, i);
    EXPECT_EQ(e.kr, 0);
    EXPECT_EQ(e.result(), 0);
    EXPECT_EQ(e.key(), code(keys[i])) << i;
  }
  for (uint32_t i : {5u, 6u, 0xFFFFFFFFu}) { // "#KEY" has no index
    Exchange e = by_index(conn, i);
    EXPECT_EQ(e.kr, 0);
    EXPECT_EQ(e.result(), 0xB8) << i;
  }
}

TEST_F(StandinSmc, AListedKeyCountIsAnsweredAsListed) {
  open("smc \"#KEY\" ui32 4 000005b7\nsmc Tp01 \"flt \" 4 -\n");
  Exchange e = read_key(conn, "#KEY", 4);
  EXPECT_EQ(e.result(), 0);
  EXPECT_EQ(e.data(4), "000005b7");
  EXPECT_EQ(by_index(conn, 0).key(), code("#KEY"));
}

TEST_F(StandinSmc, NumbersAreEncodedInTheKeysType) {
  struct Case {
    const char *type;
    const char *number;
    const char *bytes;
  } cases[] = {
      {"flt ", "50", "00004842"},   {"flt ", "-0.5", "000000bf"},
      {"flt ", "nan", "0000c07f"},  {"flt ", "-inf", "000080ff"},
      {"sp78", "-0.5", "ff80"},     {"sp78", "40.5", "2880"},
      {"sp78", "-128", "8000"},     {"sp78", "127.99609375", "7fff"},
      {"fpe2", "16383.75", "ffff"}, {"fpe2", "2.25", "0009"},
      {"ui16", "258", "0102"},      {"ui8 ", "255", "ff"},
      {"ui32", "256", "00000100"},  {"ui32", "4294967295", "ffffffff"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.type) + " =" + c.number);
    open(std::string("smc Test \"") + c.type + "\" 4 =" + c.number + "\n");
    Exchange e = read_key(conn, "Test", 4);
    EXPECT_EQ(e.result(), 0);
    std::string hex(c.bytes);
    EXPECT_EQ(e.data(32), hex + std::string(64 - hex.size(), '0'));
  }
}

TEST_F(StandinSmc, KeyInfoTakesTheNextEntryAndReadAnswersIt) {
  open("smc Tp01 \"flt \" 4 01,fail,-,read-fail,02\n");
  // Before any key info the first entry counts.
  EXPECT_EQ(read_key(conn, "Tp01", 4).data(2), "0100");
  const char *expected[] = {"01", "fail", "00", "read-fail", "02", "01", "fail"};
  for (const char *want : expected) {
    SCOPED_TRACE(want);
    Exchange info = key_info(conn, "Tp01");
    Exchange value = read_key(conn, "Tp01", 4);
    // Reads do not move on: the same entry again.
    Exchange again = read_key(conn, "Tp01", 4);
    if (std::string(want) == "fail") {
      EXPECT_NE(info.kr, 0);
      // The failing exchange still answers, so that ignoring the error would show.
      EXPECT_EQ(info.size(), 4u);
      EXPECT_EQ(info.type(), code("flt "));
      EXPECT_EQ(info.result(), 0);
      EXPECT_NE(value.kr, 0);
      EXPECT_NE(again.kr, 0);
    } else if (std::string(want) == "read-fail") {
      // Key info answers as for any key; only the reads fail.
      EXPECT_EQ(info.kr, 0);
      EXPECT_EQ(info.size(), 4u);
      EXPECT_EQ(info.result(), 0);
      EXPECT_NE(value.kr, 0);
      EXPECT_NE(again.kr, 0);
    } else {
      EXPECT_EQ(info.kr, 0);
      EXPECT_EQ(value.kr, 0);
      EXPECT_EQ(value.data(1), want);
      EXPECT_EQ(again.data(1), want);
    }
  }
}

TEST_F(StandinSmc, EachKeyHasItsOwnTurn) {
  open("smc Aaaa \"ui8 \" 1 01,02\nsmc Bbbb \"ui8 \" 1 0a,0b,0c\n");
  std::string seen;
  for (int i = 0; i < 3; i++) {
    key_info(conn, "Aaaa");
    seen += read_key(conn, "Aaaa", 1).data(1);
    key_info(conn, "Bbbb");
    key_info(conn, "Bbbb");
    seen += read_key(conn, "Bbbb", 1).data(1) + " ";
  }
  EXPECT_EQ(seen, "010b 020a 010c ");
}

TEST_F(StandinSmc, IndexFailFailsThatIndexOnly) {
  open("smc Aaaa \"ui8 \" 1 01\nsmc Bbbb \"ui8 \" 1 02\nsmc-index-fail 1\nsmc-index-fail 7\n");
  EXPECT_EQ(by_index(conn, 0).kr, 0);
  Exchange failed = by_index(conn, 1);
  EXPECT_NE(failed.kr, 0);
  EXPECT_EQ(failed.key(), code("Bbbb"));
  Exchange beyond = by_index(conn, 7);
  EXPECT_NE(beyond.kr, 0);
  EXPECT_EQ(beyond.result(), 0xB8);
  EXPECT_EQ(by_index(conn, 2).kr, 0);
  EXPECT_EQ(key_info(conn, "Bbbb").kr, 0);
}

TEST_F(StandinSmc, AnswerIsTheRequestWithTheAnswerFieldsFilled) {
  open(machine);
  uint8_t in[RECORD], out[RECORD], expected[RECORD];
  request(in, 9, "FNum", 0, 0);
  memset(out, 0xAA, sizeof out);
  size_t outSize = 200;
  ASSERT_EQ(IOConnectCallStructMethod(conn, 2, in, RECORD, out, &outSize), 0);
  EXPECT_EQ(outSize, RECORD);
  memcpy(expected, in, RECORD);
  put32(expected, AT_INFO_SIZE, 1);
  put32(expected, AT_INFO_TYPE, code("ui8 "));
  EXPECT_EQ(0, memcmp(out, expected, RECORD));

  request(in, 5, "Tp01", 4, 0);
  memset(out, 0xAA, sizeof out);
  ASSERT_EQ(IOConnectCallStructMethod(conn, 2, in, RECORD, out, &outSize), 0);
  memcpy(expected, in, RECORD);
  expected[AT_DATA + 2] = 0x48;
  expected[AT_DATA + 3] = 0x42;
  EXPECT_EQ(0, memcmp(out, expected, RECORD));

  // The same buffer may be request and answer.
  request(in, 8, nullptr, 0, 1);
  ASSERT_EQ(IOConnectCallStructMethod(conn, 2, in, RECORD, in, &outSize), 0);
  EXPECT_EQ(get32(in, AT_KEY), code("FNum"));
  EXPECT_EQ(get32(in, AT_INDEX), 1u);
}

TEST_F(StandinSmc, OtherCommandsAnswerAFailureResult) {
  open(machine);
  for (uint8_t command : {0, 6, 10, 255}) {
    Exchange e = call(conn, command, "Tp01", 4);
    EXPECT_EQ(e.kr, 0);
    EXPECT_NE(e.result(), 0) << int(command);
  }
}

TEST_F(StandinSmc, BadCallsFailAndLeaveTheAnswerUntouched) {
  open(machine);
  uint8_t in[RECORD], out[RECORD], untouched[RECORD];
  request(in, 9, "Tp01", 0, 0);
  memset(untouched, 0xAA, sizeof untouched);
  struct Case {
    const char *what;
    mach_port_t conn;
    uint32_t selector;
    const void *in;
    size_t inSize;
    void *out;
    size_t outSize;
    bool outSizeNull;
  } cases[] = {
      {"handle 0", 0, 2, in, RECORD, out, RECORD, false},
      {"unknown handle", conn + 4, 2, in, RECORD, out, RECORD, false},
      {"selector 3", conn, 3, in, RECORD, out, RECORD, false},
      {"input 79 bytes", conn, 2, in, 79, out, RECORD, false},
      {"input 81 bytes", conn, 2, in, 81, out, RECORD, false},
      {"no input", conn, 2, nullptr, RECORD, out, RECORD, false},
      {"answer room 79", conn, 2, in, RECORD, out, 79, false},
      {"no answer", conn, 2, in, RECORD, nullptr, RECORD, false},
      {"no answer size", conn, 2, in, RECORD, out, RECORD, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    memset(out, 0xAA, sizeof out);
    size_t outSize = c.outSize;
    long before = standin_exchanges();
    EXPECT_NE(IOConnectCallStructMethod(c.conn, c.selector, c.in, c.inSize, c.out,
                                        c.outSizeNull ? nullptr : &outSize),
              0);
    EXPECT_EQ(0, memcmp(out, untouched, RECORD));
    EXPECT_EQ(standin_exchanges(), before + 1);
  }
  standin_set_faults(STANDIN_FAULT_EXCHANGE);
  memset(out, 0xAA, sizeof out);
  size_t outSize = RECORD;
  EXPECT_NE(IOConnectCallStructMethod(conn, 2, in, RECORD, out, &outSize), 0);
  EXPECT_EQ(0, memcmp(out, untouched, RECORD));
  standin_set_faults(0);
  EXPECT_EQ(key_info(conn, "Tp01").kr, 0);
}

TEST_F(StandinSmc, RequestsMustLeaveUncarriedBytesZero) {
  open(machine);
  struct Case {
    const char *what;
    uint8_t command;
    uint32_t infoSize, index;
    size_t dirtyAt; // a byte set to 1, or RECORD for none
    bool accepted;
  } cases[] = {
      {"clean key info", 9, 0, 0, RECORD, true},
      {"key info with a size", 9, 4, 0, RECORD, false},
      {"key info with an index", 9, 0, 1, RECORD, false},
      {"key info with a type", 9, 0, 0, AT_INFO_TYPE, false},
      {"clean read", 5, 4, 0, RECORD, true},
      {"read with a type", 5, 4, 0, AT_INFO_TYPE, false},
      {"read with data", 5, 4, 0, AT_DATA + 31, false},
      {"read with a result", 5, 4, 0, AT_RESULT, false},
      {"read with a reserved byte", 5, 4, 0, 4, false},
      {"clean by-index", 8, 0, 1, RECORD, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    uint8_t in[RECORD], out[RECORD];
    request(in, c.command, c.command == 8 ? nullptr : "Tp01", c.infoSize, c.index);
    if (c.dirtyAt < RECORD)
      in[c.dirtyAt] = 1;
    size_t outSize = RECORD;
    kern_return_t kr = IOConnectCallStructMethod(conn, 2, in, RECORD, out, &outSize);
    EXPECT_EQ(kr == 0, c.accepted);
  }
}

TEST_F(StandinSmc, ServiceLookupConsumesTheMatchingDictionary) {
  load(machine);
  CFMutableDictionaryRef matching = IOServiceMatching("AppleSMC");
  ASSERT_NE(matching, nullptr);
  EXPECT_EQ(standin_live_objects(), 1);
  io_service_t service = IOServiceGetMatchingService(kIOMainPortDefault, matching);
  EXPECT_NE(service, 0u);
  EXPECT_EQ(standin_live_objects(), 0);
  EXPECT_EQ(standin_live_io_objects(), 1);
  EXPECT_EQ(IOObjectRelease(service), 0);
  EXPECT_EQ(standin_live_io_objects(), 0);
  EXPECT_NE(IOObjectRelease(service), 0); // already released

  // Nothing found: consumed all the same.
  EXPECT_EQ(IOServiceGetMatchingService(kIOMainPortDefault, IOServiceMatching("IOHIDSystem")), 0u);
  EXPECT_EQ(IOServiceGetMatchingService(kIOMainPortDefault, nullptr), 0u);
  standin_set_faults(STANDIN_FAULT_NO_SMC_SERVICE);
  EXPECT_EQ(IOServiceGetMatchingService(kIOMainPortDefault, IOServiceMatching("AppleSMC")), 0u);
  EXPECT_EQ(standin_live_objects(), 0);
  EXPECT_EQ(standin_live_io_objects(), 0);

  // A machine without smc lines has no SMC.
  load("hid 1 x\nsmc-index-fail 0\n");
  EXPECT_EQ(IOServiceGetMatchingService(kIOMainPortDefault, IOServiceMatching("AppleSMC")), 0u);
  EXPECT_EQ(standin_live_objects(), 0);
}

TEST_F(StandinSmc, OpenChecksItsArgumentsAndHonoursFaults) {
  load(machine);
  io_service_t service =
      IOServiceGetMatchingService(kIOMainPortDefault, IOServiceMatching("AppleSMC"));
  ASSERT_NE(service, 0u);
  io_connect_t conn = 77;
  EXPECT_NE(IOServiceOpen(service, mach_task_self_ + 1, 0, &conn), 0);
  EXPECT_NE(IOServiceOpen(service, mach_task_self_, 1, &conn), 0);
  EXPECT_NE(IOServiceOpen(service + 4, mach_task_self_, 0, &conn), 0);
  EXPECT_NE(IOServiceOpen(service, mach_task_self_, 0, nullptr), 0);
  EXPECT_EQ(conn, 77u);
  standin_set_faults(STANDIN_FAULT_OPEN_FAILS);
  EXPECT_NE(IOServiceOpen(service, mach_task_self_, 0, &conn), 0);
  EXPECT_EQ(conn, 77u);
  standin_set_faults(STANDIN_FAULT_OPEN_HANDLE_0);
  EXPECT_EQ(IOServiceOpen(service, mach_task_self_, 0, &conn), 0);
  EXPECT_EQ(conn, 0u);
  EXPECT_NE(key_info(0, "Tp01").kr, 0);
  standin_set_faults(0);
  ASSERT_EQ(IOServiceOpen(service, mach_task_self_, 0, &conn), 0);
  EXPECT_NE(conn, 0u);
  // The connection outlives the service handle.
  EXPECT_EQ(IOObjectRelease(service), 0);
  EXPECT_EQ(key_info(conn, "Tp01").kr, 0);
  EXPECT_EQ(standin_exchanges(), 2);
  // A reset forgets the connection.
  load(machine);
  EXPECT_NE(key_info(conn, "Tp01").kr, 0);
}

} // namespace
