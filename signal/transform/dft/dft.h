// DFT of any length: the spec record, its plan and the paths the exported transforms run.
//
// The spec header starts at specMem rounded up to 64. Every field is a 32-bit word (the double kinds keep
// `scale` in two): table and nested-spec references are byte offsets from the header, so the layout is
// the same in both word sizes, and the tables follow the header (576 bytes double, 572 single), each on a
// 64-byte boundary. Paths, chosen once at Init by the plan length n (N; N/2 for even real N):
//   N <= 16           the fixed-length kernels;          N a power of two   the inner FFT;
//   n factorises      the mixed-radix engine;            n <= direct limit  the direct sum;
//   otherwise         chirp-z on a nested complex spec of a length the first three serve.
// Sign convention: every root and twiddle table holds forward roots (cos t, -sin t); inverse paths use
// their conjugates. Nothing below the exported entries checks arguments or scales.
#ifndef WYQ_SIGNAL_TRANSFORM_DFT_DFT_H
#define WYQ_SIGNAL_TRANSFORM_DFT_DFT_H

#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"
#include "signal/transform/fft/fft.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN
namespace dft {

using fft::alignUp64;

// One stage record of the mixed-radix plan. Records 0 .. lastStage are the twiddle stages (stage 0 gives
// the whole transform), record lastStage + 1 the innermost module.
struct DftStage {
  int32_t factor;       // radix, or the innermost module's length
  int32_t subLen;       // n / (f_0 ... f_k): columns of a group
  int32_t groups;       // f_0 ... f_(k-1): groups of the stage
  int32_t localGroups;  // groups inside one depth-first block
  int32_t rootTable;    // offset of the direct table of `factor` (odd factors above 13), else 0
  int32_t twiddles;     // offset of the stage's twiddle table (layout: TwMap)
};

constexpr int kMaxStages = 20;

template <class T>
struct DftSpec {
  int32_t tag, len, scaleFwd, scaleInv;
  T scale;
  // wideTw: 1 where the plan's blocked twiddles of the radices up to 5 are laid out for the register of
  // the complex engine's wide layout (TwMap): plans that take that layout (widePlan) in the build of
  // kWideTables; 0 in every other build.
  int32_t hint, workSize, useFft, wideTw, realOdd, reserved1, convLen;
  int32_t dirTable, fwdRecTable, invRecTable, chirpTable, chirpFilter;
  int32_t fftSpec;  // offset of the inner FFT spec (its own header, aligned to 64)
  int32_t convSpec, primeFact, lastStage, blockOffsets;
  DftStage stages[kMaxStages];

  template <class P>
  P* at(int32_t off) {
    return reinterpret_cast<P*>(reinterpret_cast<Wyq8u*>(this) + off);
  }
  template <class P>
  const P* at(int32_t off) const {
    return reinterpret_cast<const P*>(reinterpret_cast<const Wyq8u*>(this) + off);
  }
  int32_t offsetOf(const void* p) const {
    return static_cast<int32_t>(static_cast<const Wyq8u*>(p) - reinterpret_cast<const Wyq8u*>(this));
  }
};

template <class T>
constexpr int32_t kHeaderBytes = sizeof(T) == 8 ? 576 : 572;
static_assert(sizeof(DftSpec<double>) <= 576 && sizeof(DftSpec<float>) <= 572, "header bytes");

// Precision limits.
template <class T>
struct Limits {
  static constexpr bool d = sizeof(T) == 8;
  static constexpr int32_t maxLen = d ? (1 << 26) - 1 : (1 << 27) - 1;  // non-power-of-two lengths
  static constexpr int32_t maxDivisor = d ? 90 : 50;                    // odd trial divisors below it
  static constexpr int32_t wideLeftover = 150, narrowLeftover = d ? 90 : 50;
  static constexpr int32_t maxDirect = d ? 90 : 50;
  static constexpr int32_t maxChirp = d ? (1 << 25) - 1 : (1 << 26) - 1;
  static constexpr int32_t depthLimit = d ? 500 : 2000;
  // The complex engine's own walk: it runs level by level over blocks of up to walkLimit complex values
  // (32 KB in either precision, an L1 data cache), above the plan's depth limit, whose blocks of 500
  // doubles leave the written modules and butterflies calls of a few lanes' work. The plan's records and
  // block offsets keep the depth limit; the walk changes only the order in which the values are formed.
  static constexpr int32_t walkLimit = d ? 2000 : 4000;
  static bool wide(int32_t n) { return d ? (n % 2 == 0) : (n % 4 == 0); }
};

constexpr int64_t r64(int64_t x) { return (x + 63) & ~int64_t{63}; }

template <class T>
struct Cplx {
  T re, im;
};

// The build whose wide-layout plans take the wide twiddle records (DftSpec::wideTw): x86-64 with AVX2. The
// other builds compile the engine, the plan and the 2-D lanes to the narrow records' code alone (every
// helper of the flag left out there: each one moved GCC's inlining or output order of those builds).
#if defined(__x86_64__) && defined(__AVX2__)
#define WYQ_DFT_WIDE_TABLES 1
#else
#define WYQ_DFT_WIDE_TABLES 0
#endif
constexpr bool kWideTables = WYQ_DFT_WIDE_TABLES != 0;
// The build whose float plans over 16-point modules past one block of the walk form their modules first
// in blocks of four columns (pfa::modulesFirst, quad_modules_32.cpp): x86-64 SSSE3, the 16-byte signal
// build, whose compiled modules' operand orders that source keeps.
#if defined(__x86_64__) && !defined(__SSE4_1__)
#define WYQ_DFT_QUAD_MODULES 1
#else
#define WYQ_DFT_QUAD_MODULES 0
#endif
// TwMap::of with the flag: inlined wherever it is called in the other builds, so that their callers
// compile as the layout without the flag, which is theirs.
#if WYQ_DFT_WIDE_TABLES
#define WYQ_DFT_FLAG_MAP inline
#else
#define WYQ_DFT_FLAG_MAP __attribute__((always_inline)) inline
#endif

// Where a stage's twiddle w_j(c) = e^(-2 pi i jc/(m l)) lies in its table (m the radix, l the sub-length,
// column c < l, branch j < m): the index of its real part in values of T, the imaginary part imOff
// further on. The arrangement follows the order the stage's butterfly reads, so each walks its table
// forward:
//   kBlocked   blocked sub-transforms (double l even, float l % 4 == 0): per block of W columns, one
//              block of W real then W imaginary parts per branch; the radices up to 5 of a plan whose
//              work data takes the wide layout (wideTw, see DftSpec) in blocks of 2 W columns, one
//              256-bit register a part;
//   kColumn    one record of (re, im) per column;
//   kPairOdd   odd l of a complex plan, radix 3 in double or any radix up to 13 in float: column 0 has no
//              entries, the columns (1, 2), (3, 4), .. share records;
//   kPair2     float, l % 4 == 2, radix up to 13: the columns (0, 1), (2, 3), .. share 16-byte records.
// Radices up to 13 store the branches 1 .. m-1, larger ones 0 .. m-1 (branch 0 is never read).
struct TwMap {
  enum Kind : int32_t { kBlocked, kColumn, kPairOdd, kPair2 };
  Kind kind;
  int32_t nq, j0, w, imOff, head;
  // The layout of a plan without the wide records (and of every real plan).
  template <class T>
  static TwMap of(int32_t m, int32_t l, bool realPlan) {
    const bool d = sizeof(T) == 8;
    const int32_t W = d ? 2 : 4;
    TwMap t;
    t.j0 = m <= 13 ? 1 : 0;
    t.nq = m - t.j0;
    t.w = W, t.head = 0;
    if (l % W == 0) {
      t.kind = kBlocked, t.imOff = W;
    } else if (m > 13 || realPlan || (d && (m != 3 || l % 2 == 0))) {
      t.kind = kColumn, t.imOff = 1;
    } else if (l % 2 == 1) {
      t.kind = kPairOdd, t.w = 2;
      t.imOff = d ? 2 : 1;
      t.head = d ? 4 : 2 * (m - 1);
    } else {
      t.kind = kPair2, t.w = 2, t.imOff = 1;
    }
    return t;
  }
  // The layout of a stage of a plan with the spec's flag wideTw: the blocked records of the radices up
  // to 5 in blocks of 2 W columns where it is set (only ever in the build of kWideTables).
  template <class T>
  WYQ_DFT_FLAG_MAP static TwMap of(int32_t m, int32_t l, bool realPlan, bool wideTw) {
    TwMap t = of<T>(m, l, realPlan);
    if (kWideTables && wideTw && t.kind == kBlocked && m <= 5 && l % (2 * t.w) == 0) t.w *= 2, t.imOff = t.w;
    return t;
  }
  // False for the column-0 slots a layout leaves out.
  bool has(int32_t c) const { return kind != kPairOdd || c > 0; }
  int64_t re(int32_t c, int32_t j) const {
    const int64_t q = j - j0;
    switch (kind) {
      case kBlocked: return (c / w) * int64_t{nq} * 2 * w + q * 2 * w + c % w;
      case kColumn: return int64_t{c} * nq * 2 + q * 2;
      case kPairOdd:
        return head + ((c - 1) / 2) * int64_t{nq} * 4 + q * 4 + (imOff == 2 ? (c - 1) % 2 : 2 * ((c - 1) % 2));
      default: return (c / 2) * int64_t{nq} * 4 + q * 4 + 2 * (c % 2);
    }
  }
};

// ---- plan and tables (dft_plan.cpp) -------------------------------------------------------------------

// Whether the complex engine (pfa_complex.h) keeps an arranged plan's work data in its wide layout, in a
// build whose registers hold wideB values of T: wider than the block, n a multiple of the block, an
// innermost module of a multiple of a register's lanes (so every sub-length is one too), no radix-11
// stage (its wide form measured 0.90-0.98 of the narrower blocks in double and 0.88-1.05 in float at
// 176-11264 points; radix 7 and 13 gained 1.03-1.16 in double). The plan's test, and the engine's in the
// build of kWideTables (the others keep the engine's own member, Engine::widePlan).
template <class T>
inline bool widePlan(const DftStage* st, int32_t last, int64_t n, int32_t wideB) {
  constexpr int32_t W = sizeof(T) == 8 ? 2 : 4;
  if (wideB <= W || n % W != 0 || last < 0 || st[last + 1].factor % wideB != 0) return false;
  for (int32_t k = 0; k <= last; ++k)
    if (st[k].factor == 11) return false;
  return true;
}

// Factor list of n into the `factor` words of stages and lastStage; false when n has no plan.
template <class T>
bool factorise(int32_t n, DftStage* stages, int32_t* lastStage);
// The plan's spec bytes (each table rounded to 64) and its work bytes, from a factor list.
template <class T>
void primeFactSizes(const DftStage* stages, int32_t lastStage, int32_t n, int64_t* specBytes,
                    int64_t* workBytes);
// Builds the plan of n on the spec from the base table of length B; advances *cursor.
template <class T>
void initPrimeFact(DftSpec<T>* h, int32_t n, const Cplx<T>* base, int32_t B, Wyq8u** cursor);
// The base table of N roots e^(-2 pi i k/N) at p (64-aligned); returns the address behind it.
template <class T>
Cplx<T>* initBaseTable(int32_t N, Cplx<T>* p);
// Direct table of n roots (from a base table of length B, n dividing B) and its 2n walk words.
template <class T>
int64_t dirTableBytes(int32_t n) {
  return r64(int64_t{n} * (2 * sizeof(T) + 8));
}
template <class T>
Wyq8u* initDirTable(int32_t n, const Cplx<T>* base, int32_t B, Wyq8u* dst);
// Recombination tables of even real length N.
template <class T>
int64_t recTableBytes(int32_t N) {
  const int64_t L = (int64_t{N} + 3) / 4;
  return sizeof(T) == 8 ? r64(L * 16 + 16) : r64(L * 8);
}
template <class T>
Wyq8u* initRecTable(bool inverse, int32_t N, const Cplx<T>* base, Wyq8u* dst);

// ---- paths (dft_direct.cpp, dft_pfa.cpp, dft_chirp.cpp) -----------------------------------------------

// Complex data access of the paths: interleaved, split, real (imaginary 0) and, for odd real inverses,
// the Hermitian spectrum read from Perm.
enum class In { kC, kSplit, kReal, kPerm };
enum class Out { kC, kSplit, kPerm, kRealPart };

template <class T>
struct Src {
  const T* a;  // interleaved values, real parts, real samples or the Perm spectrum
  const T* b;  // imaginary parts (split)
};
template <class T>
struct Dst {
  T* a;
  T* b;
};

// Direct sums of odd n over the pair symmetry; scratch holds (n - 1)/2 pair records.
template <class T, In I, Out O, bool Inv>
void dftDirect(Src<T> src, Dst<T> dst, int32_t n, const Wyq8u* table, void* scratch);
// The prime-factor engines of the spec's plan (pfa_complex.h, pfa_real.cpp), unscaled; buffer is the
// aligned work buffer of workSize bytes. Complex: n = r(0) s(0) values, interleaved or split, src may be
// dst. Real (odd lengths): samples to the half-spectrum X(0), Re X(1), Im X(1), .. and back; src may
// be dst.
// wide false keeps the work data in pair (double) or quad (float) blocks where the 256-bit builds would
// take their wide layout; direct false takes the stage walk where a short plan would run its kernels
// directly (the same bits either way; for comparing them).
template <class T, bool Inv>
void cPrimeFact(const DftSpec<T>* h, const T* src, T* dst, Wyq8u* buffer, bool wide = true, bool direct = true);
#if WYQ_DFT_WIDE_TABLES
namespace pfa {
// cPrimeFact's direct run of the double plans over 2-point modules whose stage 1 is radix 5 in pair blocks
// (30 and 50 points), with that stage two groups a 256-bit pass: the same results; false (nothing done) for
// any other plan (stage_pairs_64.cpp). The even real transforms take it for their half length (60 and 100
// points).
bool pairPlan(bool inv, const DftSpec<double>* h, const double* src, double* dst, Wyq8u* buffer);
// The float 50-point plan of the same shape (5 x 5 x 2, interleaved data) on its values as loaded: the same
// results as the walk's; false (nothing done) for any other plan (stage_pairs_32.cpp).
bool pairPlan(bool inv, const DftSpec<float>* h, const float* src, float* dst, Wyq8u* buffer);
// cPrimeFact of the float plans of the wide layout over 16-point modules whose walk runs in depth-first
// blocks, with every module formed first in the order of its first inputs, eight neighbours a pass, and
// of those over 8-point modules whose walk is one pass, with the modules it runs in passes of eight
// formed so: the same results; false (nothing done) for any other plan (wide_modules_32.cpp).
bool modulesFirst(bool inv, const DftSpec<float>* h, const float* src, float* dst, Wyq8u* buffer);
// modulesFirst of the one-pass plans alone.
bool modulesFirstOnePass(bool inv, const DftSpec<float>* h, const float* src, float* dst, Wyq8u* buffer);
// The double plans of that shape, four neighbours a pass in 256-bit registers (wide_modules_64.cpp).
bool modulesFirst(bool inv, const DftSpec<double>* h, const double* src, double* dst, Wyq8u* buffer);
// cPrimeFact of the double plans of odd length whose top stage is radix 3 over stages and modules of 7, 11
// and 13 points, that stage four columns a 256-bit pass, and of those over 13-point modules (top 3, 7, 11
// or 13) with the modules formed first: the same results; false (nothing done) for others (odd_top3_64.cpp).
bool oddTop3(bool inv, const DftSpec<double>* h, const double* src, double* dst, Wyq8u* buffer);
}  // namespace pfa
#elif WYQ_DFT_QUAD_MODULES
namespace pfa {
// The same plans' modules first in the 16-byte build's blocks of four columns, four neighbours a pass, and
// so the float plans over 8-point modules of at most one block of the walk (one pass of it): the same
// results as the walk's; false (nothing done) for any other plan (quad_modules_32.cpp).
bool modulesFirst(bool inv, const DftSpec<float>* h, const float* src, float* dst, Wyq8u* buffer);
// modulesFirst of the one-pass plans alone.
bool modulesFirstOnePass(bool inv, const DftSpec<float>* h, const float* src, float* dst, Wyq8u* buffer);
// oddTop3 (see above) with the stage two columns a 16-byte pass, modules two a pass (top3_pairs_64.cpp).
bool oddTop3(bool inv, const DftSpec<double>* h, const double* src, double* dst, Wyq8u* buffer);
// The double plans over 2-point modules of the 256-bit build's pairPlan, stage 1 one group a pass with
// its modules formed in it (stage_pairs_64.cpp).
bool pairPlan(bool inv, const DftSpec<double>* h, const double* src, double* dst, Wyq8u* buffer);
// The float 50-point plan: its modules, then the engine's own stage functions (stage_pairs_32.cpp).
bool pairPlan(bool inv, const DftSpec<float>* h, const float* src, float* dst, Wyq8u* buffer);
// The register loop of fwdRecombine<double> (the same results) two values a pass, from k = 1 while
// 2 (k + 1) < n (stage_pairs_64.cpp): returns the first k left to it.
int32_t recombinePairsFwd(double* x, int32_t n, const double* table);
}  // namespace pfa
#endif
template <class T, bool Inv>
void crPrimeFact(const DftSpec<T>* h, const T* srcRe, const T* srcIm, T* dstRe, T* dstIm, Wyq8u* buffer);
template <class T>
void rPrimeFactFwd(const DftSpec<T>* h, const T* src, T* dst, Wyq8u* buffer);
template <class T>
void rPrimeFactInv(const DftSpec<T>* h, const T* src, T* dst, Wyq8u* buffer);
// The real engine with its generic sums one module and one bin at a time, the operation sequence every
// lane of its register paths repeats (tests compare the two).
template <class T, bool Inv>
void rPrimeFactOneBin(const DftSpec<T>* h, const T* src, T* dst, Wyq8u* buffer);
// Chirp-z: sizes (64-bit; b == n counts a base table of 2n), the plan, and the run.
template <class T>
StatusCode convSizes(int32_t n, int32_t b, int64_t* specBytes, int64_t* initBytes, int64_t* workBytes,
                     int64_t* headerWork);
int32_t convLength(int32_t n);
template <class T>
StatusCode initConv(DftSpec<T>* h, int32_t n, const Cplx<T>* base, int32_t b, Wyq8u* specCursor,
                    Wyq8u* initCursor);
template <class T, In I, Out O, bool Inv>
StatusCode dftConv(const DftSpec<T>* h, Src<T> src, Dst<T> dst, int32_t n, void* work);
// Even real lengths: the half-length spectrum Z of n complex values to Perm and back (src may be dst).
template <class T>
void fwdRecombine(T* data, int32_t n, const T* table);
template <class T>
void invRecombine(const T* src, T* dst, int32_t n, const T* table);

// ---- the size query and Init (dft_spec.cpp), reached by the chirp-z plan for its nested spec -------------

template <class T>
StatusCode dftGetSize(bool real, int32_t len, int32_t flag, int32_t hint, int32_t* specSize, int32_t* initSize,
                      int32_t* workSize);
template <class T>
StatusCode dftInit(bool real, int32_t tag, int32_t len, int32_t flag, int32_t hint, Wyq8u* specMem,
                   Wyq8u* initBuf);
// The complex transform of the spec's length (the chirp-z path's nested transform); work as the entries
// pass it (aligned, or null when the spec needs none).
template <class T, bool Inv>
StatusCode complexTransform(const DftSpec<T>* h, const Cplx<T>* src, Cplx<T>* dst, Wyq8u* work);

}  // namespace dft
WYQ_NS_END

#endif
