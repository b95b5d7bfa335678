// The cost of one sample cycle on the stand-in Mac, split into its parts:
//   cycle/M      sample() as the plugin runs it: platform calls, table, reply written to stdout
//   exchanges/M  only the platform calls a cycle makes (SMC exchanges, HID copies), replayed
//   floor/M      only the reply's bytes, written with one fputs
//   startup/M    the key discovery of start-up: "#KEY", then every index (machines with an SMC)
// The plugin's own share is cycle - exchanges - floor. M is each profile of profiles/, the
// full table, and machines of 0 to 600 keys or HID services.
//
// Standard output goes to /dev/null, line-buffered as the plugin makes it; the report goes to
// the original standard output. A sleeping thread stands in for the watchdog, so that stdio
// takes its locks as it does in the plugin.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <math.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "machines.h"
#include "platform/standin/standin.h"
#include "report/report.h"
#include "sources/convert.h"
#include "sources/sources.h"
#include "table/table.h"

namespace {

struct Machine {
  std::string name;
  std::string text; // profile text
};

// Loads the machine and runs the start-up steps of the plugin.
bool boot(const Machine &m) {
  smc = 0;
  nSmcKeys = 0;
  hidServices = nullptr;
  char err[512];
  if (!standin_load_text(m.text.data(), m.text.size(), m.name.c_str(), err, sizeof err)) {
    fprintf(stderr, "%s\n", err);
    return false;
  }
  hid_open();
  smc_open();
  if (smc != 0)
    smc_discover_keys();
  return true;
}

// What one cycle costs the platform, as counted by the stand-in.
struct Calls {
  long exchanges, properties, events;
};

Calls calls_now() {
  return Calls{standin_exchanges(), standin_property_copies(), standin_event_copies()};
}

Calls calls_since(const Calls &before) {
  Calls now = calls_now();
  return Calls{now.exchanges - before.exchanges, now.properties - before.properties,
               now.events - before.events};
}

// The bytes one cycle writes.
std::string one_reply() {
  fflush(stdout);
  int saved = dup(1);
  FILE *file = tmpfile();
  dup2(fileno(file), 1);
  sample();
  fflush(stdout);
  dup2(saved, 1);
  close(saved);
  std::string text;
  rewind(file);
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, file)) > 0)
    text.append(buf, n);
  fclose(file);
  return text;
}

// The platform calls of one cycle, in the cycle's order, made ready to be replayed.
struct HidCall {
  IOHIDServiceClientRef service; // borrowed from hidServices
  bool copyEvent;                // the cycle skips the event of a "tcal" service
};

struct Plan {
  std::vector<HidCall> hid;
  std::vector<SmcParam> requests;
};

constexpr int64_t EVENT_TEMPERATURE = 15;
constexpr uint32_t FIELD_TEMPERATURE_LEVEL = 15u << 16;

// The exchanges of one smc_read: the key info, then (if that succeeds) the value.
void plan_read(Plan &plan, const char *key) {
  const unsigned char *k = (const unsigned char *)key;
  SmcParam info = {};
  info.key = (uint32_t)k[0] << 24 | (uint32_t)k[1] << 16 | (uint32_t)k[2] << 8 | k[3];
  info.command = SMC_CMD_KEY_INFO;
  plan.requests.push_back(info);
  SmcParam answer;
  if (!smc_call(smc, &info, &answer) || answer.info.size < 1 ||
      answer.info.size > sizeof answer.data)
    return;
  SmcParam read = {};
  read.key = info.key;
  read.info.size = answer.info.size;
  read.command = SMC_CMD_READ_VALUE;
  plan.requests.push_back(read);
}

Plan plan_cycle() {
  Plan plan;
  CFIndex count = hidServices != nullptr ? CFArrayGetCount(hidServices) : 0;
  for (CFIndex i = 0; i < count; i++) {
    auto service = (IOHIDServiceClientRef)CFArrayGetValueAtIndex(hidServices, i);
    char name[SENSOR_NAME_SIZE] = "HID sensor";
    CFTypeRef product = IOHIDServiceClientCopyProperty(service, CFSTR("Product"));
    if (product != nullptr) {
      CFStringGetCString((CFStringRef)product, name, sizeof name, kCFStringEncodingUTF8);
      CFRelease(product);
    }
    name[sizeof name - 1] = '\0';
    plan.hid.push_back(HidCall{service, strstr(name, "tcal") == nullptr});
  }
  if (smc == 0)
    return plan;
  for (int32_t i = 0; i < nSmcKeys; i++)
    plan_read(plan, smcKeys[i]);
  double fans;
  plan_read(plan, "FNum");
  if (smc_read(smc, "FNum", &fans)) {
    for (int i = 0; i < count_i32(fans) && i < 4; i++) {
      char key[5];
      double rpm;
      snprintf(key, sizeof key, "F%dAc", i);
      plan_read(plan, key);
      if (!smc_read(smc, key, &rpm) || !isfinite(rpm))
        continue;
      snprintf(key, sizeof key, "F%dMn", i);
      plan_read(plan, key);
      snprintf(key, sizeof key, "F%dMx", i);
      plan_read(plan, key);
    }
  }
  plan_read(plan, "PSTR");
  return plan;
}

void replay(const Plan &plan) {
  for (const HidCall &call : plan.hid) {
    CFTypeRef product = IOHIDServiceClientCopyProperty(call.service, CFSTR("Product"));
    if (product != nullptr) {
      char name[SENSOR_NAME_SIZE];
      CFStringGetCString((CFStringRef)product, name, sizeof name, kCFStringEncodingUTF8);
      benchmark::DoNotOptimize(name);
      CFRelease(product);
    }
    if (!call.copyEvent)
      continue;
    IOHIDEventRef event = IOHIDServiceClientCopyEvent(call.service, EVENT_TEMPERATURE, nullptr, 0);
    if (event != nullptr) {
      double c = IOHIDEventGetFloatValue(event, FIELD_TEMPERATURE_LEVEL);
      benchmark::DoNotOptimize(c);
      CFRelease(event);
    }
  }
  for (const SmcParam &request : plan.requests) {
    SmcParam answer;
    size_t size = sizeof answer;
    IOConnectCallStructMethod(smc, SMC_SELECTOR, &request, sizeof request, &answer, &size);
    benchmark::DoNotOptimize(answer);
  }
}

void set_counters(benchmark::State &state, const Calls &perCycle, int32_t sensorCount) {
  state.counters["sensors"] = sensorCount;
  state.counters["exchanges"] = (double)perCycle.exchanges;
  state.counters["hid_copies"] = (double)(perCycle.properties + perCycle.events);
  if (sensorCount > 0)
    state.counters["per_sensor"] =
        benchmark::Counter((double)state.iterations() * sensorCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void bm_cycle(benchmark::State &state, const Machine *m) {
  if (!boot(*m)) {
    state.SkipWithError("the profile does not load");
    return;
  }
  sample(); // the first cycle allocates the stdout buffer
  Calls before = calls_now();
  sample();
  Calls perCycle = calls_since(before);
  int32_t sensorCount = nsensors;
  for (auto _ : state)
    sample();
  set_counters(state, perCycle, sensorCount);
}

void bm_exchanges(benchmark::State &state, const Machine *m) {
  if (!boot(*m)) {
    state.SkipWithError("the profile does not load");
    return;
  }
  Calls before = calls_now();
  sample();
  Calls perCycle = calls_since(before);
  int32_t sensorCount = nsensors;
  Plan plan = plan_cycle();
  before = calls_now();
  replay(plan);
  Calls replayed = calls_since(before);
  if (replayed.exchanges != perCycle.exchanges || replayed.properties != perCycle.properties ||
      replayed.events != perCycle.events) {
    state.SkipWithError("the replay does not make the cycle's platform calls");
    return;
  }
  for (auto _ : state)
    replay(plan);
  set_counters(state, perCycle, sensorCount);
}

void bm_floor(benchmark::State &state, const Machine *m) {
  if (!boot(*m)) {
    state.SkipWithError("the profile does not load");
    return;
  }
  std::string reply = one_reply();
  const char *text = reply.c_str();
  for (auto _ : state) {
    fputs(text, stdout);
    fflush(stdout);
  }
  state.counters["bytes"] = (double)reply.size();
}

// Start-up's SMC walk, the part of start-up that grows with the machine: hid_open and
// smc_open run once, at boot, as in the plugin.
void bm_startup(benchmark::State &state, const Machine *m) {
  if (!boot(*m)) {
    state.SkipWithError("the profile does not load");
    return;
  }
  if (smc == 0) {
    state.SkipWithError("the machine has no SMC");
    return;
  }
  nSmcKeys = 0;
  long before = standin_exchanges();
  smc_discover_keys();
  long exchanges = standin_exchanges() - before;
  for (auto _ : state) {
    nSmcKeys = 0;
    smc_discover_keys();
  }
  state.counters["exchanges"] = (double)exchanges;
  state.counters["keys"] = nSmcKeys;
}

std::vector<Machine> machines() {
  std::vector<Machine> list;
  std::vector<std::string> files;
  if (DIR *dir = opendir(VT_PROFILES)) {
    while (dirent *e = readdir(dir)) {
      std::string name = e->d_name;
      if (name.size() > 8 && name.compare(name.size() - 8, 8, ".profile") == 0)
        files.push_back(name);
    }
    closedir(dir);
  }
  std::sort(files.begin(), files.end());
  for (const std::string &file : files) {
    std::string path = std::string(VT_PROFILES) + "/" + file;
    std::string text;
    if (FILE *f = fopen(path.c_str(), "rb")) {
      char buf[4096];
      size_t n;
      while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
      fclose(f);
    }
    list.push_back(Machine{file.substr(0, file.size() - 8), text});
  }
  list.push_back(Machine{"full-table", full_table_profile()});
  for (int n : {0, 100, 300, 600})
    list.push_back(Machine{"keys-" + std::to_string(n), machine_profile(n, 0, false)});
  for (int n : {0, 100, 300, 600})
    list.push_back(Machine{"services-" + std::to_string(n), machine_profile(0, n, false)});
  return list;
}

// The benchmark's report, written to a file descriptor of its own.
class FdBuf : public std::streambuf {
public:
  explicit FdBuf(int fd) : fd_(fd) {}

protected:
  int overflow(int c) override {
    if (c == EOF)
      return 0;
    char ch = (char)c;
    return xsputn(&ch, 1) == 1 ? c : EOF;
  }
  std::streamsize xsputn(const char *s, std::streamsize n) override {
    std::streamsize done = 0;
    while (done < n) {
      ssize_t w = write(fd_, s + done, (size_t)(n - done));
      if (w <= 0)
        return done;
      done += w;
    }
    return done;
  }

private:
  int fd_;
};

// Of repeated runs only the median is shown.
class MedianReporter : public benchmark::ConsoleReporter {
public:
  using ConsoleReporter::ConsoleReporter;
  void ReportRuns(const std::vector<Run> &runs) override {
    std::vector<Run> shown;
    for (const Run &run : runs)
      if (run.run_type != Run::RT_Aggregate || run.aggregate_name == "median")
        shown.push_back(run);
    if (!shown.empty())
      ConsoleReporter::ReportRuns(shown);
  }
};

void *sleeper(void *) {
  for (;;)
    sleep(2);
}

} // namespace

int main(int argc, char **argv) {
  int reportFd = dup(1);
  FdBuf reportBuf(reportFd);
  std::ostream report(&reportBuf);
  if (freopen("/dev/null", "w", stdout) == nullptr)
    return 1;
  setvbuf(stdout, nullptr, _IOLBF, 0);
  pthread_t thread;
  pthread_create(&thread, nullptr, sleeper, nullptr);

  static std::vector<Machine> list = machines();
  for (const Machine &m : list)
    benchmark::RegisterBenchmark(("cycle/" + m.name).c_str(), bm_cycle, &m);
  for (const Machine &m : list)
    benchmark::RegisterBenchmark(("exchanges/" + m.name).c_str(), bm_exchanges, &m);
  for (const Machine &m : list)
    benchmark::RegisterBenchmark(("floor/" + m.name).c_str(), bm_floor, &m);
  for (const Machine &m : list)
    if (boot(m) && smc != 0)
      benchmark::RegisterBenchmark(("startup/" + m.name).c_str(), bm_startup, &m);

  // Medians of five short runs unless the command line says otherwise: the machines this
  // runs on are shared, and a single run can be off by half.
  std::vector<char *> args = {argv[0], (char *)"--benchmark_min_time=0.1",
                              (char *)"--benchmark_repetitions=5",
                              (char *)"--benchmark_display_aggregates_only=true"};
  args.insert(args.end(), argv + 1, argv + argc);
  int nargs = (int)args.size();
  benchmark::Initialize(&nargs, args.data());
  if (benchmark::ReportUnrecognizedArguments(nargs, args.data()))
    return 1;
  // Counters inline after each line, colours only on a terminal.
  MedianReporter reporter(isatty(reportFd) ? benchmark::ConsoleReporter::OO_Color
                                           : benchmark::ConsoleReporter::OO_None);
  reporter.SetOutputStream(&report);
  reporter.SetErrorStream(&report);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
