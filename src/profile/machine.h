// The names a machine calls itself by, as machine lines of a profile give them and
// sysctlbyname answers them. Shared by the stand-in Mac (which answers them) and the recorder
// (which writes them). Portable: no platform call.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace profile {

enum MachineName : uint8_t { NAME_MODEL = 0, NAME_CHIP, NAME_OS_VERSION, MACHINE_NAMES };
// How a machine line names each of them ("machine model TEXT"), in the order a profile
// writes them, and the sysctl name it answers.
inline constexpr const char *MACHINE_WORDS[] = {"model", "chip", "os-version"};
inline constexpr const char *MACHINE_SYSCTLS[] = {"hw.model", "machdep.cpu.brand_string",
                                                  "kern.osproductversion"};
static_assert(sizeof MACHINE_WORDS / sizeof MACHINE_WORDS[0] == MACHINE_NAMES);
static_assert(sizeof MACHINE_SYSCTLS / sizeof MACHINE_SYSCTLS[0] == MACHINE_NAMES);
// The longest text of a machine line, in bytes; a Mac's own are far shorter.
constexpr size_t MAX_MACHINE_TEXT = 255;

} // namespace profile
