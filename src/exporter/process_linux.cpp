// The process figures on Linux, from /proc as procfs(5) gives them.
#include "process.h"

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string read_text(const char *path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The system's boot time, unix seconds: the btime line of /proc/stat; -1 without one.
double boot_time() {
  std::istringstream in(read_text("/proc/stat"));
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("btime ", 0) == 0) {
      char *end = nullptr;
      double seconds = std::strtod(line.c_str() + 6, &end);
      return end != line.c_str() + 6 && seconds >= 0 ? seconds : -1;
    }
  }
  return -1;
}

// The open descriptors. Linux 6.2 and later give their count as the size of /proc/self/fd,
// at the cost of one stat whatever the count; listing the folder took some 650 us with 1,000
// connections open. Older kernels give size 0: then the entries of the listing, but the one
// the listing itself holds open.
double open_fds() {
  struct stat folder {};
  if (stat("/proc/self/fd", &folder) == 0 && folder.st_size > 0) {
    return static_cast<double>(folder.st_size);
  }
  DIR *dir = opendir("/proc/self/fd");
  if (dir == nullptr) {
    return -1;
  }
  double count = 0;
  while (const dirent *entry = readdir(dir)) {
    count += entry->d_name[0] != '.';
  }
  closedir(dir);
  return count - 1;
}

// The fields of /proc/PID/stat after the command's name, which is in parentheses and may hold
// any byte, ")" and blanks among them: the last ")" ends it. From the state (field 3) on,
// utime and stime are fields 14 and 15 (clock ticks), starttime 22 (ticks after boot), vsize
// 23 (bytes) and rss 24 (pages). 1 with them in FIELD[0..21], as fields 3 to 24.
int stat_fields(const std::string &path, std::string (&field)[22]) {
  std::string stat = read_text(path.c_str());
  size_t end = stat.rfind(')');
  if (end == std::string::npos) {
    return 0;
  }
  std::istringstream fields(stat.substr(end + 1));
  int n = 0;
  while (n < 22 && fields >> field[n]) {
    n++;
  }
  return n == 22;
}

double stat_number(const std::string (&field)[22], int at) {
  return std::strtod(field[at - 3].c_str(), nullptr);
}

} // namespace

ProcessFigures process_figures() {
  ProcessFigures f;
  std::string field[22];
  long ticks = sysconf(_SC_CLK_TCK);
  long page = sysconf(_SC_PAGESIZE);
  if (stat_fields("/proc/self/stat", field) && ticks > 0 && page > 0) {
    f.cpu_seconds = (stat_number(field, 14) + stat_number(field, 15)) / static_cast<double>(ticks);
    static const double boot = boot_time(); // /proc/stat is long on a machine of many cores
    if (boot >= 0) {
      f.start_time = boot + stat_number(field, 22) / static_cast<double>(ticks);
    }
    f.virtual_bytes = stat_number(field, 23);
    f.resident_bytes = stat_number(field, 24) * static_cast<double>(page);
  }
  f.open_fds = open_fds();
  rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    f.max_fds = static_cast<double>(limit.rlim_cur);
  }
  return f;
}

ChildFigures child_figures(pid_t pid) {
  ChildFigures f;
  std::string field[22];
  long ticks = sysconf(_SC_CLK_TCK);
  long page = sysconf(_SC_PAGESIZE);
  if (pid > 0 && stat_fields("/proc/" + std::to_string(pid) + "/stat", field) && ticks > 0 &&
      page > 0) {
    f.cpu_seconds = (stat_number(field, 14) + stat_number(field, 15)) / static_cast<double>(ticks);
    f.resident_bytes = stat_number(field, 24) * static_cast<double>(page);
  }
  return f;
}
