// The process figures on macOS: CPU time from getrusage, memory from the task's basic info,
// the start time from the kernel's process record (sysctl KERN_PROC_PID), the descriptors
// from proc_pidinfo's PROC_PIDLISTFDS; a child's CPU time and memory from proc_pidinfo's
// PROC_PIDTASKINFO.
#include "process.h"

#include <mach/mach_init.h>
#include <mach/task_info.h>
#include <stdint.h>
#include <sys/resource.h>
#include <sys/sysctl.h>
#include <unistd.h>
#include <vector>

// Declared here, as libSystem exports them: task_info (<mach/task.h>) and proc_pidinfo
// (<libproc.h>), with the flavor that lists descriptors and the size of its entries, a
// descriptor and its type (struct proc_fdinfo).
extern "C" {
kern_return_t task_info(task_name_t target_task, task_flavor_t flavor, task_info_t task_info_out,
                        mach_msg_type_number_t *task_info_outCnt);
int proc_pidinfo(int pid, int flavor, uint64_t arg, void *buffer, int buffersize);
}
constexpr int PROC_LIST_FDS = 1;
struct DescriptorEntry {
  int32_t fd;
  uint32_t type;
};
// PROC_PIDTASKINFO and its record (struct proc_taskinfo): sizes in bytes, times in the units of
// mach_absolute_time, which the timebase (struct mach_timebase_info, <mach/mach_time.h>)
// turns into nanoseconds: 1 on Intel, 125/3 on Apple silicon.
constexpr int PROC_TASK_INFO = 4;
struct TaskInfo {
  uint64_t virtual_size;
  uint64_t resident_size;
  uint64_t total_user;
  uint64_t total_system;
  uint64_t threads_user;
  uint64_t threads_system;
  int32_t policy;
  int32_t faults;
  int32_t pageins;
  int32_t cow_faults;
  int32_t messages_sent;
  int32_t messages_received;
  int32_t syscalls_mach;
  int32_t syscalls_unix;
  int32_t csw;
  int32_t threadnum;
  int32_t numrunning;
  int32_t priority;
};
static_assert(sizeof(TaskInfo) == 96);
struct Timebase {
  uint32_t numer;
  uint32_t denom;
};
extern "C" kern_return_t mach_timebase_info(Timebase *info);

namespace {

double seconds(const timeval &t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// Asked without a buffer, the listing gives the size that holds the descriptors now, with room
// to spare; asked with one, the bytes it filled.
double open_fds(pid_t pid) {
  int size = proc_pidinfo(pid, PROC_LIST_FDS, 0, nullptr, 0);
  if (size <= 0) {
    return -1;
  }
  std::vector<DescriptorEntry> fds(static_cast<size_t>(size) / sizeof(DescriptorEntry) + 1);
  int got = proc_pidinfo(pid, PROC_LIST_FDS, 0, fds.data(),
                         static_cast<int>(fds.size() * sizeof(DescriptorEntry)));
  if (got < 0) {
    return -1;
  }
  return static_cast<double>(static_cast<size_t>(got) / sizeof(DescriptorEntry));
}

} // namespace

ProcessFigures process_figures() {
  ProcessFigures f;
  pid_t pid = getpid();
  rusage usage;
  if (getrusage(RUSAGE_SELF, &usage) == 0) {
    f.cpu_seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  }
  mach_task_basic_info_data_t task;
  mach_msg_type_number_t count = MACH_TASK_BASIC_INFO_COUNT;
  if (task_info(mach_task_self(), MACH_TASK_BASIC_INFO, reinterpret_cast<task_info_t>(&task),
                &count) == KERN_SUCCESS) {
    f.resident_bytes = static_cast<double>(task.resident_size);
    f.virtual_bytes = static_cast<double>(task.virtual_size);
  }
  int name[] = {CTL_KERN, KERN_PROC, KERN_PROC_PID, pid};
  kinfo_proc process;
  size_t length = sizeof process;
  if (sysctl(name, 4, &process, &length, nullptr, 0) == 0 && length == sizeof process) {
    f.start_time = seconds(process.kp_proc.p_starttime);
  }
  f.open_fds = open_fds(pid);
  rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    f.max_fds = static_cast<double>(limit.rlim_cur);
  }
  return f;
}

ChildFigures child_figures(pid_t pid) {
  ChildFigures f;
  TaskInfo task{};
  Timebase timebase{};
  if (pid > 0 &&
      proc_pidinfo(pid, PROC_TASK_INFO, 0, &task, sizeof task) == static_cast<int>(sizeof task)) {
    f.resident_bytes = static_cast<double>(task.resident_size);
    if (mach_timebase_info(&timebase) == KERN_SUCCESS && timebase.denom != 0) {
      double ticks = static_cast<double>(task.total_user) + static_cast<double>(task.total_system);
      f.cpu_seconds = ticks * timebase.numer / timebase.denom / 1e9;
    }
  }
  return f;
}
