// The benchmark main: loads the build under test, registers the domain's cases, runs them and prints
// the wyq/rival ratio of every case and size after the usual report.
#include "bench_support.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <ostream>
#include <vector>

#include "support/cpu.h"

namespace wyq::bench {

namespace {

void* library() {
  static void* h = [] {
    void* p = dlopen(WYQ_BENCH_LIB, RTLD_NOW | RTLD_LOCAL);
    if (!p) {
      std::fprintf(stderr, "cannot load %s: %s\n", WYQ_BENCH_LIB, dlerror());
      std::exit(1);
    }
    return p;
  }();
  return h;
}

// Collects the bytes/s of every run while the console report goes on, then prints one line per case,
// rival and size: both throughputs and their ratio (above 1: wyq is faster). Each rival is registered
// right after a wyq run of its own case and size, and is compared with that run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      const auto c = r.counters.find("bytes_per_second");
      if (c == r.counters.end()) continue;
      // <case>/<side>/<bytes>; a case name may hold slashes of its own (FFTFwd_CToC_64fc/order10), a side
      // none.
      const std::string name = r.benchmark_name();
      const size_t b = name.rfind('/');
      const size_t a = b == std::string::npos || b == 0 ? std::string::npos : name.rfind('/', b - 1);
      if (a == std::string::npos) continue;
      const std::string caseName = name.substr(0, a), side = name.substr(a + 1, b - a - 1);
      const unsigned long long bytes = std::stoull(name.substr(b + 1));
      if (side == "wyq") {
        lastWyq_[{caseName, bytes}] = c->second.value;
        continue;
      }
      const auto w = lastWyq_.find({caseName, bytes});
      if (w != lastWyq_.end()) rows_.push_back({caseName + " vs " + side, bytes, w->second, c->second.value});
    }
  }

  void Finalize() override {
    std::ostream& out = GetOutputStream();
    char line[160];
    out << "\nwyq/rival (build " << WYQ_BENCH_CODE << ")\n";
    std::snprintf(line, sizeof line, "%-44s %8s %14s %14s %7s\n", "case", "size", "wyq", "rival", "ratio");
    out << line;
    for (const Row& row : rows_) {
      if (row.wyq <= 0 || row.rival <= 0) continue;
      std::snprintf(line, sizeof line, "%-44s %8s %14s %14s %7.2f", row.label.c_str(), size(row.bytes).c_str(),
                    rate(row.wyq).c_str(), rate(row.rival).c_str(), row.wyq / row.rival);
      out << line;
      const std::string note = differenceNote(row.label);
      if (!note.empty()) out << "  " << note;
      out << "\n";
    }
    out.flush();
  }

 private:
  static std::string size(unsigned long long b) {
    char s[32];
    if (b >= (1u << 20))
      std::snprintf(s, sizeof s, "%lluMiB", b >> 20);
    else if (b >= 1024)
      std::snprintf(s, sizeof s, "%lluKiB", b >> 10);
    else
      std::snprintf(s, sizeof s, "%lluB", b);
    return s;
  }
  static std::string rate(double v) {
    char s[32];
    std::snprintf(s, sizeof s, "%.2f GiB/s", v / (1u << 30));
    return s;
  }
  struct Row {
    std::string label;
    unsigned long long bytes;
    double wyq, rival;  // bytes/s
  };
  std::map<std::pair<std::string, unsigned long long>, double> lastWyq_;  // per (case, bytes)
  std::vector<Row> rows_;                                                 // in the order run
};

}  // namespace

void* wyqSymbol(const char* name) {
  void* f = dlsym(library(), name);
  if (!f) std::printf("skipped: %s is not exported by %s\n", name, WYQ_BENCH_LIB);
  return f;
}

void skip(const std::string& caseName, const std::string& why) {
  std::printf("skipped %s: %s\n", caseName.c_str(), why.c_str());
}

namespace {

constexpr int kSlots = 8;
// The check slots: the check's data and the moves' slack above it.
constexpr size_t kCheckSlotBytes = size_t{64} << 10;
uint8_t* checkSlots[kSlots] = {};
const Verify* checking = nullptr;

uint8_t* allocate(size_t bytes) {
  auto* p = static_cast<uint8_t*>(std::aligned_alloc(64, bytes));
  if (!p) std::abort();
  return p;
}

// The destinations' content before each side of a check: one fixed pattern (a move reads it too).
void resetDestinations() {
  for (int s = kFirstDestination; s < kSlots; ++s) fillCheck<uint8_t>(checkSlots[s], kCheckSlotBytes, s, false);
}

}  // namespace

uint8_t* buffer(int slot) {
  static uint8_t* slots[kSlots] = {};
  if (slot < 0 || slot >= kSlots) std::abort();
  if (checking) return checkSlots[slot];
  if (!slots[slot]) {
    uint8_t* p = allocate(kBufferBytes);
    uint32_t x = 0x9E3779B9u * static_cast<uint32_t>(slot + 1);
    for (size_t i = 0; i < kBufferBytes; ++i) {
      x = x * 1664525u + 1013904223u;
      p[i] = static_cast<uint8_t>(0x3F + (x >> 30));
    }
    slots[slot] = p;
  }
  return slots[slot];
}

namespace {

std::map<std::string, std::string>& differences() {
  static std::map<std::string, std::string> notes;
  return notes;
}

}  // namespace

std::string differenceNote(const std::string& caseAndRival) {
  const auto it = differences().find(caseAndRival);
  return it == differences().end() ? std::string() : it->second;
}

namespace detail {

Checking::Checking(const Verify& verify) {
  if (!checkSlots[0])
    for (auto& p : checkSlots) p = allocate(kCheckSlotBytes);
  for (int s = 0; s < kFirstDestination; ++s)
    verify.fill[s](checkSlots[s], kCheckSlotBytes, s, s == verify.nonZeroSlot);
  checking = &verify;
}

Checking::~Checking() { checking = nullptr; }

bool Checking::agree(const std::string& caseName, const std::string& rival, const std::function<void()>& wyq,
                     const std::function<void()>& other) {
  constexpr size_t kBytes = (kSlots - kFirstDestination) * kCheckSlotBytes;
  std::vector<uint8_t> expected(kBytes);
  auto snapshot = [](uint8_t* to) {
    for (int s = kFirstDestination; s < kSlots; ++s)
      std::memcpy(to + (s - kFirstDestination) * kCheckSlotBytes, checkSlots[s], kCheckSlotBytes);
  };
  resetDestinations();
  wyq();
  snapshot(expected.data());
  resetDestinations();
  other();
  std::vector<uint8_t> got(kBytes);
  snapshot(got.data());
  const auto at = std::mismatch(expected.begin(), expected.end(), got.begin());
  if (at.first == expected.end()) return true;
  if (checking->diff) {
    const double d = checking->diff(expected.data(), got.data(), kBytes);
    char why[160];
    if (d <= checking->tolerance) {
      std::snprintf(why, sizeof why, "different result, max |d| %.3g", d);
      differences()[caseName + " vs " + rival] = why;
      return true;
    }
    std::snprintf(why, sizeof why, "the rival differs by %.3g, more than the case allows (%.3g)", d,
                  checking->tolerance);
    skip(caseName + " vs " + rival, why);
    return false;
  }
  const size_t off = static_cast<size_t>(at.first - expected.begin());
  char why[160];
  std::snprintf(why, sizeof why, "the rival's output differs from wyq's (slot %d, byte %zu: %02X, wyq %02X)",
                kFirstDestination + static_cast<int>(off / kCheckSlotBytes), off % kCheckSlotBytes, *at.second,
                *at.first);
  skip(caseName + " vs " + rival, why);
  return false;
}

}  // namespace detail

// The enrolled sources, in the order their objects were constructed (the link order of the sources).
std::vector<void (*)()>& caseSources() {
  static std::vector<void (*)()> sources;
  return sources;
}

CaseSource::CaseSource(void (*registerCases)()) { caseSources().push_back(registerCases); }

}  // namespace wyq::bench

int main(int argc, char** argv) {
  if (!wyq::test::processorRuns(WYQ_BENCH_CODE)) {
    std::printf("processor cannot run build %s: nothing measured\n", WYQ_BENCH_CODE);
    return 0;
  }
  // The ratio table follows the console format only; other formats are for tools.
  bool console = true;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--benchmark_format=", 19) == 0 && std::strcmp(argv[i] + 19, "console") != 0)
      console = false;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  for (void (*source)() : wyq::bench::caseSources()) source();
  if (console) {
    wyq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
  } else {
    benchmark::RunSpecifiedBenchmarks();
  }
  benchmark::Shutdown();
  return 0;
}
