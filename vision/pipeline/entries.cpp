// The exported row and column pipelines and their buffer-size queries: the argument checks, in the order
// every caller may rely on, then the dispatch by kernel size (3, 5, any other).
//
// Row pipelines: null pSrc, ppDst, pKernel or pBuffer; height, then width below 1; every destination row
// pointer; (three channels) a null border-value pointer, whatever the kind; kernel size below 1; anchor
// outside 0 .. kernelSize - 1; source step below width x pixel bytes (in 64 bits); a step that is not a
// multiple of the element size; then divisor and border word in each type's order.
// Column pipelines: null ppSrc, pDst or pKernel; height, then width below 1; the height + kernelSize - 1
// source row pointers (counted before the kernel size is tested); kernel size below 1; destination step;
// its alignment; a null pBuffer (tested even where no kernel uses it); a divisor of 0.
// Size queries: null result, then any size below 1; the size is formed in 64 bits and refused with
// ErrSizeOverflow, nothing written, above 2^31 - 1.
#include "vision/pipeline/pipeline.h"

// The helpers live in an unnamed namespace inside the pipeline namespace, so they are private to
// this translation unit. The extern "C" entries are defined outside it and reach both the helpers
// and the kernel functions through the using directive that follows the closing macro.
WYQ_NS_BEGIN
namespace pipeline {
namespace {

// The instruction-set class of this build, for the sizes the queries report: 0 SSSE3, 1 SSE4.2, 2 AVX,
// 3 AVX2. The sizes differ per class; every pass here needs only its work row, which the smallest of them
// holds, so a buffer sized by any build of a word size serves every build of it.
#if defined(__AVX2__)
constexpr int kIsa = 3;
#elif defined(__AVX__)
// Reached only when __AVX2__ is not defined. The tests run from the newest set to the oldest
// because a build for a newer set normally defines the macros of the older ones too; testing
// __AVX__ first would give an AVX2 build class 2 and so the wrong size formulas.
constexpr int kIsa = 2;
#elif defined(__SSE4_2__)
// Class 1 takes branches of its own in several formulas below, so it can't be folded into class 0
// or 2. The 32f row sizes, for example, are smallest here and not at either end of the scale.
constexpr int kIsa = 1;
#else
// The fallback for every build that defines none of the three macros. No SSSE3 macro is tested, so
// class 0 means "below SSE4.2" as far as the preprocessor can tell.
constexpr int kIsa = 0;
#endif

// Rounds v up to a multiple of m by integer division, for v of 0 or more and m of 1 or more. With
// m = 4, 5 becomes (5 + 3) / 4 * 4 = 8, while 8 becomes 11 / 4 * 4 = 8 and stays put. The 64-bit
// type keeps the added m - 1 from overflowing at the largest widths.
inline int64_t up(int64_t v, int64_t m) { return (v + m - 1) / m * m; }

// Shared body of all the size queries. The caller passes a formula that maps kernel size and width
// to bytes; this template does the validation, the range test and the single write, so a formula
// may assume both arguments are at least 1. On any error *pSize keeps its old value, so callers
// have to look at the status before using it.
template <class F>
StatusCode query(Size2D roi, int32_t kernelSize, int32_t* pSize, F size) {
  // Tested before the sizes, so a null result pointer combined with a zero width reports
  // ErrNullPointer, not ErrSize.
  if (!pSize) return ErrNullPointer;
  // Height and width are validated even for formulas that ignore them. A row query with height 0
  // fails although its size depends on the kernel alone.
  if (roi.width < 1 || roi.height < 1 || kernelSize < 1) return ErrSize;
  // Both arguments are widened before the formula multiplies them. In 32 bits a product such as
  // 208 * k would wrap for k above about 10.3 million and could slip under the limit test that
  // follows.
  const int64_t bytes = size(static_cast<int64_t>(kernelSize), static_cast<int64_t>(roi.width));
  // A size of exactly INT32_MAX is still accepted. For the formula 60 * k + 144 the last accepted
  // kernel size is 35791391, which gives 2147483604; one more gives 2147483664 and is refused.
  if (bytes > INT32_MAX) return ErrSizeOverflow;
  *pSize = static_cast<int32_t>(bytes);
  return StatusOk;
}

// Checks common to all row entries, which stop at the first failure. Divisor and border word are
// left to the callers because their order differs by type. D is deduced from the destination rows,
// since a T* const* does not convert to a void* const*. pixelBytes is the size of one whole pixel
// and elemBytes that of one channel sample: 6 and 2 for three-channel 16-bit data.
template <class D>
StatusCode rowChecks(const void* pSrc, int32_t srcStep, D* const* ppDst, Size2D roi, const void* pKernel,
                     int32_t kernelSize, int32_t xAnchor, const void* pBuffer, bool three, const void* pBorderValue,
                     int64_t pixelBytes, int32_t elemBytes) {
  // Only the pointers themselves are tested here. The entries of ppDst have to wait until the
  // height is known to be valid.
  if (!pSrc || !ppDst || !pKernel || !pBuffer) return ErrNullPointer;
  if (roi.height < 1 || roi.width < 1) return ErrSize;
  // Reads exactly roi.height entries of ppDst, so the caller's array must hold at least that many.
  // A null anywhere in it fails the call before a pixel is processed, and no partial result is
  // written.
  for (int32_t i = 0; i < roi.height; ++i)
    if (!ppDst[i]) return ErrNullPointer;
  // One-channel entries take the border value by value and pass three = false with a null pointer,
  // which must not count as an error. Three-channel entries need the pointer even when the border
  // kind would not use it.
  if (three && !pBorderValue) return ErrNullPointer;
  if (kernelSize < 1) return ErrSize;
  // Relies on the kernel size test above: with a size of 0 no anchor could pass, and the caller
  // would be told about the anchor instead of the size. A kernel of 5 accepts anchors 0 to 4.
  if (xAnchor < 0 || xAnchor >= kernelSize) return ErrAnchor;
  // pixelBytes is 64-bit, so the product is too. Because width and pixel size are at least 1, this
  // also refuses zero and negative steps, and the remainder test below sees a positive step only.
  // Five pixels of 6 bytes need a step of at least 30.
  if (static_cast<int64_t>(srcStep) < roi.width * pixelBytes) return ErrStep;
  // A step of 31 for those same five pixels is long enough but would put the second row at an odd
  // byte, so it is refused here. With elemBytes = 1 the remainder is always 0 and the test can't
  // fail.
  if (srcStep % elemBytes != 0) return ErrStepAlign;
  return StatusOk;
}

// Accepts a border word either as the exact value BorderAllInMem or by the kind in its low four
// bits. The word is not altered: the entry hands the same bits on to its dispatcher, including
// bits 4 to 7, which are not examined here when the kind is valid.
inline StatusCode borderCheck(BorderWord border) {
  const uint32_t b = static_cast<uint32_t>(border);
  // The cast to unsigned turns negative values into very large ones, so this one comparison
  // refuses both ends. A word of 300 and a word of -1 both give ErrBorder.
  if (b > 255) return ErrBorder;
  // Compared as a whole word and before masking, so this value is accepted whatever its low four
  // bits would mean as a kind.
  if (b == BorderAllInMem) return StatusOk;
  const uint32_t kind = b & 15u;
  return kind == kRepl || kind == kMirr || kind == kConst ? StatusOk : ErrBorder;
}

// Checks common to all column entries, the counterpart of rowChecks. Here the rows with separate
// pointers are the sources and the destination is one block with a step, so the step tests apply
// to dstStep. The divisor is left to the callers since the 32f entries have none.
template <class S>
StatusCode columnChecks(const S* const* ppSrc, const void* pDst, int32_t dstStep, Size2D roi, const void* pKernel,
                        int32_t kernelSize, const void* pBuffer, int64_t pixelBytes, int32_t elemBytes) {
  if (!ppSrc || !pDst || !pKernel) return ErrNullPointer;
  if (roi.height < 1 || roi.width < 1) return ErrSize;
  // A vertical kernel of size k needs k - 1 rows beyond the height: height 4 with kernel 3 reads 4
  // + 3 - 1 = 6 pointers. The sum is formed in 64 bits because two large int32 values could
  // overflow.
  const int64_t rows = static_cast<int64_t>(roi.height) + kernelSize - 1;
  // A kernel size of 0 or less only shortens this loop, possibly to nothing, and ErrSize follows
  // below. A null among the rows that are still counted is reported first, though: with height 3
  // and kernel size 0 the first two pointers are read.
  for (int64_t i = 0; i < rows; ++i)
    if (!ppSrc[i]) return ErrNullPointer;
  if (kernelSize < 1) return ErrSize;
  // Also refuses zero and negative steps. Entries that later multiply the width by 3 in 32 bits
  // depend on this test: once width * pixelBytes fits in dstStep, which is an int32, the smaller
  // product width * 3 fits as well.
  if (static_cast<int64_t>(dstStep) < roi.width * pixelBytes) return ErrStep;
  if (dstStep % elemBytes != 0) return ErrStepAlign;
  // Comes after the step tests, unlike in rowChecks, where the buffer is tested with the other
  // pointers. A call with both a null buffer and a short step therefore returns ErrStep.
  if (!pBuffer) return ErrNullPointer;
  return StatusOk;
}

}  // namespace
}  // namespace pipeline
// Everything from here on is exported with C linkage. C linkage allows no overloading, so each
// combination of type and channel count needs its own name, though the bodies follow a few fixed
// patterns.
WYQ_NS_END

using namespace wyq::WYQ_CODE::pipeline;

// ---- size queries --------------------------------------------------------------------------------------

extern "C" StatusCode WYQ_FN(wyqiFilterRowBorderPipelineGetBufferSize_8u16s_C1R)(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize) {
  // The row formulas depend on the kernel size but not on the width, so a buffer sized for one
  // image width also serves another with the same kernel and build. The casts to void only mark
  // the parameters as used.
  return query(roiSize, kernelSize, pBufferSize, [](int64_t k, int64_t w) -> int64_t {
    (void)k, (void)w;
    // k / 4 is an integer division, so the AVX2 size grows in jumps. Kernel 3 gives 102 + 66 + 0 =
    // 168 bytes and kernel 5 gives 170 + 66 + 32 = 268. The other classes report 252 and 324 for
    // the same kernels.
    return kIsa == 3 ? 34 * k + 66 + 32 * (k / 4) : 36 * k + 144;
  });
}
WYQ_CHECK_SIGNATURE(wyqiFilterRowBorderPipelineGetBufferSize_8u16s_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterRowBorderPipelineGetBufferSize_8u16s_C3R)(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize) {
  return query(roiSize, kernelSize, pBufferSize, [](int64_t k, int64_t w) -> int64_t {
    (void)k, (void)w;
    // The same formula in every class. Kernel 3 gives 180 + 144 = 324 bytes.
    return 60 * k + 144;
  });
}
WYQ_CHECK_SIGNATURE(wyqiFilterRowBorderPipelineGetBufferSize_8u16s_C3R);

extern "C" StatusCode WYQ_FN(wyqiFilterRowBorderPipelineGetBufferSize_16s_C1R)(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize) {
  return query(roiSize, kernelSize, pBufferSize, [](int64_t k, int64_t w) -> int64_t {
    (void)k, (void)w;
    // Kernel 3 gives 144 + 112 = 256 bytes, in every class.
    return 48 * k + 112;
  });
}
WYQ_CHECK_SIGNATURE(wyqiFilterRowBorderPipelineGetBufferSize_16s_C1R);

// For kernel 3 this reports 120 + 96 = 216 bytes, less than the 256 of the one-channel query. The
// sizes do not scale with the channel count, so a caller must ask the query that matches its
// pipeline and not derive one from the other.
extern "C" StatusCode WYQ_FN(wyqiFilterRowBorderPipelineGetBufferSize_16s_C3R)(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize) {
  return query(roiSize, kernelSize, pBufferSize, [](int64_t k, int64_t w) -> int64_t {
    (void)k, (void)w;
    return 40 * k + 96;
  });
}
WYQ_CHECK_SIGNATURE(wyqiFilterRowBorderPipelineGetBufferSize_16s_C3R);

// The Low pipelines have size queries of their own. For kernel 3 this gives 72 + 96 = 168 bytes,
// below the 256 of the plain one-channel 16s query, so the two results are not interchangeable.
extern "C" StatusCode WYQ_FN(wyqiFilterRowBorderPipelineGetBufferSize_Low_16s_C1R)(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize) {
  return query(roiSize, kernelSize, pBufferSize, [](int64_t k, int64_t w) -> int64_t {
    (void)k, (void)w;
    return 24 * k + 96;
  });
}
WYQ_CHECK_SIGNATURE(wyqiFilterRowBorderPipelineGetBufferSize_Low_16s_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterRowBorderPipelineGetBufferSize_Low_16s_C3R)(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize) {
  return query(roiSize, kernelSize, pBufferSize, [](int64_t k, int64_t w) -> int64_t {
    (void)k, (void)w;
    // The steepest growth per kernel element among the row queries: kernel 3 gives 624 + 96 = 720
    // bytes, and the overflow limit is met first here, above a kernel size of 10324440.
    return 208 * k + 96;
  });
}
WYQ_CHECK_SIGNATURE(wyqiFilterRowBorderPipelineGetBufferSize_Low_16s_C3R);

extern "C" StatusCode WYQ_FN(wyqiFilterRowBorderPipelineGetBufferSize_16u_C1R)(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize) {
  return query(roiSize, kernelSize, pBufferSize, [](int64_t k, int64_t w) -> int64_t {
    (void)k, (void)w;
    // AVX and AVX2 share one formula. Kernel 3 gives 192 + 96 = 288 bytes there and 144 + 80 = 224
    // in the two lower classes.
    return kIsa >= 2 ? 64 * k + 96 : 48 * k + 80;
  });
}
WYQ_CHECK_SIGNATURE(wyqiFilterRowBorderPipelineGetBufferSize_16u_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterRowBorderPipelineGetBufferSize_16u_C3R)(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize) {
  return query(roiSize, kernelSize, pBufferSize, [](int64_t k, int64_t w) -> int64_t {
    (void)k, (void)w;
    // Same split as the one-channel query: kernel 3 gives 384 + 96 = 480 bytes with AVX or AVX2
    // and 336 + 80 = 416 below.
    return kIsa >= 2 ? 128 * k + 96 : 112 * k + 80;
  });
}
WYQ_CHECK_SIGNATURE(wyqiFilterRowBorderPipelineGetBufferSize_16u_C3R);

extern "C" StatusCode WYQ_FN(wyqiFilterRowBorderPipelineGetBufferSize_32f_C1R)(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize) {
  return query(roiSize, kernelSize, pBufferSize, [](int64_t k, int64_t w) -> int64_t {
    (void)k, (void)w;
    // Not monotonic in the class. For kernel 5 it gives 416 bytes in class 0, 256 in class 1 and
    // 336 in classes 2 and 3, so a newer instruction set does not imply a larger buffer.
    return kIsa == 0 ? 64 * k + 96 : kIsa == 1 ? 32 * k + 96 : 48 * k + 96;
  });
}
WYQ_CHECK_SIGNATURE(wyqiFilterRowBorderPipelineGetBufferSize_32f_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterRowBorderPipelineGetBufferSize_32f_C3R)(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize) {
  return query(roiSize, kernelSize, pBufferSize, [](int64_t k, int64_t w) -> int64_t {
    (void)k, (void)w;
    // Kernel 5 gives 1024, 576 and 816 bytes for class 0, class 1 and the AVX classes. The
    // constant term differs as well: 64 in class 0 and 96 elsewhere.
    return kIsa == 0 ? 192 * k + 64 : kIsa == 1 ? 96 * k + 96 : 144 * k + 96;
  });
}
WYQ_CHECK_SIGNATURE(wyqiFilterRowBorderPipelineGetBufferSize_32f_C3R);

// The 16-bit signed column queries turn the dependence round: the size follows the width and
// ignores the kernel size, which query still requires to be at least 1.
extern "C" StatusCode WYQ_FN(wyqiFilterColumnPipelineGetBufferSize_16s8u_C1R)(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize) {
  return query(roiSize, kernelSize, pBufferSize, [](int64_t k, int64_t w) -> int64_t {
    (void)k, (void)w;
    // Width is rounded up to a multiple of 4 first, so widths 5 to 8 all give 12 * 8 + 64 = 160
    // bytes. The largest width that passes the overflow test is 178956964.
    return 12 * up(w, 4) + 64;
  });
}
WYQ_CHECK_SIGNATURE(wyqiFilterColumnPipelineGetBufferSize_16s8u_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterColumnPipelineGetBufferSize_16s8u_C3R)(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize) {
  return query(roiSize, kernelSize, pBufferSize, [](int64_t k, int64_t w) -> int64_t {
    (void)k, (void)w;
    // Here the pixel width is rounded and then multiplied by 36, three times the one-channel
    // factor. Width 5 gives 36 * 8 + 64 = 352 bytes; rounding the 15 samples instead would give a
    // different number.
    return 36 * up(w, 4) + 64;
  });
}
WYQ_CHECK_SIGNATURE(wyqiFilterColumnPipelineGetBufferSize_16s8u_C3R);

extern "C" StatusCode WYQ_FN(wyqiFilterColumnPipelineGetBufferSize_16s8s_C1R)(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize) {
  return query(roiSize, kernelSize, pBufferSize, [](int64_t k, int64_t w) -> int64_t {
    (void)k, (void)w;
    // Identical to the 16s8u formula, as the 16s query below is too. They remain separate so that
    // each pipeline can be paired with the query of its own name.
    return 12 * up(w, 4) + 64;
  });
}
WYQ_CHECK_SIGNATURE(wyqiFilterColumnPipelineGetBufferSize_16s8s_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterColumnPipelineGetBufferSize_16s8s_C3R)(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize) {
  return query(roiSize, kernelSize, pBufferSize, [](int64_t k, int64_t w) -> int64_t {
    (void)k, (void)w;
    return 36 * up(w, 4) + 64;
  });
}
WYQ_CHECK_SIGNATURE(wyqiFilterColumnPipelineGetBufferSize_16s8s_C3R);

extern "C" StatusCode WYQ_FN(wyqiFilterColumnPipelineGetBufferSize_16s_C1R)(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize) {
  return query(roiSize, kernelSize, pBufferSize, [](int64_t k, int64_t w) -> int64_t {
    (void)k, (void)w;
    // Widths 1 to 4 give the minimum of 12 * 4 + 64 = 112 bytes.
    return 12 * up(w, 4) + 64;
  });
}
WYQ_CHECK_SIGNATURE(wyqiFilterColumnPipelineGetBufferSize_16s_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterColumnPipelineGetBufferSize_16s_C3R)(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize) {
  return query(roiSize, kernelSize, pBufferSize, [](int64_t k, int64_t w) -> int64_t {
    (void)k, (void)w;
    return 36 * up(w, 4) + 64;
  });
}
WYQ_CHECK_SIGNATURE(wyqiFilterColumnPipelineGetBufferSize_16s_C3R);

extern "C" StatusCode WYQ_FN(wyqiFilterColumnPipelineGetBufferSize_Low_16s_C1R)(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize) {
  return query(roiSize, kernelSize, pBufferSize, [](int64_t k, int64_t w) -> int64_t {
    (void)k, (void)w;
    // The Low variant rounds to 8 and not to 4, so it can exceed the plain 16s size: width 9 gives
    // 12 * 16 + 64 = 256 bytes against 12 * 12 + 64 = 208.
    return 12 * up(w, 8) + 64;
  });
}
WYQ_CHECK_SIGNATURE(wyqiFilterColumnPipelineGetBufferSize_Low_16s_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterColumnPipelineGetBufferSize_Low_16s_C3R)(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize) {
  return query(roiSize, kernelSize, pBufferSize, [](int64_t k, int64_t w) -> int64_t {
    (void)k, (void)w;
    // Width 9 gives 36 * 16 + 64 = 640 bytes. Widths 9 to 16 all report the same size.
    return 36 * up(w, 8) + 64;
  });
}
WYQ_CHECK_SIGNATURE(wyqiFilterColumnPipelineGetBufferSize_Low_16s_C3R);

extern "C" StatusCode WYQ_FN(wyqiFilterColumnPipelineGetBufferSize_16u_C1R)(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize) {
  return query(roiSize, kernelSize, pBufferSize, [](int64_t k, int64_t w) -> int64_t {
    (void)k, (void)w;
    // Each class depends on different inputs: class 0 is a constant 32, class 1 follows the kernel
    // only, and the AVX classes follow both. Kernel 3 with width 5 gives 32, then 48 + 32 = 80,
    // then 96 + 64 + 64 = 224 bytes.
    return kIsa == 0 ? 32 : kIsa == 1 ? 16 * k + 32 : 32 * k + 8 * up(w, 4) + 64;
  });
}
WYQ_CHECK_SIGNATURE(wyqiFilterColumnPipelineGetBufferSize_16u_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterColumnPipelineGetBufferSize_16u_C3R)(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize) {
  return query(roiSize, kernelSize, pBufferSize, [](int64_t k, int64_t w) -> int64_t {
    (void)k, (void)w;
    // Here the samples are rounded, not the pixels: width 5 is 15 samples, rounded to 16. Class 1
    // then gives 576 + 32 = 608 bytes and ignores the kernel, unlike its one-channel counterpart.
    // With kernel 3 the AVX classes give 96 + 128 + 64 = 288.
    return kIsa == 0 ? 32 : kIsa == 1 ? 36 * up(3 * w, 4) + 32 : 32 * k + 8 * up(3 * w, 4) + 64;
  });
}
WYQ_CHECK_SIGNATURE(wyqiFilterColumnPipelineGetBufferSize_16u_C3R);

extern "C" StatusCode WYQ_FN(wyqiFilterColumnPipelineGetBufferSize_32f_C1R)(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize) {
  return query(roiSize, kernelSize, pBufferSize, [](int64_t k, int64_t w) -> int64_t {
    (void)k, (void)w;
    // Never depends on the width. Kernel 5 gives 32, 112 or 192 bytes for class 0, class 1 and the
    // AVX classes.
    return kIsa == 0 ? 32 : kIsa == 1 ? 16 * k + 32 : 32 * k + 32;
  });
}
WYQ_CHECK_SIGNATURE(wyqiFilterColumnPipelineGetBufferSize_32f_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterColumnPipelineGetBufferSize_32f_C3R)(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize) {
  return query(roiSize, kernelSize, pBufferSize, [](int64_t k, int64_t w) -> int64_t {
    (void)k, (void)w;
    return kIsa == 0 ? 32 : kIsa == 1 ? 16 * k + 32 : 32 * k + 32;
  });
}
WYQ_CHECK_SIGNATURE(wyqiFilterColumnPipelineGetBufferSize_32f_C3R);

// ---- row pipelines ------------------------------------------------------------------------------------

extern "C" StatusCode WYQ_FN(wyqiFilterRowBorderPipeline_8u16s_C1R)(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* const* ppDst, Size2D roiSize,
    const Wyq16s* pKernel, int32_t kernelSize, int32_t xAnchor, BorderWord border, Wyq8u borderValue, int32_t divisor, Wyq8u* pBuffer) {
  StatusCode st = rowChecks(pSrc, srcStep, ppDst, roiSize, pKernel, kernelSize, xAnchor, pBuffer, false, nullptr,
                            1, 1);
  if (st != StatusOk) return st;
  // The divisor is the dispatcher's to test.
  if ((st = borderCheck(border)) != StatusOk) return st;
  // The dispatcher's status is returned unchanged, and that is how a divisor error reaches the
  // caller. The border word has been checked by then, so a call with both a bad border and a bad
  // divisor returns ErrBorder.
  return ownFilterRowBorderPipeline_8u16s_C1R(pSrc, srcStep, ppDst, roiSize.width, roiSize.height, pKernel, kernelSize,
      xAnchor, static_cast<uint32_t>(border), borderValue, divisor, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiFilterRowBorderPipeline_8u16s_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterRowBorderPipeline_8u16s_C3R)(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* const* ppDst, Size2D roiSize,
    const Wyq16s* pKernel, int32_t kernelSize, int32_t xAnchor, BorderWord border, const Wyq8u* pBorderValue, int32_t divisor, Wyq8u* pBuffer) {
  StatusCode st = rowChecks(pSrc, srcStep, ppDst, roiSize, pKernel, kernelSize, xAnchor, pBuffer, true, pBorderValue,
                            3, 1);
  if (st != StatusOk) return st;
  // Tested before the border word, the reverse of the one-channel entry's outcome: a divisor of 0
  // together with border 300 gives ErrBadArgument here.
  if (divisor == 0) return ErrBadArgument;
  if ((st = borderCheck(border)) != StatusOk) return st;
  return ownFilterRowBorderPipeline_8u16s_C3R(pSrc, srcStep, ppDst, roiSize.width, roiSize.height, pKernel, kernelSize,
      xAnchor, static_cast<uint32_t>(border), pBorderValue, divisor, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiFilterRowBorderPipeline_8u16s_C3R);

extern "C" StatusCode WYQ_FN(wyqiFilterRowBorderPipeline_16s_C1R)(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* const* ppDst, Size2D roiSize,
    const Wyq16s* pKernel, int32_t kernelSize, int32_t xAnchor, BorderWord border, Wyq16s borderValue, int32_t divisor, Wyq8u* pBuffer) {
  StatusCode st = rowChecks(pSrc, srcStep, ppDst, roiSize, pKernel, kernelSize, xAnchor, pBuffer, false, nullptr,
                            2, 2);
  if (st != StatusOk) return st;
  if (divisor == 0) return ErrBadArgument;
  if ((st = borderCheck(border)) != StatusOk) return st;
  // srcStep is passed on in bytes. Only the two Low row entries convert it to elements, so the
  // step argument must not be copied from one kind of call to the other.
  return ownFilterRowBorderPipeline_16s_C1R(pSrc, srcStep, ppDst, roiSize.width, roiSize.height, pKernel, kernelSize,
      xAnchor, static_cast<uint32_t>(border), borderValue, divisor, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiFilterRowBorderPipeline_16s_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterRowBorderPipeline_16s_C3R)(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* const* ppDst, Size2D roiSize,
    const Wyq16s* pKernel, int32_t kernelSize, int32_t xAnchor, BorderWord border, const Wyq16s* pBorderValue, int32_t divisor, Wyq8u* pBuffer) {
  StatusCode st = rowChecks(pSrc, srcStep, ppDst, roiSize, pKernel, kernelSize, xAnchor, pBuffer, true, pBorderValue,
                            6, 2);
  if (st != StatusOk) return st;
  // The border word goes first here, while the one-channel 16s entry tests the divisor first. With
  // border 300 and divisor 0 this entry returns ErrBorder and the other one ErrBadArgument;
  // merging the two tests into a shared helper would change one of these results.
  if ((st = borderCheck(border)) != StatusOk) return st;
  if (divisor == 0) return ErrBadArgument;
  return ownFilterRowBorderPipeline_16s_C3R(pSrc, srcStep, ppDst, roiSize.width, roiSize.height, pKernel, kernelSize,
      xAnchor, static_cast<uint32_t>(border), pBorderValue, divisor, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiFilterRowBorderPipeline_16s_C3R);

extern "C" StatusCode WYQ_FN(wyqiFilterRowBorderPipeline_Low_16s_C1R)(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* const* ppDst, Size2D roiSize,
    const Wyq16s* pKernel, int32_t kernelSize, int32_t xAnchor, BorderWord border, Wyq16s borderValue, int32_t divisor, Wyq8u* pBuffer) {
  StatusCode st = rowChecks(pSrc, srcStep, ppDst, roiSize, pKernel, kernelSize, xAnchor, pBuffer, false, nullptr,
                            2, 2);
  if (st != StatusOk) return st;
  if (divisor == 0) return ErrBadArgument;
  if ((st = borderCheck(border)) != StatusOk) return st;
  // This dispatcher takes its step in elements, hence the shift. rowChecks has proved the byte
  // step positive and even, so nothing is lost: 10 bytes become 5 elements. The argument order
  // differs too: the buffer follows the destination rows and the divisor comes last.
  return ownFilterRowBorderLowPipeline_16s_C1R(pSrc, srcStep >> 1, ppDst, pBuffer, roiSize.width, roiSize.height, pKernel,
      kernelSize, xAnchor, static_cast<uint32_t>(border), borderValue, divisor);
}
WYQ_CHECK_SIGNATURE(wyqiFilterRowBorderPipeline_Low_16s_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterRowBorderPipeline_Low_16s_C3R)(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* const* ppDst, Size2D roiSize,
    const Wyq16s* pKernel, int32_t kernelSize, int32_t xAnchor, BorderWord border, const Wyq16s* pBorderValue, int32_t divisor, Wyq8u* pBuffer) {
  StatusCode st = rowChecks(pSrc, srcStep, ppDst, roiSize, pKernel, kernelSize, xAnchor, pBuffer, true, pBorderValue,
                            6, 2);
  if (st != StatusOk) return st;
  if (divisor == 0) return ErrBadArgument;
  if ((st = borderCheck(border)) != StatusOk) return st;
  // As in the one-channel Low entry, the step goes in as elements of 2 bytes, not as pixels of 6.
  // A byte step of 32 becomes 16, which need not be a multiple of 3.
  return ownFilterRowBorderLowPipeline_16s_C3R(pSrc, srcStep >> 1, ppDst, pBuffer, roiSize.width, roiSize.height, pKernel,
      kernelSize, xAnchor, static_cast<uint32_t>(border), pBorderValue, divisor);
}
WYQ_CHECK_SIGNATURE(wyqiFilterRowBorderPipeline_Low_16s_C3R);

extern "C" StatusCode WYQ_FN(wyqiFilterRowBorderPipeline_16u_C1R)(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* const* ppDst, Size2D roiSize,
    const Wyq16u* pKernel, int32_t kernelSize, int32_t xAnchor, BorderWord border, Wyq16u borderValue, int32_t divisor, Wyq8u* pBuffer) {
  StatusCode st = rowChecks(pSrc, srcStep, ppDst, roiSize, pKernel, kernelSize, xAnchor, pBuffer, false, nullptr,
                            2, 2);
  if (st != StatusOk) return st;
  // The unsigned row entries refuse negative divisors as well as 0, while the signed ones above
  // refuse only 0. A divisor of -1 ends here with ErrBadArgument.
  if (divisor < 1) return ErrBadArgument;
  if ((st = borderCheck(border)) != StatusOk) return st;
  return ownFilterRowBorderPipeline_16u_C1R(pSrc, srcStep, ppDst, roiSize.width, roiSize.height, pKernel, kernelSize,
      xAnchor, static_cast<uint32_t>(border), borderValue, divisor, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiFilterRowBorderPipeline_16u_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterRowBorderPipeline_16u_C3R)(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* const* ppDst, Size2D roiSize,
    const Wyq16u* pKernel, int32_t kernelSize, int32_t xAnchor, BorderWord border, const Wyq16u* pBorderValue, int32_t divisor, Wyq8u* pBuffer) {
  // 6 and 2 are the bytes of a pixel and of a sample. The step has to hold whole pixels but need
  // only be aligned to a sample, so width 5 accepts a step of 32 though 32 is not a multiple of 6.
  StatusCode st = rowChecks(pSrc, srcStep, ppDst, roiSize, pKernel, kernelSize, xAnchor, pBuffer, true, pBorderValue,
                            6, 2);
  if (st != StatusOk) return st;
  if (divisor < 1) return ErrBadArgument;
  if ((st = borderCheck(border)) != StatusOk) return st;
  return ownFilterRowBorderPipeline_16u_C3R(pSrc, srcStep, ppDst, roiSize.width, roiSize.height, pKernel, kernelSize,
      xAnchor, static_cast<uint32_t>(border), pBorderValue, divisor, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiFilterRowBorderPipeline_16u_C3R);

extern "C" StatusCode WYQ_FN(wyqiFilterRowBorderPipeline_32f_C1R)(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* const* ppDst, Size2D roiSize,
    const Wyq32f* pKernel, int32_t kernelSize, int32_t xAnchor, BorderWord border, Wyq32f borderValue, Wyq8u* pBuffer) {
  StatusCode st = rowChecks(pSrc, srcStep, ppDst, roiSize, pKernel, kernelSize, xAnchor, pBuffer, false, nullptr,
                            4, 4);
  if (st != StatusOk) return st;
  // The float pipelines take no divisor, so the border word is the last thing tested before the
  // dispatch.
  if ((st = borderCheck(border)) != StatusOk) return st;
  return ownFilterRowBorderPipeline_32f_C1R(pSrc, srcStep, ppDst, roiSize.width, roiSize.height, pKernel, kernelSize,
      xAnchor, static_cast<uint32_t>(border), borderValue, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiFilterRowBorderPipeline_32f_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterRowBorderPipeline_32f_C3R)(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* const* ppDst, Size2D roiSize,
    const Wyq32f* pKernel, int32_t kernelSize, int32_t xAnchor, BorderWord border, const Wyq32f* pBorderValue, Wyq8u* pBuffer) {
  // A pixel is 12 bytes and a sample 4: width 2 needs a step of at least 24, and 26 is refused as
  // misaligned.
  StatusCode st = rowChecks(pSrc, srcStep, ppDst, roiSize, pKernel, kernelSize, xAnchor, pBuffer, true, pBorderValue,
                            12, 4);
  if (st != StatusOk) return st;
  if ((st = borderCheck(border)) != StatusOk) return st;
  return ownFilterRowBorderPipeline_32f_C3R(pSrc, srcStep, ppDst, roiSize.width, roiSize.height, pKernel, kernelSize,
      xAnchor, static_cast<uint32_t>(border), pBorderValue, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiFilterRowBorderPipeline_32f_C3R);

// ---- column pipelines ---------------------------------------------------------------------------------

extern "C" StatusCode WYQ_FN(wyqiFilterColumnPipeline_16s8u_C1R)(const Wyq16s* const* ppSrc, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    const Wyq16s* pKernel, int32_t kernelSize, int32_t divisor, Wyq8u* pBuffer) {
  // Destination samples are single bytes, so the alignment test can't fail and dstStep counts
  // bytes and elements alike; it is passed on without a shift.
  const StatusCode st = columnChecks(ppSrc, pDst, dstStep, roiSize, pKernel, kernelSize, pBuffer, 1, 1);
  if (st != StatusOk) return st;
  if (divisor == 0) return ErrBadArgument;
  // No dispatch by kernel size happens in this entry or its three-channel twin. Every size goes to
  // the one bounded function, which takes the kernel size and the source bound as arguments.
  const int32_t width = roiSize.width;
  // Every int16 source lies within 32768: where that makes the sums exact the pass runs in integers.
  return ownFilterColumnPipeline_16s8u_C1R_Bounded(ppSrc, pDst, dstStep, width, roiSize.height, pKernel, kernelSize,
                                                   divisor, 32768, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiFilterColumnPipeline_16s8u_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterColumnPipeline_16s8u_C3R)(const Wyq16s* const* ppSrc, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    const Wyq16s* pKernel, int32_t kernelSize, int32_t divisor, Wyq8u* pBuffer) {
  const StatusCode st = columnChecks(ppSrc, pDst, dstStep, roiSize, pKernel, kernelSize, pBuffer, 3, 1);
  if (st != StatusOk) return st;
  if (divisor == 0) return ErrBadArgument;
  // Three interleaved channels are filtered as one row three times as wide. A column filter
  // combines samples at the same position of different rows, so it never mixes channels. The
  // 32-bit product can't overflow because columnChecks has shown that width * 3 is at most
  // dstStep.
  const int32_t width = roiSize.width * 3;
  // Every int16 source lies within 32768: where that makes the sums exact the pass runs in integers.
  return ownFilterColumnPipeline_16s8u_C1R_Bounded(ppSrc, pDst, dstStep, width, roiSize.height, pKernel, kernelSize,
                                                   divisor, 32768, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiFilterColumnPipeline_16s8u_C3R);

extern "C" StatusCode WYQ_FN(wyqiFilterColumnPipeline_16s8s_C1R)(const Wyq16s* const* ppSrc, Wyq8s* pDst, int32_t dstStep, Size2D roiSize,
    const Wyq16s* pKernel, int32_t kernelSize, int32_t divisor, Wyq8u* pBuffer) {
  const StatusCode st = columnChecks(ppSrc, pDst, dstStep, roiSize, pKernel, kernelSize, pBuffer, 1, 1);
  if (st != StatusOk) return st;
  if (divisor == 0) return ErrBadArgument;
  const int32_t step = dstStep, width = roiSize.width;
  // The 3 and 5 functions have their kernel length fixed by name and take no kernelSize argument;
  // the general one at the end needs it. The order of the tests doesn't matter, but the general
  // call has to stay last.
  if (kernelSize == 3) return ownFilterColumnPipeline_16s8s_C1R_3x3(ppSrc, pDst, step, width, roiSize.height, pKernel, divisor, pBuffer);
  if (kernelSize == 5) return ownFilterColumnPipeline_16s8s_C1R_5x5(ppSrc, pDst, step, width, roiSize.height, pKernel, divisor, pBuffer);
  return ownFilterColumnPipeline_16s8s_C1R_X(ppSrc, pDst, step, width, roiSize.height, pKernel, kernelSize, divisor, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiFilterColumnPipeline_16s8s_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterColumnPipeline_16s8s_C3R)(const Wyq16s* const* ppSrc, Wyq8s* pDst, int32_t dstStep, Size2D roiSize,
    const Wyq16s* pKernel, int32_t kernelSize, int32_t divisor, Wyq8u* pBuffer) {
  const StatusCode st = columnChecks(ppSrc, pDst, dstStep, roiSize, pKernel, kernelSize, pBuffer, 3, 1);
  if (st != StatusOk) return st;
  if (divisor == 0) return ErrBadArgument;
  // Widened to samples for the one-channel functions, as in the 16s8u case: width 5 becomes 15.
  // The height and the source row pointers stay as they are, since the channels lie side by side
  // within each row.
  const int32_t step = dstStep, width = roiSize.width * 3;
  if (kernelSize == 3) return ownFilterColumnPipeline_16s8s_C1R_3x3(ppSrc, pDst, step, width, roiSize.height, pKernel, divisor, pBuffer);
  if (kernelSize == 5) return ownFilterColumnPipeline_16s8s_C1R_5x5(ppSrc, pDst, step, width, roiSize.height, pKernel, divisor, pBuffer);
  return ownFilterColumnPipeline_16s8s_C1R_X(ppSrc, pDst, step, width, roiSize.height, pKernel, kernelSize, divisor, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiFilterColumnPipeline_16s8s_C3R);

extern "C" StatusCode WYQ_FN(wyqiFilterColumnPipeline_16s_C1R)(const Wyq16s* const* ppSrc, Wyq16s* pDst, int32_t dstStep, Size2D roiSize,
    const Wyq16s* pKernel, int32_t kernelSize, int32_t divisor, Wyq8u* pBuffer) {
  const StatusCode st = columnChecks(ppSrc, pDst, dstStep, roiSize, pKernel, kernelSize, pBuffer, 2, 2);
  if (st != StatusOk) return st;
  if (divisor == 0) return ErrBadArgument;
  // The 16s column functions advance a typed pointer, so the step goes from bytes to 2-byte
  // elements. The shift is exact because columnChecks has refused odd and non-positive steps.
  const int32_t step = dstStep >> 1, width = roiSize.width;
  if (kernelSize == 3) return ownFilterColumnPipeline_16s_C1R_3x3(ppSrc, pDst, step, width, roiSize.height, pKernel, divisor, pBuffer);
  if (kernelSize == 5) return ownFilterColumnPipeline_16s_C1R_5x5(ppSrc, pDst, step, width, roiSize.height, pKernel, divisor, pBuffer);
  return ownFilterColumnPipeline_16s_C1R_X(ppSrc, pDst, step, width, roiSize.height, pKernel, kernelSize, divisor, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiFilterColumnPipeline_16s_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterColumnPipeline_16s_C3R)(const Wyq16s* const* ppSrc, Wyq16s* pDst, int32_t dstStep, Size2D roiSize,
    const Wyq16s* pKernel, int32_t kernelSize, int32_t divisor, Wyq8u* pBuffer) {
  const StatusCode st = columnChecks(ppSrc, pDst, dstStep, roiSize, pKernel, kernelSize, pBuffer, 6, 2);
  if (st != StatusOk) return st;
  if (divisor == 0) return ErrBadArgument;
  // Step and width are both in samples from here on. Width 5 with a byte step of 32 gives step 16
  // and width 15, leaving one unused sample at the end of each row. Mixing units, such as a step
  // in samples with a width in pixels, would filter only a third of each row.
  const int32_t step = dstStep >> 1, width = roiSize.width * 3;
  if (kernelSize == 3) return ownFilterColumnPipeline_16s_C1R_3x3(ppSrc, pDst, step, width, roiSize.height, pKernel, divisor, pBuffer);
  if (kernelSize == 5) return ownFilterColumnPipeline_16s_C1R_5x5(ppSrc, pDst, step, width, roiSize.height, pKernel, divisor, pBuffer);
  return ownFilterColumnPipeline_16s_C1R_X(ppSrc, pDst, step, width, roiSize.height, pKernel, kernelSize, divisor, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiFilterColumnPipeline_16s_C3R);

extern "C" StatusCode WYQ_FN(wyqiFilterColumnPipeline_Low_16s_C1R)(const Wyq16s* const* ppSrc, Wyq16s* pDst, int32_t dstStep, Size2D roiSize,
    const Wyq16s* pKernel, int32_t kernelSize, int32_t divisor, Wyq8u* pBuffer) {
  const StatusCode st = columnChecks(ppSrc, pDst, dstStep, roiSize, pKernel, kernelSize, pBuffer, 2, 2);
  if (st != StatusOk) return st;
  if (divisor == 0) return ErrBadArgument;
  const int32_t step = dstStep >> 1, width = roiSize.width;
  if (kernelSize == 3) return ownFilterColumnLowPipeline_16s_C1R_3x3(ppSrc, pDst, step, width, roiSize.height, pKernel, divisor);
  // Of the three Low functions only this one receives the work buffer. The caller still has to
  // supply it for every kernel size, because columnChecks refuses a null one before the kernel
  // size is looked at here.
  if (kernelSize == 5) return ownFilterColumnLowPipeline_16s_C1R_5x5(ppSrc, pDst, step, width, roiSize.height, pKernel, divisor, pBuffer);
  return ownFilterColumnLowPipeline_16s_C1R_X(ppSrc, pDst, step, width, roiSize.height, pKernel, kernelSize, divisor);
}
WYQ_CHECK_SIGNATURE(wyqiFilterColumnPipeline_Low_16s_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterColumnPipeline_Low_16s_C3R)(const Wyq16s* const* ppSrc, Wyq16s* pDst, int32_t dstStep, Size2D roiSize,
    const Wyq16s* pKernel, int32_t kernelSize, int32_t divisor, Wyq8u* pBuffer) {
  const StatusCode st = columnChecks(ppSrc, pDst, dstStep, roiSize, pKernel, kernelSize, pBuffer, 6, 2);
  if (st != StatusOk) return st;
  if (divisor == 0) return ErrBadArgument;
  // The same conversion to samples as in the plain 16s entry, so the Low one-channel functions
  // serve both channel counts.
  const int32_t step = dstStep >> 1, width = roiSize.width * 3;
  if (kernelSize == 3) return ownFilterColumnLowPipeline_16s_C1R_3x3(ppSrc, pDst, step, width, roiSize.height, pKernel, divisor);
  if (kernelSize == 5) return ownFilterColumnLowPipeline_16s_C1R_5x5(ppSrc, pDst, step, width, roiSize.height, pKernel, divisor, pBuffer);
  return ownFilterColumnLowPipeline_16s_C1R_X(ppSrc, pDst, step, width, roiSize.height, pKernel, kernelSize, divisor);
}
WYQ_CHECK_SIGNATURE(wyqiFilterColumnPipeline_Low_16s_C3R);

extern "C" StatusCode WYQ_FN(wyqiFilterColumnPipeline_16u_C1R)(const Wyq16u* const* ppSrc, Wyq16u* pDst, int32_t dstStep, Size2D roiSize,
    const Wyq16u* pKernel, int32_t kernelSize, int32_t divisor, Wyq8u* pBuffer) {
  const StatusCode st = columnChecks(ppSrc, pDst, dstStep, roiSize, pKernel, kernelSize, pBuffer, 2, 2);
  if (st != StatusOk) return st;
  if (divisor == 0) return ErrBadArgument;
  // The byte step is known to be even and at least 2 * width, so the element step is at least the
  // width and consecutive destination rows can't overlap.
  const int32_t step = dstStep >> 1, width = roiSize.width;
  if (kernelSize == 3) return ownFilterColumnPipeline_16u_C1R_3x3(ppSrc, pDst, step, width, roiSize.height, pKernel, divisor, pBuffer);
  if (kernelSize == 5) return ownFilterColumnPipeline_16u_C1R_5x5(ppSrc, pDst, step, width, roiSize.height, pKernel, divisor, pBuffer);
  return ownFilterColumnPipeline_16u_C1R_X(ppSrc, pDst, step, width, roiSize.height, pKernel, kernelSize, divisor, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiFilterColumnPipeline_16u_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterColumnPipeline_16u_C3R)(const Wyq16u* const* ppSrc, Wyq16u* pDst, int32_t dstStep, Size2D roiSize,
    const Wyq16u* pKernel, int32_t kernelSize, int32_t divisor, Wyq8u* pBuffer) {
  const StatusCode st = columnChecks(ppSrc, pDst, dstStep, roiSize, pKernel, kernelSize, pBuffer, 6, 2);
  if (st != StatusOk) return st;
  if (divisor == 0) return ErrBadArgument;
  // columnChecks was given 6 bytes per pixel, so after halving, step is at least width * 3 and
  // rows stay apart in samples too.
  const int32_t step = dstStep >> 1, width = roiSize.width * 3;
  if (kernelSize == 3) return ownFilterColumnPipeline_16u_C1R_3x3(ppSrc, pDst, step, width, roiSize.height, pKernel, divisor, pBuffer);
  if (kernelSize == 5) return ownFilterColumnPipeline_16u_C1R_5x5(ppSrc, pDst, step, width, roiSize.height, pKernel, divisor, pBuffer);
  return ownFilterColumnPipeline_16u_C1R_X(ppSrc, pDst, step, width, roiSize.height, pKernel, kernelSize, divisor, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiFilterColumnPipeline_16u_C3R);

extern "C" StatusCode WYQ_FN(wyqiFilterColumnPipeline_32f_C1R)(const Wyq32f* const* ppSrc, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    const Wyq32f* pKernel, int32_t kernelSize, Wyq8u* pBuffer) {
  const StatusCode st = columnChecks(ppSrc, pDst, dstStep, roiSize, pKernel, kernelSize, pBuffer, 4, 4);
  if (st != StatusOk) return st;
  // Floats are 4 bytes, hence a shift by 2: a step of 24 bytes becomes 6 elements. columnChecks
  // has refused steps that are not multiples of 4.
  const int32_t step = dstStep >> 2, width = roiSize.width;
  if (kernelSize == 3)
    ownFilterColumnPipeline_32f_C1R_3x3(ppSrc, pDst, step, width, roiSize.height, pKernel);
  else if (kernelSize == 5)
    ownFilterColumnPipeline_32f_C1R_5x5(ppSrc, pDst, step, width, roiSize.height, pKernel);
  else
    ownFilterColumnPipeline_32f_C1R_X(ppSrc, pDst, step, width, roiSize.height, pKernel, kernelSize);
  // The float column functions are called for their effect alone and no status is taken from them,
  // so once the checks pass this entry reports success. pBuffer has been tested for null but is
  // not passed to any of them.
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFilterColumnPipeline_32f_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterColumnPipeline_32f_C3R)(const Wyq32f* const* ppSrc, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    const Wyq32f* pKernel, int32_t kernelSize, Wyq8u* pBuffer) {
  const StatusCode st = columnChecks(ppSrc, pDst, dstStep, roiSize, pKernel, kernelSize, pBuffer, 12, 4);
  if (st != StatusOk) return st;
  // Width 2 with a step of 32 bytes gives step 8 and width 6 in samples, so the last two floats of
  // each row are left out of the filtered width.
  const int32_t step = dstStep >> 2, width = roiSize.width * 3;
  if (kernelSize == 3)
    ownFilterColumnPipeline_32f_C1R_3x3(ppSrc, pDst, step, width, roiSize.height, pKernel);
  else if (kernelSize == 5)
    ownFilterColumnPipeline_32f_C1R_5x5(ppSrc, pDst, step, width, roiSize.height, pKernel);
  else
    ownFilterColumnPipeline_32f_C1R_X(ppSrc, pDst, step, width, roiSize.height, pKernel, kernelSize);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFilterColumnPipeline_32f_C3R);
