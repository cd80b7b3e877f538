// Power-of-two FFT: the spec block, its tables and the kernels the transforms run.
//
// A spec is a caller block; its header starts at the block rounded up to 64 bytes and the tables follow it
// (bit-reversal table right behind the header, every other table on a 64-byte boundary). The header is
// the natural layout of FftHeader<T>: 88 bytes (float) and 92 bytes (double) in the 32-bit build, 128 and
// 136 bytes in the 64-bit build, whose size queries grow by the difference.
//
// Lane-split layout: inside the radix-4 kernels complex values are kept in groups of L consecutive values
// (L = 2 doubles or 4 floats, 32 bytes a group), the group's L real parts first, then its L imaginary
// parts. It occupies the same bytes as the interleaved form, so a pass may read a group and write its
// interleaved values in place.
// Where registers have 32 bytes, the natural-order kernels (radix4Norm, radix4NormSplit) keep their
// work array in the wide form of it instead, groups of 2L values (the float ones from their second pass
// on); what they return, and every other kernel's layout, is unchanged.
//
// Twiddles are stored for the forward direction as (cos t, -sin t); the inverse kernels conjugate them in
// the arithmetic. No kernel checks anything: the exported entries validate and the plan guarantees the
// lengths each kernel is documented for.
#ifndef WYQ_SIGNAL_TRANSFORM_FFT_H
#define WYQ_SIGNAL_TRANSFORM_FFT_H

#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN
namespace fft {

template <class T>
struct FftHeader {
  int32_t tag;
  int32_t order;      // log2 N; the real length for the real kinds
  int32_t scaleFwd;   // 1: forward transforms multiply by scale
  int32_t scaleInv;   // 1: inverse transforms multiply by scale
  T scale;            // 1/N or 1/sqrt(N); 0 when both flags are 0
  int32_t hint;       // stored, never read
  int32_t workSize;   // bytes of work buffer the transforms use (without the 64 bytes of alignment slack)
  int32_t reserved0;
  int32_t reserved1[2];
  const int32_t* bitRevTab;
  const T* twdTab;
  const T* reservedTab[2];
  const T* realRecTab;  // real kinds: forward recombination factors
  const T* ccsRecTab;   // real kinds: inverse recombination factors
  int32_t reserved2[3];
  const T* stepTwdTab[3];  // the large transform's step tables (depths 0, 1, 2)
};

#if defined(__x86_64__)
static_assert(sizeof(FftHeader<float>) == 128 && sizeof(FftHeader<double>) == 136, "natural 64-bit layout");
#else
static_assert(sizeof(FftHeader<float>) == 88 && sizeof(FftHeader<double>) == 92, "the 32-bit layout");
#endif

// Tags of the kinds (the two-array kind of a precision has the interleaved kind's layout).
constexpr int32_t kTagC_32fc = 4, kTagC_32f = 5, kTagR_32f = 6, kTagC_64fc = 7, kTagC_64f = 8, kTagR_64f = 9;

// Highest complex order of the radix-4 plans: double 16, float 17.
template <class T>
constexpr int kRadix4MaxOrder = sizeof(T) == 8 ? 16 : 17;
// Highest real order served by the short real kernels.
template <class T>
constexpr int kRealShortMaxOrder = sizeof(T) == 8 ? 5 : 4;
constexpr int kShortMaxOrder = 5;

constexpr uintptr_t alignUp64(uintptr_t a) { return (a + 63) & ~static_cast<uintptr_t>(63); }
template <class P>
inline P* alignUp64(P* p) {
  return reinterpret_cast<P*>(alignUp64(reinterpret_cast<uintptr_t>(p)));
}

// ---- tables ------------------------------------------------------------------------------------------------

// sin(2 pi k / 1024) for k = 0 .. 256, then zeros (2080 and 1056 bytes): the base table of base order 10.
extern const double* const kFixTwiddle64f;
extern const float* const kFixTwiddle32f;

// Base table of base order B = order (N/4 + 1 entries sin(2 pi k / N)) at table; returns the next multiple
// of 64 after it.
double* initTabTwdBase(int order, double* table);
float* initTabTwdBase(int order, float* table);
// The radix-4 twiddle table of complex order `order` from base table `base` of base order baseOrder;
// returns table + 16 N (double) or 8 N (float) bytes, rounded up to 64.
double* initTabTwdL1(int order, const double* base, int baseOrder, double* table);
float* initTabTwdL1(int order, const float* base, int baseOrder, float* table);
// Both recombination tables of real order `order` in one pass: the forward one at table, the inverse one
// from the next multiple of 64 after it (*inverse); returns the next multiple of 64 after the inverse one.
double* initTabTwdRecs(int order, const double* base, int baseOrder, double* table, double** inverse);
float* initTabTwdRecs(int order, const float* base, int baseOrder, float* table, float** inverse);

// Bit-reversal tables of order m (N = 2^m). Radix-4 table: N/4 + 1 words, word i = 2 rev_(m-2)(i), then 0.
// Pair table: the pairs (4k, 4c), c = rev_(m-2)(k) > k, from the front, a 0, then the self-paired 4k
// downwards from word N/4 - 1, and word N/4 = 0. Large table: 2^(m-2s) partner offsets rev_(m-2s)(i) R,
// R = 2^s, then the pair table of order 2s. Each returns the next multiple of 64 after its last word;
// nothing is written for m < 2.
int32_t* initTabBitRevNorm(int m, int32_t* table);
int32_t* initTabBitRev(int m, int32_t* table);
int32_t* initTabBitRevLarge(int m, int s, int32_t* table);

// ---- bit-reversal permutations (elements of Bytes bytes moved whole) ------------------------------------

// Block kernels on the radix-4 table of order log2 n; n = 8 or n >= 16. In place, and out of place with
// src and dst disjoint.
template <int Bytes>
void bitRev1(void* data, int32_t n, const int32_t* table);
template <int Bytes>
void bitRev2(const void* src, void* dst, int32_t n, const int32_t* table);
// Pair-table kernels: in place (nothing for n < 4) and out of place (n < 8 directly).
template <int Bytes>
void bitRev1Blk(void* data, int32_t n, const int32_t* table);
template <int Bytes>
void bitRev2Blk(const void* src, void* dst, int32_t n, const int32_t* table);

// ---- radix-4 kernels ----------------------------------------------------------------------------------------

// Interleaved complex (T pairs), natural order in and out; the bit reversal is folded into the first stage.
// dst may be src; work holds n elements, 16-byte aligned, and is used when dst is src or is not 16-byte
// aligned. n >= 16.
template <class T, bool Inv>
void radix4Norm(const T* src, T* dst, int32_t n, const T* twd, const int32_t* bitRev, T* work);
// The forward transform with each output multiplied by a factor from a table of n complex values: the
// bits of radix4Norm followed by the plain (unfused) complex multiplication, without a pass of its own;
// src, dst and work as for radix4Norm.
template <class T>
void radix4NormTimes(const T* src, T* dst, int32_t n, const T* twd, const int32_t* bitRev, T* work,
                     const T* factors);
// In place on data already in bit-reversed order. outMode 1: the result interleaved; otherwise it stays
// in the lane-split layout. work is used when data is not 16-byte aligned. n >= 16 (float: n >= 32).
template <class T, bool Inv>
void radix4Plain(T* data, int32_t n, const T* twd, T* work, int32_t outMode);
// Split complex: the same transforms on separate real and imaginary arrays, always through work.
template <class T, bool Inv>
void radix4NormSplit(const T* srcRe, const T* srcIm, T* dstRe, T* dstIm, int32_t n, const T* twd,
                     const int32_t* bitRev, T* work);
template <class T, bool Inv>
void radix4PlainSplit(T* re, T* im, int32_t n, const T* twd, T* work);

// ---- large blocked transform (complex double orders 17..27, float 18..28) ------------------------------

// Plan of a level of order L: 2^b sub-transforms of order L - b, combined by b/2 radix-4 passes one column
// block of 2^(u - b) elements at a time in a work area of 2^u elements. A sub-transform of order at most
// kLeafMax is a radix-4 leaf, a longer one a level one depth further down (at most two levels).
template <class T>
struct LargePlan {
  static constexpr int kLeafMax = sizeof(T) == 8 ? 16 : 17;
  // Lowest order of the large plan, and the lowest whose spec holds the tiled bit-reversal table (below
  // it the radix-4 table serves the same tiles).
  static constexpr int kMinOrder = kLeafMax + 1;
  static constexpr int kTileOrder = kMinOrder + 1;
  // Tiles of 2^kTileBits by 2^kTileBits elements.
  static constexpr int kTileBits = sizeof(T) == 8 ? 5 : 6;
  static constexpr int blk(int L) { return sizeof(T) == 8 ? (L <= 20 ? 6 : 8) : (L <= 19 ? 4 : L == 20 ? 6 : 8); }
  static constexpr int buf(int L) {
    return sizeof(T) == 8 ? (L <= 20 ? 10 : 13) : (L <= 19 ? 10 : L == 20 ? 12 : 14);
  }
};

// Bytes of spec tables and of work buffer the large transform of complex order `order` needs (the header
// and the base table not included; no initialisation buffer of its own).
template <class T>
void largeSizes(int order, int64_t* specBytes, int64_t* workBytes);
// Builds the bit-reversal table at area (where bitRevTab points), the leaf's radix-4 table and one step
// twiddle table per level from the base table; sets twdTab, stepTwdTab and workSize; returns the address
// after the depth-0 step table.
template <class T>
Wyq8u* initTabTwdLarge(FftHeader<T>* h, int order, const T* base, int baseOrder, Wyq8u* area);
// The step twiddle table of a level of order L (records in the order its passes read them); returns the
// address after the 2^(L-1) complex values reserved for it.
template <class T>
T* initTabStepTwd(int L, const T* base, int baseOrder, T* table);

// The transform of 2^order complex values from src to dst (src may be dst; it is written only then),
// scaled by the spec's factor when the direction's flag is set. work: 64-aligned, workSize bytes.
template <class T, bool Inv>
void fftLarge(const FftHeader<T>* h, const T* src, T* dst, int order, T* work);
// The same on split planes; each plane may be in place or not by itself.
template <class T, bool Inv>
void fftLargeSplit(const FftHeader<T>* h, const T* srcRe, const T* srcIm, T* dstRe, T* dstIm, int order,
                   T* work);
// One radix-4 combination pass over a lane-split work area: groups of 4 s elements, twiddle records read
// from tw; returns the position after the records it read.
template <class T, bool Inv>
const T* fact4Pass(T* w, int64_t s, int64_t groups, const T* tw);

// ---- divided transform: one DFT of length 4n as independent pieces -------------------------------------
// With S_e the length-n DFT of input elements 4j + e: a core call on the input from element c (c = 0 or 2)
// writes S_c and S_(c+1), lane-split, to dst[0, n) and dst[n, 2n); the last pass over the columns
// [k0, k0 + count) of the four sub-transforms (quarter q at src + q stride) writes the outputs k + q stride
// in natural order. Tables for length n (radix-4 twiddle and bit-reversal tables of order log2 n) serve
// the core; the last pass reads the records of the stage of length 4n from the column's record on. n >= 64
// (double) or 32 (float); count a positive multiple of the lane width. Nothing is scaled.
// Interleaved core: dst of any alignment; work (2n values, 16-aligned) carries the passes when dst is src
// or is not 16-byte aligned. Split core: dst 16-byte aligned, no work buffer.
template <class T, bool Inv>
void coreMT(const T* src, T* dst, int32_t n, const T* twd, const int32_t* bitRev, T* work);
template <class T, bool Inv>
void coreMTSplit(const T* srcRe, const T* srcIm, T* dst, int32_t n, const T* twd, const int32_t* bitRev);
// src 16-byte aligned lane-split; dst interleaved (may be src) or two planes, any alignment.
template <class T, bool Inv>
void fact4Last(const T* src, T* dst, int32_t stride, int32_t count, const T* tw);
template <class T, bool Inv>
void fact4LastSplit(const T* src, T* dstRe, T* dstIm, int32_t stride, int32_t count, const T* tw);

// ---- short kernels (orders 0 to 5; real double 0 to 5, real float 0 to 4) --------------------------------

template <class T>
using ShortC = void (*)(const T* src, T* dst);
template <class T>
using ShortCScale = void (*)(const T* src, T* dst, T scale);
template <class T>
using ShortSplit = void (*)(const T* srcRe, const T* srcIm, T* dstRe, T* dstIm);
template <class T>
using ShortSplitScale = void (*)(const T* srcRe, const T* srcIm, T* dstRe, T* dstIm, T scale);

// [direction: 0 forward, 1 inverse][order]
template <class T>
struct ShortTables {
  ShortC<T> c[2][6];
  ShortCScale<T> cScale[2][6];
  ShortSplit<T> split[2][6];
  ShortSplitScale<T> splitScale[2][6];
  ShortC<T> real[2][6];
  ShortCScale<T> realScale[2][6];
};
// The complex kernels of 8, 16 and (float) 32 points (c[.][3] .. c[.][5]) on kLanes<T> independent
// transforms at once:
// x and y hold, for each point, the kLanes<T> real parts and then the kLanes<T> imaginary parts (lane l
// the transform l). Each lane's results are bit for bit those of the one-transform kernel on finite data
// (which of two NaN operands a sum passes on may differ, as it may between builds).
template <class T>
constexpr int kLanes =
#if defined(__AVX__)
    32 / static_cast<int>(sizeof(T));
#else
    16 / static_cast<int>(sizeof(T));
#endif
template <class T, int Order, bool Inv>
void cLanes(const T* x, T* y);
// The radix-4 transform of kLanes<float> complex float sequences side by side (lanes.cpp), lane l the
// sequence whose element t is the value l at src + t srcStep bytes, into dst likewise (dst may be src):
// each lane gets the bits of the exported transform on spec h by itself (its radix-4 kernel, or at order 5
// its 32-point kernel, and the direction's scaling; finite data). h's order 5 .. kRadix4MaxOrder<float>;
// work holds 2^order * kLanes<float> complex values, aligned to the build's register (order 5 uses none).
// SplitIn (the x86-64 builds of 16-byte registers only): lane l's element t is value l of the lane-split
// group at src + t srcStep bytes (the four real parts, then the four imaginary parts), for the 2-D
// transforms whose rows are left in that layout (radix4NormSplitOut, radix4InvSplitOut).
template <bool Inv, bool SplitIn = false>
void radix4Lanes(const FftHeader<float>* h, const Wyq32fc* src, intptr_t srcStep, Wyq32fc* dst, intptr_t dstStep,
                 float* work);
// The x86-64 builds of 16-byte registers (a lane group is one register there; defined only in those): the two
// halves of a forward 2-D transform that hands its rows to its column lanes in the lane-split layout,
// sparing the interleaving of the one and the parting of the other. radix4NormSplitOut: the forward
// radix4Norm<float> of an even order (src, n, the tables and work as there) whose result is left in the
// lane-split layout at dst, bit for bit the values radix4Norm writes; the columns then take
// radix4Lanes<false, true>. radix4InvSplitOut (inverse_split.cpp): the same for the inverse radix4Norm<float,
// true> of an even order, n <= 2048; the columns then take radix4Lanes<true, true>.
void radix4NormSplitOut(const float* src, float* dst, int32_t n, const float* twd, const int32_t* bitRev,
                        float* work);
void radix4InvSplitOut(const float* src, float* dst, int32_t n, const float* twd, const int32_t* bitRev,
                       float* work);
extern const ShortTables<double> kShort64;
extern const ShortTables<float> kShort32;
template <class T>
inline const ShortTables<T>& shortTables() {
  if constexpr (sizeof(T) == 8) return kShort64;
  else return kShort32;
}

// ---- real-spectrum recombination ------------------------------------------------------------------------

// Forward: data holds Z[0..m-1] (interleaved, 2m values); turns Z[1..m-1] into X[1..m-1] in place, at
// positions 2k, 2k+1, or with packed one place down (2k-1, 2k: the Pack layout). data[0] and, when not
// packed, data[1] are left alone; packed, data[2m-1] is too. m >= 16.
template <class T>
void realRecombine(T* data, bool packed, int32_t m, const T* tab);
// Inverse: from the pairs at positions 2k, 2k+1 of src (1 <= k < m), or with packed at 2k-1, 2k, the
// doubled half-length spectrum into dst (src may be dst); dst[0], dst[1] are left alone, and src[0] is
// not read.
template <class T>
void ccsRecombine(const T* src, bool packed, T* dst, int32_t m, const T* tab);

}  // namespace fft

// The work-buffer size a transform call on spec needs (workSize + 64, or 0 when the spec needs none), for
// transforms that embed an FFT: ErrNullPointer, then ErrSpecMismatch for a spec of another kind.
StatusCode ownsFFTGetBufSize_C_32fc(const FFTSpec_C_32fc* spec, int32_t* size);
StatusCode ownsFFTGetBufSize_C_32f(const FFTSpec_C_32f* spec, int32_t* size);
StatusCode ownsFFTGetBufSize_R_32f(const FFTSpec_R_32f* spec, int32_t* size);
StatusCode ownsFFTGetBufSize_C_64fc(const FFTSpec_C_64fc* spec, int32_t* size);
StatusCode ownsFFTGetBufSize_C_64f(const FFTSpec_C_64f* spec, int32_t* size);
StatusCode ownsFFTGetBufSize_R_64f(const FFTSpec_R_64f* spec, int32_t* size);

WYQ_NS_END

#endif
