// After the first cycle a sample cycle allocates no heap memory. This executable replaces the
// allocator's entry points with counting ones that hand on to glibc's own allocator, and counts
// only while a cycle runs.
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <new>
#include <string>

#include "machines.h"
#include "record/record.h"
#include "standin/boot.h"
#include "table/table.h"

extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *p, size_t size);
void *__libc_memalign(size_t alignment, size_t size);
void __libc_free(void *p);
}

namespace {

struct Counts {
  long allocations, frees;
};

bool counting;
Counts counts;

void note_allocation() {
  if (counting)
    counts.allocations++;
}

void note_free(void *p) {
  if (counting && p != nullptr)
    counts.frees++;
}

} // namespace

extern "C" {
void *malloc(size_t size) {
  note_allocation();
  return __libc_malloc(size);
}
void *calloc(size_t count, size_t size) {
  note_allocation();
  return __libc_calloc(count, size);
}
void *realloc(void *p, size_t size) {
  note_allocation();
  return __libc_realloc(p, size);
}
void *aligned_alloc(size_t alignment, size_t size) {
  note_allocation();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void **out, size_t alignment, size_t size) {
  note_allocation();
  void *p = __libc_memalign(alignment, size);
  if (p == nullptr)
    return ENOMEM;
  *out = p;
  return 0;
}
void free(void *p) {
  note_free(p);
  __libc_free(p);
}
}

void *operator new(size_t size) {
  note_allocation();
  void *p = __libc_malloc(size == 0 ? 1 : size);
  if (p == nullptr)
    throw std::bad_alloc();
  return p;
}
void *operator new[](size_t size) { return operator new(size); }
void operator delete(void *p) noexcept {
  note_free(p);
  __libc_free(p);
}
void operator delete[](void *p) noexcept { operator delete(p); }
void operator delete(void *p, size_t) noexcept { operator delete(p); }
void operator delete[](void *p, size_t) noexcept { operator delete(p); }

namespace {

// The allocations and frees of one sample cycle.
Counts one_cycle() {
  counts = Counts{0, 0};
  counting = true;
  sample();
  counting = false;
  return counts;
}

std::string file_text(const std::string &path) {
  std::string text;
  if (FILE *f = fopen(path.c_str(), "rb")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
      text.append(buf, n);
    fclose(f);
  }
  return text;
}

struct Machine {
  const char *name;
  std::string profile;
  bool fullTable; // every row of the sensor table is used
};

TEST(SampleAllocations, NoneAfterTheFirstCycle) {
  const Machine machines[] = {
      {"macbook-air-m2", file_text(VT_PROFILES "/macbook-air-m2.profile"), false},
      {"full table", full_table_profile(), true},
  };
  for (const Machine &m : machines) {
    SCOPED_TRACE(m.name);
    ASSERT_TRUE(boot(m.profile));

    // Standard output as the plugin has it: line-buffered, its buffer not yet allocated.
    fflush(stdout);
    int saved = dup(1);
    ASSERT_NE(freopen("/dev/null", "w", stdout), nullptr);
    setvbuf(stdout, nullptr, _IOLBF, 0);

    Counts first = one_cycle();
    Counts later[5];
    long exchanges[5];
    for (int i = 0; i < 5; i++) {
      long before = standin_exchanges();
      later[i] = one_cycle();
      exchanges[i] = standin_exchanges() - before;
    }
    int32_t kept = nsensors;

    fflush(stdout);
    dup2(saved, 1);
    close(saved);

    // glibc allocates the buffer of standard output when the first reply is written.
    EXPECT_EQ(first.allocations, 1);
    EXPECT_EQ(first.frees, 0);
    for (int i = 0; i < 5; i++) {
      SCOPED_TRACE("cycle " + std::to_string(i + 2));
      EXPECT_EQ(later[i].allocations, 0);
      EXPECT_EQ(later[i].frees, 0);
      EXPECT_GT(exchanges[i], 2 * 50); // two per temperature key, and more than 50 keys
    }
    if (m.fullTable)
      EXPECT_EQ(kept, MAX_SENSORS);
    else
      EXPECT_GT(kept, 50);
  }
}

// The recorder allocates nothing per key or service: a machine of 2,000 keys costs what one of
// 20 costs.
TEST(RecordAllocations, TheSameForAnyNumberOfKeys) {
  FILE *out = fopen("/dev/null", "w");
  ASSERT_NE(out, nullptr);
  fputs("\n", out); // the stream's buffer, allocated by its first write
  long allocations[2];
  const int keys[] = {20, 2000};
  for (int i = 0; i < 2; i++) {
    ASSERT_TRUE(load(machine_profile(keys[i], keys[i] / 10, true)));
    RecordHeader header = {"machine", "os", "date", "1.0"};
    RecordSummary summary;
    counts = Counts{0, 0};
    counting = true;
    int written = record_machine(out, &header, &summary);
    counting = false;
    allocations[i] = counts.allocations;
    EXPECT_EQ(written, 1);
    EXPECT_EQ(summary.lines, uint32_t(keys[i] + 14));
    EXPECT_EQ(summary.services, uint32_t(keys[i] / 10));
  }
  EXPECT_EQ(allocations[1], allocations[0]);
  fclose(out);
  standin_reset();
}

} // namespace
