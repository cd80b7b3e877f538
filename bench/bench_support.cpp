// The benchmark main: loads the build under test, registers the domain's cases, runs them and prints
// the wyq/rival ratio of every case and size after the usual report.
#include "bench_support.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>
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

// Collects the bytes/s of every run while the console report goes on, then prints one line per case and
// size: both throughputs and their ratio (above 1: wyq is faster).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      const auto c = r.counters.find("bytes_per_second");
      if (c == r.counters.end()) continue;
      // <case>/<side>/<bytes>
      const std::string name = r.benchmark_name();
      const size_t a = name.find('/'), b = name.rfind('/');
      if (a == std::string::npos || a == b) continue;
      const std::string caseName = name.substr(0, a), side = name.substr(a + 1, b - a - 1);
      const unsigned long long bytes = std::stoull(name.substr(b + 1));
      if (side == "wyq") {
        wyq_[{caseName, bytes}] = c->second.value;
        continue;
      }
      const Key key{caseName, side, bytes};
      if (!rival_.count(key)) order_.push_back(key);
      rival_[key] = c->second.value;
    }
  }

  void Finalize() override {
    std::ostream& out = GetOutputStream();
    char line[160];
    out << "\nwyq/rival (build " << WYQ_BENCH_CODE << ")\n";
    std::snprintf(line, sizeof line, "%-44s %8s %14s %14s %7s\n", "case", "size", "wyq", "rival", "ratio");
    out << line;
    for (const Key& key : order_) {
      const auto& [caseName, rivalName, bytes] = key;
      const auto w = wyq_.find({caseName, bytes});
      const double rival = rival_[key];
      if (w == wyq_.end() || w->second <= 0 || rival <= 0) continue;
      const std::string label = caseName + " vs " + rivalName;
      std::snprintf(line, sizeof line, "%-44s %8s %14s %14s %7.2f\n", label.c_str(), size(bytes).c_str(),
                    rate(w->second).c_str(), rate(rival).c_str(), w->second / rival);
      out << line;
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
  // bytes/s of the wyq side per (case, bytes), of each rival per (case, rival, bytes); a case may have
  // several rivals.
  using Key = std::tuple<std::string, std::string, unsigned long long>;
  std::map<std::pair<std::string, unsigned long long>, double> wyq_;
  std::map<Key, double> rival_;
  std::vector<Key> order_;  // as registered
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

uint8_t* buffer(int slot) {
  static uint8_t* slots[8] = {};
  if (slot < 0 || slot >= 8) std::abort();
  if (!slots[slot]) {
    auto* p = static_cast<uint8_t*>(std::aligned_alloc(64, kBufferBytes));
    if (!p) std::abort();
    uint32_t x = 0x9E3779B9u * static_cast<uint32_t>(slot + 1);
    for (size_t i = 0; i < kBufferBytes; ++i) {
      x = x * 1664525u + 1013904223u;
      p[i] = static_cast<uint8_t>(0x3F + (x >> 30));
    }
    slots[slot] = p;
  }
  return slots[slot];
}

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
  wyq::bench::registerCases();
  if (console) {
    wyq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
  } else {
    benchmark::RunSpecifiedBenchmarks();
  }
  benchmark::Shutdown();
  return 0;
}
