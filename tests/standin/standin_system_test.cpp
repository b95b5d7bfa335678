// sysctlbyname on the stand-in Mac: the names of the profile's machine lines, else the
// stand-in's own answers; and which of them a recording may keep as the machine's.
#include <errno.h>
#include <sys/utsname.h>

#include <string>

#include "standin/standin_support.h"

using namespace standin_test;

namespace {

// The answer for NAME, or "<errno N>" when the call fails.
std::string ask(const char *name) {
  char text[512];
  size_t length = sizeof text;
  if (sysctlbyname(name, text, &length, nullptr, 0) != 0)
    return "<errno " + std::to_string(errno) + ">";
  if (length == 0 || text[length - 1] != '\0')
    return "<not zero-terminated>";
  return std::string(text, length - 1);
}

std::string uname_text() {
  struct utsname u;
  EXPECT_EQ(uname(&u), 0);
  return std::string(u.sysname) + " " + u.release;
}

TEST(StandinSystem, MachineLinesAnswerTheirNamesAndTheRestFallsBack) {
  const std::string enoent = "<errno " + std::to_string(ENOENT) + ">";
  struct Case {
    const char *profile;
    std::string model, chip, os;
    int says[3]; // platform_machine_says for model, chip, OS version
  } cases[] = {
      {"machine model \"Mac14,2\"\nmachine chip \"Apple M2\"\nmachine os-version 14.6.1\n",
       "Mac14,2",
       "Apple M2",
       "14.6.1",
       {1, 1, 1}},
      {"machine chip \"Apple M4 Max\"\n",
       "stand-in Mac: test.profile",
       "Apple M4 Max",
       uname_text(),
       {0, 1, 0}},
      {"hid 30 x\n", "stand-in Mac: test.profile", enoent, uname_text(), {0, 0, 0}},
      {"machine model \"\"\n", "", enoent, uname_text(), {1, 0, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.profile);
    load(c.profile);
    EXPECT_EQ(ask("hw.model"), c.model);
    EXPECT_EQ(ask("machdep.cpu.brand_string"), c.chip);
    EXPECT_EQ(ask("kern.osproductversion"), c.os);
    EXPECT_EQ(platform_machine_says("hw.model"), c.says[0]);
    EXPECT_EQ(platform_machine_says("machdep.cpu.brand_string"), c.says[1]);
    EXPECT_EQ(platform_machine_says("kern.osproductversion"), c.says[2]);
    EXPECT_EQ(ask("kern.hostname"), enoent);
    EXPECT_EQ(platform_machine_says("kern.hostname"), 0);
  }
  standin_reset();
}

// As the real call: the size alone without a buffer, ENOMEM where the text and its zero byte do
// not fit, and the bytes of the profile as they are (any but zero).
TEST(StandinSystem, AnswersAreSizedAndBoundedAsTheRealCallDoes) {
  load("machine chip \"\\xffM\\x01\"\n");
  size_t length = 0;
  ASSERT_EQ(sysctlbyname("machdep.cpu.brand_string", nullptr, &length, nullptr, 0), 0);
  EXPECT_EQ(length, 4u);
  char small[3] = {'a', 'b', 'c'};
  length = sizeof small;
  errno = 0;
  EXPECT_EQ(sysctlbyname("machdep.cpu.brand_string", small, &length, nullptr, 0), -1);
  EXPECT_EQ(errno, ENOMEM);
  EXPECT_EQ(std::string(small, 3), "abc");
  EXPECT_EQ(ask("machdep.cpu.brand_string"), "\xffM\x01");
  standin_reset();
}

} // namespace
