// The benchmark main: loads the build under test, holds the rivals to its instruction set, registers the
// domain's cases and times them in interleaved pairs (or checks them, or measures the noise floor).
#include "bench_support.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <regex>
#include <vector>

#include "support/cpu.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/core/utility.hpp>
#endif
#ifdef WYQ_HAVE_LIBYUV
#include <libyuv/cpu_id.h>
#endif
#if defined(WYQ_HAVE_FFTW3) || defined(WYQ_HAVE_FFTW3F)
#include <fftw3.h>
#endif

// The domain's library in each build of the tree, the measured build first (a source of its own, generated
// per binary, so that no other object depends on where the tree is).
struct WyqBenchLibrary {
  const char* code;
  const char* path;
};
extern const WyqBenchLibrary wyqBenchLibraries[];
extern const int wyqBenchLibraryCount;

namespace wyq::bench {

namespace {

// The build loaded: the measured one unless the check mode names another (--build).
const WyqBenchLibrary* loaded = &wyqBenchLibraries[0];

void* library() {
  static void* h = [] {
    void* p = dlopen(loaded->path, RTLD_NOW | RTLD_LOCAL);
    if (!p) {
      std::fprintf(stderr, "cannot load %s: %s\n", loaded->path, dlerror());
      std::exit(1);
    }
    return p;
  }();
  return h;
}

}  // namespace

void* wyqSymbol(const char* name) {
  void* f = dlsym(library(), name);
  if (!f) std::printf("skipped: %s is not exported by %s\n", name, loaded->path);
  return f;
}

void skip(const std::string& caseName, const std::string& why) {
  std::printf("skipped %s: %s\n", caseName.c_str(), why.c_str());
}

namespace {

// The check slots: the check's data and the moves' slack above it.
uint8_t* checkSlots[kSlots] = {};
bool checking = false;

uint8_t* allocate(size_t bytes) {
  auto* p = static_cast<uint8_t*>(std::aligned_alloc(64, bytes));
  if (!p) std::abort();
  return p;
}

// The destinations' content before each side of a check: one fixed pattern (a move reads it too).
void resetDestinations() {
  for (int s = kFirstDestination; s < kSlots; ++s) fillCheck<uint8_t>(checkSlots[s], kCheckSlotBytes, s, false);
}

// In the check mode a case runs at its smallest size, which reads a few MiB of a slot at most: only so much
// of each slot is filled (the rest reads as zeros and takes no memory), so that the checks of several
// binaries can run side by side in a test run.
constexpr size_t kCheckModeFill = size_t{16} << 20;
bool checkRun = false;

// The bytes of a buffer the cases are given filled: bytes 0x3F ... 0x42 from a generator seeded by the slot.
size_t filledBytes() { return checkRun ? kCheckModeFill : kBufferBytes; }
void fillBuffer(uint8_t* p, int slot) {
  uint32_t x = 0x9E3779B9u * static_cast<uint32_t>(slot + 1);
  for (size_t i = 0, n = filledBytes(); i < n; ++i) {
    x = x * 1664525u + 1013904223u;
    p[i] = static_cast<uint8_t>(0x3F + (x >> 30));
  }
}

}  // namespace

uint8_t* buffer(int slot) {
  static uint8_t* slots[kSlots] = {};
  if (slot < 0 || slot >= kSlots) std::abort();
  if (checking) return checkSlots[slot];
  if (!slots[slot]) {
    uint8_t* p = static_cast<uint8_t*>(std::calloc(kBufferBytes + 64, 1));
    if (!p) std::abort();
    p += 64 - reinterpret_cast<uintptr_t>(p) % 64;  // 64-byte aligned; never freed
    fillBuffer(p, slot);
    slots[slot] = p;
  }
  return slots[slot];
}

namespace {

// A sample of a source slot: its first MiB (where the cases' images start) and every 4 KiB-th byte after.
uint64_t sampleOf(const uint8_t* p) {
  uint64_t h = 0xCBF29CE484222325ull;
  auto take = [&h](uint64_t v) { h = (h ^ v) * 0x100000001B3ull; };
  const size_t n = filledBytes(), head = std::min(n, size_t{1} << 20);
  for (size_t i = 0; i + 8 <= head; i += 8) {
    uint64_t v;
    std::memcpy(&v, p + i, 8);
    take(v);
  }
  for (size_t i = head; i < n; i += 4096) take(p[i]);
  return h;
}

// The source slots as every case finds them. A case that prepares data of its own in a source slot (a
// binary image, markers, a scene's frames) leaves it there, and every later case of the process would be
// timed on that data instead of its own (floats read from other bytes: NaNs, infinities, subnormals): so
// before each row a slot whose sample differs from the fill's gets the fill back.
void restoreSources() {
  static bool sampled = false;
  static uint64_t filled[kFirstDestination];
  for (int s = 0; s < kFirstDestination; ++s) {
    uint8_t* p = buffer(s);
    if (!sampled) {
      fillBuffer(p, s);  // whatever a case's set-up wrote before the first row
      filled[s] = sampleOf(p);
    } else if (sampleOf(p) != filled[s]) {
      fillBuffer(p, s);
    }
  }
  sampled = true;
}

}  // namespace

namespace detail {

double processSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

}  // namespace detail

namespace {

using detail::Side;
using detail::Timed;

struct Case {
  std::string name, rival;
  Side wyq, other;  // other is null for a wyq function timed alone
  Verify verify;
  Sizes sizes;
  // What --filter matches, without the size.
  std::string key() const { return name + "/" + (other ? rival : "wyq"); }
};

std::vector<Case>& cases() {
  static std::vector<Case> all;
  return all;
}

// The outcome of a case's agreement check: whether the rival may be timed, and what its row says (the size
// of a tolerated difference) or why it is left out.
struct Agreement {
  bool ok = true;
  std::string note;
};

// `scaled`: the difference also as a share of wyq's largest output, where the bytes compared are the
// output alone (the check compares whole slots, whose untouched parts hold the fill pattern).
std::string apartText(const Apart& d, bool scaled) {
  char s[128];
  // A measure without a scale (units in the last place) has no share of wyq's largest output.
  if (scaled && d.scale > 0)
    std::snprintf(s, sizeof s, "max |d| %.3g (%.3g of max |y|), per element up to %.3g, %zu elements differ",
                  d.abs, d.abs > 0 ? d.abs / d.scale : 0.0, d.rel, d.count);
  else
    std::snprintf(s, sizeof s, "max |d| %.3g, per element up to %.3g, %zu elements differ", d.abs, d.rel,
                  d.count);
  return s;
}

// Runs both sides once on the check data (buffer() hands out the check slots meanwhile) and compares every
// destination slot.
Agreement agree(const Case& c) {
  if (!checkSlots[0])
    for (auto& p : checkSlots) p = allocate(kCheckSlotBytes);
  const Verify& v = c.verify;
  for (int s = 0; s < kFirstDestination; ++s) v.fill[s](checkSlots[s], kCheckSlotBytes, s, s == v.nonZeroSlot);
  constexpr size_t kBytes = kCheckedBytes;
  std::vector<uint8_t> expected(kBytes), got(kBytes);
  auto runInto = [&v](const Side& side, uint8_t* to) {
    // The real buffers again however the side ends (a rival may throw).
    struct Checking {
      Checking() { checking = true; }
      ~Checking() { checking = false; }
    } scope;
    resetDestinations();
    if (v.destination) v.destination(checkSlots[kFirstDestination], kCheckSlotBytes, kFirstDestination, false);
    side(detail::kCheckBytes).once();
    for (int s = kFirstDestination; s < kSlots; ++s)
      std::memcpy(to + (s - kFirstDestination) * kCheckSlotBytes, checkSlots[s], kCheckSlotBytes);
  };
  runInto(c.wyq, expected.data());
  runInto(c.other, got.data());
  const auto at = std::mismatch(expected.begin(), expected.end(), got.begin());
  if (at.first == expected.end()) return {};
  char why[160];
  if (v.diff) {
    const Apart d = v.diff(expected.data(), got.data(), kBytes);
    if (d.abs <= v.tolerance) return {true, "different result, " + apartText(d, false)};
    std::snprintf(why, sizeof why, "the rival differs by %.3g, more than the case allows (%.3g)", d.abs,
                  v.tolerance);
    return {false, why};
  }
  const size_t off = static_cast<size_t>(at.first - expected.begin());
  std::snprintf(why, sizeof why, "the rival's output differs from wyq's (slot %d, byte %zu: %02X, wyq %02X)",
                kFirstDestination + static_cast<int>(off / kCheckSlotBytes), off % kCheckSlotBytes, *at.second,
                *at.first);
  return {false, why};
}

// ---- Timing ----

struct Timing {
  double sampleSeconds = 0.002;  // each sample at least this long
  int minPairs = 15;
  int maxPairs = 101;
  double rowSeconds = 0.15;  // pairs beyond minPairs while the row's samples total less than this
};

// A row's figure: the median and quartiles of the pairs' ratios rival time / wyq time, and the median time
// of one iteration of each side.
struct Figure {
  double median = 0, p25 = 0, p75 = 0;
  double wyqSeconds = 0, rivalSeconds = 0;
  int pairs = 0;
  double lowest = 0, highest = 0;  // the extreme pair ratios (where the harness test finds its bursts)
};

double quantile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  const double at = q * static_cast<double>(v.size() - 1);
  const size_t i = static_cast<size_t>(at);
  return i + 1 < v.size() ? v[i] + (v[i + 1] - v[i]) * (at - static_cast<double>(i)) : v[i];
}

// The repetition count whose run takes at least `target` seconds; its runs warm the side's caches, tables
// and branch history as they go.
uint64_t calibrate(Timed& t, double target) {
  uint64_t n = 1;
  for (;;) {
    const double s = t.run(n);
    if (s >= target) return n;
    // Aim a fifth above the target at this run's rate, growing at most a hundredfold at a time (a run too
    // short for the clock says little).
    const double want = s > 0 ? std::ceil(target * 1.2 / s * static_cast<double>(n)) : 100.0 * n;
    n = std::max(n + 1, std::min(n * 100, static_cast<uint64_t>(want)));
  }
}

Figure measure(Timed& wyq, Timed& rival, const Timing& timing) {
  const uint64_t nw = calibrate(wyq, timing.sampleSeconds), nr = calibrate(rival, timing.sampleSeconds);
  wyq.run(nw);
  rival.run(nr);
  std::vector<double> ratios, ws, rs;
  double spent = 0;
  for (int k = 0; k < timing.minPairs || (k < timing.maxPairs && spent < timing.rowSeconds); ++k) {
    double tw, tr;
    if (k % 2 == 0) {
      tw = wyq.run(nw);
      tr = rival.run(nr);
    } else {
      tr = rival.run(nr);
      tw = wyq.run(nw);
    }
    spent += tw + tr;
    tw /= static_cast<double>(nw);
    tr /= static_cast<double>(nr);
    ws.push_back(tw);
    rs.push_back(tr);
    ratios.push_back(tr / std::max(tw, 1e-12));
  }
  Figure f;
  f.median = quantile(ratios, 0.5);
  f.p25 = quantile(ratios, 0.25);
  f.p75 = quantile(ratios, 0.75);
  f.wyqSeconds = quantile(ws, 0.5);
  f.rivalSeconds = quantile(rs, 0.5);
  f.pairs = static_cast<int>(ratios.size());
  f.lowest = *std::min_element(ratios.begin(), ratios.end());
  f.highest = *std::max_element(ratios.begin(), ratios.end());
  return f;
}

// ---- Rivals held to the build's instruction set ----

// The build's level: the second character of its code (8 AVX2 with FMA, 7 AVX, 5 SSE4.2, 6 SSSE3).
enum Level { kSsse3, kSse42, kAvx, kAvx2, kAbove };
Level buildLevel() {
  switch (WYQ_BENCH_CODE[1]) {
    case '8': return kAvx2;
    case '7': return kAvx;
    case '5': return kSse42;
    default: return kSsse3;
  }
}

// A feature the rivals may dispatch on, by the level from which the builds have it (F16C counts with AVX2,
// as OpenCV's AVX2 code and the x86-64 v3 level have it): its names for OpenCV (only features this
// processor has, since OpenCV warns of the others), glibc and libyuv.
struct Feature {
  Level from;
  const char* cpu;     // __builtin_cpu_supports name
  const char* opencv;  // null: not one of OpenCV's
  const char* glibc;   // null: not one of glibc's
  int libyuv;
};
constexpr int kYuvAvx512 = 0x8000 | 0x10000 | 0x20000 | 0x40000 | 0x80000 | 0x100000 | 0x200000 | 0x4000;
constexpr Feature kFeatures[] = {
    {kSse42, "sse4.1", "SSE4.1", "SSE4_1", 0x80},
    {kSse42, "sse4.2", "SSE4.2", "SSE4_2", 0x100},
    {kSse42, "popcnt", "POPCNT", "POPCNT", 0},
    {kAvx, "avx", "AVX", "AVX", 0x200},
    {kAvx2, "f16c", "FP16", "F16C", 0x2000},
    {kAvx2, "fma", "FMA3", "FMA", 0x1000},
    {kAvx2, "fma4", nullptr, "FMA4", 0},
    {kAvx2, "avx2", "AVX2", "AVX2", 0x400},
    // glibc derives this preference from AVX2 before it reads the variable, and picks its 32-byte memmove
    // and memcpy by it alone: without it they ran AVX code in the SSE4.2 build.
    {kAvx2, "avx2", nullptr, "AVX_Fast_Unaligned_Load", 0},
    // AVX-512 and what only goes with it in libyuv (GFNI): above every build.
    {kAbove, "avx512f", "AVX512F", "AVX512F", kYuvAvx512},
    {kAbove, "avx512f", "AVX512-COMMON", "AVX512CD", 0},
    {kAbove, "avx512f", "AVX512-SKX", "AVX512VL", 0},
    {kAbove, "avx512f", "AVX512-KNL", "AVX512BW", 0},
    {kAbove, "avx512f", "AVX512-KNM", "AVX512DQ", 0},
    {kAbove, "avx512f", "AVX512-CNL", "AVX512ER", 0},
    {kAbove, "avx512f", "AVX512-CLX", "AVX512PF", 0},
    {kAbove, "avx512f", "AVX512-ICL", nullptr, 0},
};

bool cpuHas(const char* f) {
  // __builtin_cpu_supports takes literals only; the table's names are matched one by one.
#define WYQ_CPU(name) \
  if (std::strcmp(f, name) == 0) return __builtin_cpu_supports(name);
  WYQ_CPU("sse4.1") WYQ_CPU("sse4.2") WYQ_CPU("popcnt") WYQ_CPU("avx") WYQ_CPU("f16c") WYQ_CPU("fma")
  WYQ_CPU("fma4") WYQ_CPU("avx2") WYQ_CPU("avx512f")
#undef WYQ_CPU
  return false;
}

// Whether FFTW may plan with its AVX codelets: only in a build that has AVX itself. FFTW asks the processor
// through two functions of its own library (one per precision), called through the symbol table; the
// definitions at the end of this file take their place, so that a build below AVX races FFTW's SSE2 codelets.
bool fftwAvx() { return buildLevel() >= kAvx && __builtin_cpu_supports("avx"); }

constexpr const char* kPinnedVariable = "WYQ_BENCH_PINNED";

// What the rivals are held to: OpenCV's and glibc's variables, read as the libraries initialise (before
// main), so set here and the binary executed again; libyuv's flags are masked in the process.
struct Pinning {
  std::string opencv, glibc;
  int libyuvOff = 0;
};
Pinning pinning() {
  Pinning p;
  for (const Feature& f : kFeatures) {
    if (f.from <= buildLevel()) continue;
    if (f.opencv && cpuHas(f.cpu)) p.opencv += std::string(p.opencv.empty() ? "" : ",") + f.opencv;
    if (f.glibc) p.glibc += std::string(p.glibc.empty() ? "" : ",-") + f.glibc;
    p.libyuvOff |= f.libyuv;
  }
  if (!p.glibc.empty()) p.glibc = "glibc.cpu.hwcaps=-" + p.glibc;
  return p;
}

void append(const char* variable, const std::string& value, const char* separator) {
  if (value.empty()) return;
  const char* old = std::getenv(variable);
  setenv(variable, old && *old ? (std::string(old) + separator + value).c_str() : value.c_str(), 1);
}

// Sets the variables and executes the binary again, once; without /proc the rivals run unpinned, and the
// table says so.
void pinRivals(char** argv) {
  if (std::getenv(kPinnedVariable)) return;
  const Pinning p = pinning();
  append("OPENCV_CPU_DISABLE", p.opencv, ",");
  append("GLIBC_TUNABLES", p.glibc, ":");
  setenv(kPinnedVariable, "1", 1);
  execv("/proc/self/exe", argv);
  std::fprintf(stderr, "cannot execute /proc/self/exe again (%s): the rivals are not held to %s\n",
               std::strerror(errno), WYQ_BENCH_CODE);
  setenv(kPinnedVariable, "0", 1);
}

void maskInProcess() {
#ifdef WYQ_HAVE_LIBYUV
  libyuv::MaskCpuFlags(~pinning().libyuvOff);
#endif
#ifdef WYQ_HAVE_OPENCV4
  // wyq starts no threads; neither do the rivals.
  cv::setNumThreads(1);
#endif
}

std::string pinningText() {
  const Pinning p = pinning();
  std::string s = "rivals held to " + std::string(WYQ_BENCH_CODE) + ": ";
  const char* pinned = std::getenv(kPinnedVariable);
  if (!pinned || std::strcmp(pinned, "1") != 0) return s + "NOT (could not execute again)";
  s += "OPENCV_CPU_DISABLE=" + (p.opencv.empty() ? std::string("(none above on this processor)") : p.opencv);
  s += "; GLIBC_TUNABLES=" + (p.glibc.empty() ? std::string("(none)") : p.glibc);
  char yuv[64];
  std::snprintf(yuv, sizeof yuv, "; libyuv flags masked 0x%X", p.libyuvOff);
  s += yuv;
#if defined(WYQ_HAVE_FFTW3) || defined(WYQ_HAVE_FFTW3F)
  s += buildLevel() >= kAvx ? "; FFTW at the processor's set" : "; FFTW held to SSE2";
#endif
  return s;
}

// The set a rival ran at (the table's "set" column): the build's code where the rival is compiled here for it
// or held to it (plain loops, glibc, OpenCV, libyuv, SLEEF's variant for the build); "x86-64" where the rival
// has one code for every processor; "cpu:<set>" where it chooses its own code from the processor and cannot
// be held (libdeflate; PCRE2's JIT compiler). FFTW's codelets go up to AVX in Debian's build: at AVX and
// above it runs the processor's set, below it is held to SSE2 (fftwAvx).
std::string rivalSet(const std::string& rival) {
  auto has = [&](const char* s) { return rival.find(s) != std::string::npos; };
  if (has("fftw")) return fftwAvx() ? "cpu:AVX" : "SSE2";
  if (has("libdeflate") || has("jit")) return "cpu";
  if (has("zlib") || has("lz4") || has("lzo") || has("bz2") || has("zfp") || has("pcre2")) return "x86-64";
  return WYQ_BENCH_CODE;
}

// ---- Rows and modes ----

struct Row {
  const Case* c;
  size_t bytes;
  std::string label() const { return c->other ? c->name + " vs " + c->rival : c->name + " (alone)"; }
};

std::string sizeText(size_t b) {
  char s[32];
  if (b >= (size_t{1} << 20) && b % (size_t{1} << 20) == 0)
    std::snprintf(s, sizeof s, "%zuMiB", b >> 20);
  else if (b >= 1024 && b % 1024 == 0)
    std::snprintf(s, sizeof s, "%zuKiB", b >> 10);
  else
    std::snprintf(s, sizeof s, "%zuB", b);
  return s;
}

std::string rateText(size_t bytes, double seconds) {
  char s[32];
  std::snprintf(s, sizeof s, "%.3g", static_cast<double>(bytes) / seconds / (1u << 30));
  return s;
}

struct Options {
  std::string filter;
  const char* build = nullptr;
  const char* summary = nullptr;
  int shard = 0, shards = 1;
  const char* lock = nullptr;
  bool list = false, check = false, noise = false, harnessTest = false;
  Timing timing;
};

[[noreturn]] void usage(const char* self, const char* bad) {
  std::fprintf(stderr,
               "unknown argument %s\n"
               "usage: %s [--filter=REGEX] [--list] [--check [--build=CODE] | --noise | --harness-test]\n"
               "          [--min-pairs=N] [--min-time=SECONDS] [--sample-ms=MS] [--shard=I/N [--lock=FILE]]\n"
               "       %s --summary=TABLE [--noise]\n"
               "  --filter        rows whose <case>/<rival>/<bytes> matches (ECMAScript regex, searched)\n"
               "  --list          the rows' names, nothing run\n"
               "  --check         every case once at its smallest size, and its agreement check; no timing\n"
               "  --build         check another build of this tree (its library; the loops stay this one's)\n"
               "  --noise         each rival timed against itself: the machine's noise floor\n"
               "  --harness-test  the timing's own test on synthetic sides\n"
               "  --min-pairs     at least this many pairs a row (15)\n"
               "  --min-time      more pairs while a row's samples total less (0.15 s)\n"
               "  --sample-ms     each sample at least this long (2 ms)\n"
               "  --shard         only every N-th case from the I-th (0-based), the table as wide as the whole\n"
               "  --lock          rows above 64 KiB made and timed only while holding this file's lock, so that\n"
               "                  the shards run them one at a time\n"
               "  --summary       the summary line of a table joined from shards\n",
               bad, self, self);
  std::exit(2);
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](const char* key) -> const char* {
      const size_t n = std::strlen(key);
      return a.compare(0, n, key) == 0 ? argv[i] + n : nullptr;
    };
    const char* v;
    if ((v = value("--filter=")) || (v = value("--benchmark_filter=")))
      o.filter = v;
    else if (a == "--list" || a == "--benchmark_list_tests")
      o.list = true;
    else if (a == "--check")
      o.check = true;
    else if ((v = value("--build=")))
      o.build = v;
    else if ((v = value("--summary=")))
      o.summary = v;
    else if ((v = value("--shard=")) && std::sscanf(v, "%d/%d", &o.shard, &o.shards) == 2 && o.shards > 0 &&
             o.shard >= 0 && o.shard < o.shards)
      ;
    else if ((v = value("--lock=")))
      o.lock = v;
    else if (a == "--noise")
      o.noise = true;
    else if (a == "--harness-test")
      o.harnessTest = true;
    else if ((v = value("--min-pairs=")))
      o.timing.minPairs = std::max(1, std::atoi(v));
    else if ((v = value("--min-time=")))
      o.timing.rowSeconds = std::atof(v);
    else if ((v = value("--sample-ms=")))
      o.timing.sampleSeconds = std::atof(v) / 1000;
    else
      usage(argv[0], argv[i]);
  }
  o.timing.maxPairs = std::max(o.timing.maxPairs, o.timing.minPairs);
  if (o.build && !o.check) usage(argv[0], "--build without --check");
  return o;
}

// The rows the filter selects, of the cases of the shard (every shards-th case from the shard-th).
std::vector<Row> selectRows(const std::string& filter, int shard = 0, int shards = 1) {
  const std::regex re(filter.empty() ? std::string(".") : filter);
  std::vector<Row> rows;
  for (size_t i = 0; i < cases().size(); ++i) {
    const Case& c = cases()[i];
    if (static_cast<int>(i % static_cast<size_t>(shards)) != shard) continue;
    for (size_t bytes : c.sizes)
      if (std::regex_search(c.key() + "/" + std::to_string(bytes), re)) rows.push_back({&c, bytes});
  }
  return rows;
}

// --check: each selected case once, its agreement check and both sides at its smallest size. A rival that
// disagrees beyond the case's tolerance, or a side that throws, fails.
int checkMode(const std::vector<Row>& rows) {
  // FFTW's planner measures candidate plans for as long as it is let; a check wants any correct plan.
#ifdef WYQ_HAVE_FFTW3
  fftw_set_timelimit(0);
#endif
#ifdef WYQ_HAVE_FFTW3F
  fftwf_set_timelimit(0);
#endif
  std::vector<std::string> failed;
  int checked = 0, verified = 0;
  const Case* last = nullptr;
  for (const Row& row : rows) {
    if (row.c == last) continue;
    last = row.c;
    const Case& c = *row.c;
    ++checked;
    try {
      if (c.verify.fill[0]) {
        ++verified;
        const Agreement a = agree(c);
        if (!a.ok) {
          failed.push_back(row.label() + ": " + a.note);
          continue;
        }
      }
      const size_t smallest = *std::min_element(c.sizes.begin(), c.sizes.end());
      c.wyq(smallest).once();
      if (c.other) c.other(smallest).once();
    } catch (const std::exception& e) {
      failed.push_back(row.label() + ": threw " + e.what());
    }
  }
  std::printf("check (build %s): %d cases run once at their smallest size, %d of them compared with wyq's "
              "result; %zu failed\n",
              loaded->code, checked, verified, failed.size());
  for (const std::string& f : failed) std::printf("FAILED %s\n", f.c_str());
  return failed.empty() ? 0 : 1;
}

// The table's last line: the geometric mean of the rows' ratios and how many are below 0.95 and 0.8; for
// the noise mode, how far from 1 the rows' ratios of a rival to itself are.
void summarize(const std::vector<double>& ratios, bool noise) {
  if (ratios.empty()) return;
  double logSum = 0;
  int below95 = 0, below80 = 0;
  std::vector<double> offsets;
  for (double r : ratios) {
    logSum += std::log(r);
    below95 += r < 0.95;
    below80 += r < 0.8;
    offsets.push_back(std::fabs(r - 1));
  }
  if (noise)
    std::printf("noise floor over %zu rows: half within +-%.1f %%, 90 %% within +-%.1f %% of 1\n", offsets.size(),
                100 * quantile(offsets, 0.5), 100 * quantile(offsets, 0.9));
  else
    std::printf("summary: %zu rows, geometric mean %.3f, %d below 0.95, %d below 0.8\n", ratios.size(),
                std::exp(logSum / static_cast<double>(ratios.size())), below95, below80);
}

// --summary: the last line of a table printed in parts (tools/bench_report.cmake runs a binary's rows in
// several processes at once and joins their tables).
int summaryMode(const char* file, bool noise) {
  std::FILE* f = std::fopen(file, "r");
  if (!f) {
    std::fprintf(stderr, "cannot read %s\n", file);
    return 2;
  }
  // A row: <case> vs <rival>, size, set, two rates, ratio, p25, p75, pairs[, note].
  const std::regex row("^.*[^ ] +[0-9]+(B|KiB|MiB) +[^ ]+ +[0-9.e+-]+ +[0-9.e+-]+ +([0-9]+\\.[0-9]+) +[0-9.]+ +[0-9.]+ +[0-9]+");
  std::vector<double> ratios;
  char line[1024];
  std::cmatch m;
  while (std::fgets(line, sizeof line, f))
    if (std::regex_search(line, m, row)) ratios.push_back(std::atof(m[2].first));
  std::fclose(f);
  summarize(ratios, noise);
  return 0;
}

// The timed modes: one row per case, rival and size, printed as it is measured. With `noise` each rival is
// timed against itself, and the table ends with the spread of those ratios about 1.
// A row above this size works out of the shared last-level cache and memory. Timed beside another such row,
// a memory-bound side slows with its neighbour's traffic while a compute-bound rival does not, and the ratio
// moves with what the other processes happen to run (a masked copy of a 1080p three-channel image read 4.1 to
// 4.4 alone and 2.7 to 3.6 beside five streaming copies). With --lock the shards of a binary take such rows
// one at a time; the rows that stay in a core's own caches still run side by side.
constexpr size_t kAloneBytes = size_t{64} << 10;

// Holds the lock file's exclusive lock for the life of the object when `take`; `fd` below 0: no lock.
class RowLock {
 public:
  RowLock(int fd, bool take) : fd_(take ? fd : -1) {
    if (fd_ >= 0)
      while (flock(fd_, LOCK_EX) != 0)
        if (errno != EINTR) std::abort();
  }
  ~RowLock() {
    if (fd_ >= 0) flock(fd_, LOCK_UN);
  }
  RowLock(const RowLock&) = delete;
  RowLock& operator=(const RowLock&) = delete;

 private:
  int fd_;
};

int timeMode(const std::vector<Row>& rows, const Timing& timing, bool noise, size_t width, const char* lock) {
  const int w = static_cast<int>(width);
  const int lockFd = lock ? open(lock, O_RDWR | O_CREAT | O_CLOEXEC, 0644) : -1;
  if (lock && lockFd < 0) {
    std::fprintf(stderr, "cannot open the lock file %s: %s\n", lock, std::strerror(errno));
    return 2;
  }
  std::printf("\n%s (build %s; %s)\n", noise ? "rival/rival" : "wyq/rival", WYQ_BENCH_CODE, pinningText().c_str());
  std::printf("%-*s %8s %-8s %9s %9s %6s %6s %6s %5s\n", w, "case", "size", "set", noise ? "GiB/s" : "wyq GiB/s",
              noise ? "GiB/s" : "rival", "ratio", "p25", "p75", "pairs");
  std::fflush(stdout);
  std::vector<std::string> failed;
  std::vector<double> ratios;
  const Case* last = nullptr;
  Agreement agreement;
  for (const Row& row : rows) {
    const Case& c = *row.c;
    try {
      restoreSources();
      if (row.c != last) agreement = c.verify.fill[0] ? agree(c) : Agreement{};
      last = row.c;
      if (!agreement.ok) {
        if (row.bytes == c.sizes.front()) skip(row.label(), agreement.note);
        failed.push_back(row.label() + ": " + agreement.note);
        continue;
      }
      // The sides are made inside the lock too: making one fills buffers of the row's size.
      const RowLock hold(lockFd, row.bytes > kAloneBytes);
      if (!c.other) {
        // Timed against itself, for the median of its samples; no ratio, so out of the summary.
        if (noise) continue;
        Timed alone = c.wyq(row.bytes);
        const Figure f = measure(alone, alone, timing);
        std::printf("%-*s %8s %-8s %9s %9s %6s %6s %6s %5d\n", w, row.label().c_str(), sizeText(row.bytes).c_str(),
                    "-", rateText(row.bytes, f.wyqSeconds).c_str(), "-", "-", "-", "-", 2 * f.pairs);
        std::fflush(stdout);
        continue;
      }
      Timed rival = c.other(row.bytes);
      Timed wyq = noise ? rival : c.wyq(row.bytes);
      std::string note = noise ? std::string() : agreement.note;
      if (c.verify.diff && c.verify.eachRow && !noise) {
        const size_t bytes = c.verify.outputBytes ? c.verify.outputBytes(row.bytes) : row.bytes;
        uint8_t* out = buffer(kFirstDestination);
        const std::vector<uint8_t> before(out, out + bytes);
        wyq.once();
        const std::vector<uint8_t> ours(out, out + bytes);
        std::memcpy(out, before.data(), bytes);
        rival.once();
        note += (note.empty() ? "" : "; ") + std::string("on the row's data ") +
                apartText(c.verify.diff(ours.data(), out, bytes), true);
      }
      const Figure f = measure(wyq, rival, timing);
      std::printf("%-*s %8s %-8s %9s %9s %6.3f %6.3f %6.3f %5d", w, row.label().c_str(),
                  sizeText(row.bytes).c_str(), rivalSet(c.rival).c_str(), rateText(row.bytes, f.wyqSeconds).c_str(),
                  rateText(row.bytes, f.rivalSeconds).c_str(), f.median, f.p25, f.p75, f.pairs);
      if (!note.empty()) std::printf("  %s", note.c_str());
      std::printf("\n");
      std::fflush(stdout);
      ratios.push_back(f.median);
    } catch (const std::exception& e) {
      failed.push_back(row.label() + " " + sizeText(row.bytes) + ": threw " + e.what());
      std::printf("FAILED %s\n", failed.back().c_str());
    }
  }
  summarize(ratios, noise);
  for (const std::string& f : failed) std::printf("not timed: %s\n", f.c_str());
  return 0;
}

// ---- The harness's own test ----

// A side doing `units` of fixed arithmetic work an iteration (a dependent chain the compiler cannot shorten),
// and `burstUnits` more on the burstAt-th call of run() only (a burst of load inside one sample).
Timed spinner(uint64_t units, uint64_t burstUnits = 0, int burstAt = -1) {
  auto calls = std::make_shared<int>(0);
  auto spin = [](uint64_t n) {
    uint64_t x = n;
    for (uint64_t i = 0; i < n * 1000; ++i) {
      x = x * 6364136223846793005ull + 1442695040888963407ull;
      benchmark::DoNotOptimize(x);
    }
  };
  Timed t = detail::timed([=] { spin(units); });
  Timed burst;
  burst.once = t.once;
  burst.run = [=](uint64_t n) {
    double s = t.run(n);
    if ((*calls)++ == burstAt) {
      const double t0 = detail::processSeconds();
      spin(burstUnits);
      s += detail::processSeconds() - t0;
    }
    return s;
  };
  return burst;
}

// The figure moves the right way when one side is made slower, and a burst of load in one pair does not move
// the median. A side's first calls of run() calibrate and warm it (three or four here): the burst, at the
// thirteenth, falls in a pair.
int harnessTest(const Timing& base) {
  Timing timing = base;
  timing.sampleSeconds = 0.001;
  timing.rowSeconds = 0;
  // A unit is about a microsecond: 1000 dependent multiply-adds. A side does 20 or 30 units an iteration,
  // some 100 iterations a sample; a burst adds some 25 samples' work to one sample.
  constexpr uint64_t kBurst = 50000;
  struct Test {
    const char* what;
    uint64_t wyq, rival, burstWyq, burstRival;
    double lo, hi;
  };
  const Test tests[] = {
      {"equal sides", 20, 20, 0, 0, 0.95, 1.05},
      {"the rival 1.5 times slower", 20, 30, 0, 0, 1.35, 1.65},
      {"wyq 1.5 times slower", 30, 20, 0, 0, 1 / 1.65, 1 / 1.35},
      {"equal sides, a burst of load in one wyq sample", 20, 20, kBurst, 0, 0.95, 1.05},
      {"equal sides, a burst of load in one rival sample", 20, 20, 0, kBurst, 0.95, 1.05},
  };
  int failures = 0;
  for (const Test& t : tests) {
    Timed wyq = spinner(t.wyq, t.burstWyq, 12), rival = spinner(t.rival, t.burstRival, 12);
    const Figure f = measure(wyq, rival, timing);
    bool ok = f.median >= t.lo && f.median <= t.hi;
    // The burst must have landed in a pair (one ratio far from the rest) for the test to say anything.
    if (t.burstRival) ok = ok && f.highest > 5;
    if (t.burstWyq) ok = ok && f.lowest < 0.2;
    std::printf("%-50s median %.3f (p25 %.3f, p75 %.3f, pairs %d from %.3g to %.3g), expected %.2f .. %.2f: %s\n",
                t.what, f.median, f.p25, f.p75, f.pairs, f.lowest, f.highest, t.lo, t.hi, ok ? "ok" : "FAILED");
    failures += !ok;
  }
#ifdef WYQ_HAVE_FFTW3F
  // Below AVX, FFTW's plans hold no AVX codelet (its own processor check gave way to fftwAvx's).
  {
    constexpr int n = 1000;
    fftwf_complex* a = fftwf_alloc_complex(n);
    fftwf_complex* b = fftwf_alloc_complex(n);
    fftwf_plan plan = fftwf_plan_dft_1d(n, a, b, FFTW_FORWARD, FFTW_ESTIMATE);
    char* text = fftwf_sprint_plan(plan);
    const bool avx = std::strstr(text, "_avx") != nullptr;
    const bool ok = fftwAvx() || !avx;
    std::printf("%-50s %s codelets, %s: %s\n", "FFTW held to the build's set", avx ? "AVX" : "no AVX",
                fftwAvx() ? "AVX allowed" : "held to SSE2", ok ? "ok" : "FAILED");
    failures += !ok;
    std::free(text);
    fftwf_destroy_plan(plan);
    fftwf_free(a);
    fftwf_free(b);
  }
#endif
  return failures ? 1 : 0;
}

}  // namespace

namespace detail {

void addCase(const std::string& name, const std::string& rival, Side wyq, Side other, const Verify& verify,
             const std::vector<size_t>& sizes) {
  cases().push_back({name, rival, std::move(wyq), std::move(other), verify, sizes});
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
  using namespace wyq::bench;
  const Options o = parse(argc, argv);
  if (o.harnessTest) return harnessTest(o.timing);
  if (o.summary) return summaryMode(o.summary, o.noise);
  if (o.build) {
    const auto* end = wyqBenchLibraries + wyqBenchLibraryCount;
    loaded = std::find_if(wyqBenchLibraries, end, [&](const WyqBenchLibrary& l) { return std::strcmp(l.code, o.build) == 0; });
    if (loaded == end) {
      std::fprintf(stderr, "this tree has no build %s of the domain\n", o.build);
      return 2;
    }
  }
  // The loops are compiled for the measured build, the library may be another.
  for (const char* code : {WYQ_BENCH_CODE, loaded->code})
    if (!wyq::test::processorRuns(code)) {
      std::printf("processor cannot run build %s: nothing run\n", code);
      return 0;
    }
  checkRun = o.check;
  if (!o.list && !o.check) pinRivals(argv);
  maskInProcess();
  for (void (*source)() : caseSources()) source();
  const std::vector<Row> rows = selectRows(o.filter, o.shard, o.shards);
  if (o.list) {
    for (const Row& r : rows) std::printf("%s/%zu\n", r.c->key().c_str(), r.bytes);
    return 0;
  }
  if (o.check) return checkMode(rows);
  // The label column as wide as the longest label of the whole table, so that the parts of a table printed
  // by several processes line up.
  size_t width = 24;
  for (const Row& r : selectRows(o.filter)) width = std::max(width, r.label().size());
  return timeMode(rows, o.timing, o.noise, width, o.lock);
}

// FFTW's own processor checks for its AVX codelets, in place of its library's (see fftwAvx).
#ifdef WYQ_HAVE_FFTW3
extern "C" int fftw_have_simd_avx(void) { return wyq::bench::fftwAvx(); }
#endif
#ifdef WYQ_HAVE_FFTW3F
extern "C" int fftwf_have_simd_avx(void) { return wyq::bench::fftwAvx(); }
#endif
