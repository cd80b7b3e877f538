// Volume filter with border: the size query, the three initialisations (int16 taps with a divisor, float
// taps, double taps), the eight kernels and the five processing members on the border worker.
//
// An output is the correlation sum over kernel planes, then rows, then columns, taken one product after
// the other in that order in every build (the kernels vectorise across outputs, never across taps), so
// float results are reproducible to the bit:
//   int16 taps: exact products in a 64-bit sum, divided by the divisor in double (8u: multiplied by its
//               double reciprocal), rounded half to even, saturated;
//   float taps: 32f and 8u single-precision products and sums; 16s and 16u single-precision products
//               each added to a double sum; integers rounded half to even and saturated;
//   double taps (64f): double products and sums.
#include <type_traits>

#include "image/volume/volume.h"

// Computes the filter in two stages that meet in one caller-held spec block. The query sizes that
// block and the work buffer. An initialisation then packs the kernel sizes, anchors, spec kind and
// taps into the block, and a processing call reads them back. The stored kind and the element type
// together select a row of the kernel table, which goes to the border worker with the sizes from
// the spec. The 32-bit entry points widen their arguments and forward to the _L ones, so both
// forms share the same checks and arithmetic. The only state carried between calls is what the
// spec holds.
WYQ_NS_BEGIN
namespace image {
namespace volume {
namespace {

// Selects which of the header's three tap pointers filterKernel reads. An initialisation sets only
// one of them, so a rule's kTaps must agree with the spec kinds that entryIndex maps to its row.
enum class Taps { Int16, Float, Double };

// How a kernel kind multiplies, sums and stores.
template <class T, int Kind>
struct Rule;
// int16 taps: exact products, 64-bit sums.
template <class T>
struct IntRule {
  using Tap = int16_t;
  using Acc = int64_t;
  static constexpr Taps kTaps = Taps::Int16;
  // |tap| <= 32768 and |v| <= 65535: the product fits 32 bits.
  static int32_t product(Tap t, T v) { return static_cast<int32_t>(t) * static_cast<int32_t>(v); }
};
// The second template argument is the row in kFilterEntries, not the kind stored in a spec. The
// two numberings agree for 0 to 2 and 7 but differ for the float taps.
template <>
struct Rule<uint8_t, 0> : IntRule<uint8_t> {
  // Scales by the reciprocal where the 16-bit rules divide. The reciprocal is itself rounded, so
  // the two forms can differ in the last bit and land on different sides of a half; swapping one
  // for the other can change outputs. A sum of 5 with divisor 2 gives 2.5 and stores 2.
  static uint8_t store(Acc s, const FilterSpecHeader& h) {
    return static_cast<uint8_t>(roundSaturate(static_cast<double>(s) * (1.0 / h.divisor), 0, 255));
  }
};
template <>
struct Rule<int16_t, 1> : IntRule<int16_t> {
  // The divisor may be negative: a sum of -7 with divisor -2 gives 3.5 and stores 4. The division
  // happens once, on the finished sum, so no rounding enters before this point.
  static int16_t store(Acc s, const FilterSpecHeader& h) {
    return static_cast<int16_t>(roundSaturate(static_cast<double>(s) / h.divisor, -32768, 32767));
  }
};
template <>
struct Rule<uint16_t, 2> : IntRule<uint16_t> {
  // Negative quotients clamp to 0 and large ones to 65535, so taps of mixed sign need no special
  // handling in the kernel.
  static uint16_t store(Acc s, const FilterSpecHeader& h) {
    return static_cast<uint16_t>(roundSaturate(static_cast<double>(s) / h.divisor, 0, 65535));
  }
};
template <>
struct Rule<float, 3> {
  using Tap = float;
  using Acc = float;
  static constexpr Taps kTaps = Taps::Float;
  // Product and addition are two separately rounded steps. Fusing them into one multiply-add would
  // skip the first rounding and change the stored bits.
  static Acc product(Tap t, float v) { return t * v; }
  // The sum is stored as it is, without clamping, so infinities and NaNs from the source or the
  // taps reach the output.
  static float store(Acc s, const FilterSpecHeader&) { return s; }
};
template <>
struct Rule<uint8_t, 4> {
  using Tap = float;
  using Acc = float;
  static constexpr Taps kTaps = Taps::Float;
  static Acc product(Tap t, uint8_t v) { return t * static_cast<float>(v); }
  // Widening the finished float sum to double is exact, so the only rounding added here is the one
  // to an integer: 2.5 stores 2, 3.5 stores 4, and 300 stores 255.
  static uint8_t store(Acc s, const FilterSpecHeader&) {
    return static_cast<uint8_t>(roundSaturate(static_cast<double>(s), 0, 255));
  }
};
// Shared by the two 16-bit float-tap rules, which differ only in their store range.
template <class T>
struct FloatDoubleRule {
  using Tap = float;
  using Acc = double;
  static constexpr Taps kTaps = Taps::Float;
  // The multiplication is done in float and only its rounded result is widened. With a tap of 1 +
  // 2^-23 and a sample of 3 it yields 3 + 2^-21, not the exact 3 + 3 * 2^-23. Widening the
  // operands first would therefore give other results. The sample's own conversion is exact, since
  // 16 bits fit a float's 24-bit significand.
  static Acc product(Tap t, T v) { return static_cast<double>(t * static_cast<float>(v)); }
};
template <>
struct Rule<int16_t, 5> : FloatDoubleRule<int16_t> {
  static int16_t store(Acc s, const FilterSpecHeader&) {
    return static_cast<int16_t>(roundSaturate(s, -32768, 32767));
  }
};
template <>
struct Rule<uint16_t, 6> : FloatDoubleRule<uint16_t> {
  static uint16_t store(Acc s, const FilterSpecHeader&) { return static_cast<uint16_t>(roundSaturate(s, 0, 65535)); }
};
template <>
struct Rule<double, 7> {
  using Tap = double;
  using Acc = double;
  static constexpr Taps kTaps = Taps::Double;
  static Acc product(Tap t, double v) { return t * v; }
  // Double results are stored unchanged, with neither rounding nor saturation.
  static double store(Acc s, const FilterSpecHeader&) { return s; }
};

// Outputs are computed in runs of up to kRun along a row; each run keeps one partial sum per output and
// adds the products tap by tap, which is the per-output order above.
constexpr intptr_t kRun = 128;

// Here win points at the sample under the first tap of the first output, not at the anchor; the
// anchor plays no part in this loop. The window must be readable for w + kw - 1 columns, h + kh -
// 1 rows and d + kd - 1 planes. Acc is a separate parameter so that the integer rules can run with
// a narrower sum than their own.
template <class T, int Kind, class Acc>
void filterBody(const uint8_t* win, intptr_t sps, intptr_t ss, uint8_t* dst, intptr_t dps, intptr_t ds,
                intptr_t w, intptr_t h, intptr_t d, const FilterSpecHeader& hd, const void* taps) {
  using R = Rule<T, Kind>;
  using Tap = typename R::Tap;
  // Widened to intptr_t so that the offsets and the running tap index are not computed in 32 bits.
  const intptr_t kw = hd.kernelWidth, kh = hd.kernelHeight, kd = hd.kernelDepth;
  Acc acc[kRun];
  for (intptr_t z = 0; z < d; ++z) {
    for (intptr_t y = 0; y < h; ++y) {
      T* out = reinterpret_cast<T*>(at(dst, dps, ds, 0, y, z, sizeof(T)));
      for (intptr_t x0 = 0; x0 < w; x0 += kRun) {
        // The last run is the remainder: a width of 300 is done as 128, 128 and 44 outputs.
        const intptr_t n = w - x0 < kRun ? w - x0 : kRun;
        // Sums start from positive zero, so a float output whose products are all negative zero
        // comes out as +0.
        for (intptr_t c = 0; c < n; ++c) acc[c] = 0;
        // Runs on through all three kernel loops and restarts for the next run of outputs. It
        // equals (kz * kh + ky) * kw + kx, so in a 3 x 3 x 3 kernel the tap at column 1, row 2,
        // plane 1 is number 16. Reordering the loops would pair taps with the wrong samples as
        // well as change the float summation order.
        intptr_t t = 0;
        for (intptr_t kz = 0; kz < kd; ++kz) {
          for (intptr_t ky = 0; ky < kh; ++ky) {
            // The row address already includes x0, so s[c] below is the sample for output x0 + c
            // shifted by kx. Taps are applied unmirrored: tap 0 meets the lowest column, row and
            // plane.
            const T* row = reinterpret_cast<const T*>(at(win, sps, ss, x0, y + ky, z + kz, sizeof(T)));
            for (intptr_t kx = 0; kx < kw; ++kx, ++t) {
              const Tap tap = loadAt<Tap>(taps, t);
              const T* s = row + kx;
              for (intptr_t c = 0; c < n; ++c) acc[c] += static_cast<Acc>(R::product(tap, s[c]));
            }
          }
        }
        // Storing waits until the whole kernel has been summed, because rounding, scaling and
        // saturation must act on the final value and not on partial sums.
        for (intptr_t c = 0; c < n; ++c) out[x0 + c] = R::store(acc[c], hd);
      }
    }
  }
}

template <class T, int Kind>
void filterKernel(const uint8_t* win, intptr_t sps, intptr_t ss, uint8_t* dst, intptr_t dps, intptr_t ds,
                  intptr_t w, intptr_t h, intptr_t d, const void* specBlock, uint8_t*) {
  using R = Rule<T, Kind>;
  // A local copy of the header; its tap pointer still refers to the taps in memory, so those must
  // stay in place while the kernel runs.
  const FilterSpecHeader hd = loadSpec<FilterSpecHeader>(specBlock);
  if constexpr (R::kTaps == Taps::Int16) {
    // Exact either way: 32-bit sums where the taps' magnitudes times the largest sample magnitude stay
    // below 2^31 (every partial sum is bounded by that), 64-bit sums otherwise.
    const uint64_t n = static_cast<uint64_t>(hd.kernelWidth) * static_cast<uint64_t>(hd.kernelHeight) *
                       static_cast<uint64_t>(hd.kernelDepth);
    // The largest sample magnitude, not the largest value: a signed 16-bit sample can be -32768,
    // which is why this is 32768 and not 32767.
    const uint64_t largest = sizeof(T) == 1 ? 255 : std::is_signed_v<T> ? 32768 : 65535;
    uint64_t magnitude = 0;
    // Stopping once the limit is passed keeps the scan short for large kernels and keeps the total
    // from overflowing, as one step adds at most 2^31.
    for (uint64_t i = 0; i < n && magnitude <= 0x7FFFFFFF; ++i) {
      const int32_t t = loadAt<int16_t>(hd.taps16s, static_cast<intptr_t>(i));
      magnitude += static_cast<uint64_t>(t < 0 ? -t : t) * largest;
    }
    // For 16s samples the 32-bit path holds while the tap magnitudes add up to 65535 at most,
    // since 65535 * 32768 = 2147450880; at 65536 the bound reaches 2^31 and the 64-bit path takes
    // over. For 16u the last total that fits is 32768. The store widens either sum to 64 bits
    // first, so both paths share its arithmetic.
    if (magnitude <= 0x7FFFFFFF) filterBody<T, Kind, int32_t>(win, sps, ss, dst, dps, ds, w, h, d, hd, hd.taps16s);
    else filterBody<T, Kind, int64_t>(win, sps, ss, dst, dps, ds, w, h, d, hd, hd.taps16s);
  } else if constexpr (R::kTaps == Taps::Float) {
    filterBody<T, Kind, typename R::Acc>(win, sps, ss, dst, dps, ds, w, h, d, hd, hd.taps32f);
  } else {
    filterBody<T, Kind, typename R::Acc>(win, sps, ss, dst, dps, ds, w, h, d, hd, hd.taps64f);
  }
}

// Table rows 0 to 7: kernels by kind, with the element size that picks the border copies.
const WorkerEntry kFilterEntries[8] = {
    {filterKernel<uint8_t, 0>, 1, false}, {filterKernel<int16_t, 1>, 2, false},
    {filterKernel<uint16_t, 2>, 2, false}, {filterKernel<float, 3>, 4, false},
    {filterKernel<uint8_t, 4>, 1, false}, {filterKernel<int16_t, 5>, 2, false},
    {filterKernel<uint16_t, 6>, 2, false}, {filterKernel<double, 7>, 8, false}};

// The fallback of 8 stands for 64f, which holds only because getSize has refused other kernel
// types before calling this.
inline int tapBytes(ElemType kernelType) { return kernelType == Elem16s ? 2 : kernelType == Elem32f ? 4 : 8; }
// Anything not listed counts as one byte. getSize has already limited the type by then, so in
// practice that is 8u.
inline int elemBytesOf(ElemType t) {
  return t == Elem16u || t == Elem16s ? 2 : t == Elem32f ? 4 : t == Elem64f ? 8 : 1;
}

// Works in 64 bits whatever the pointer width, with limit as the largest size the caller can
// represent. The two outputs are written only after every check has passed, so a failing call
// leaves them alone.
StatusCode getSize(Size3D_L kv, Size3D_L dv, ElemType dataType, ElemType kernelType, int32_t nChannels,
                   int64_t* specSize, int64_t* bufferSize, int64_t limit) {
  if (kv.width < 1 || kv.height < 1 || kv.depth < 1 || dv.width < 1 || dv.height < 1 || dv.depth < 1)
    return ErrSize;
  const bool dataOk = dataType == Elem8u || dataType == Elem16u || dataType == Elem16s || dataType == Elem32f;
  // 64f pairs only with 64f. Taps of 16s or 32f go with the four smaller data types.
  if (!(((kernelType == Elem16s || kernelType == Elem32f) && dataOk) ||
        (kernelType == Elem64f && dataType == Elem64f)))
    return ErrDataType;
  if (nChannels != 1) return ErrChannelCode;
  int64_t taps = 0;
  // Two int32 sizes multiply without overflow, but the depth and the tap size can push the product
  // past 64 bits, so the steps are checked. A 5 x 5 x 5 kernel of float taps needs 500 bytes plus
  // the header. The header is subtracted from the limit instead of added to the product, so the
  // comparison cannot overflow.
  if (kv.width > INT32_MAX || kv.height > INT32_MAX || kv.depth > INT32_MAX ||
      __builtin_mul_overflow(static_cast<int64_t>(kv.width), static_cast<int64_t>(kv.height), &taps) ||
      __builtin_mul_overflow(taps, static_cast<int64_t>(kv.depth), &taps) ||
      __builtin_mul_overflow(taps, static_cast<int64_t>(tapBytes(kernelType)), &taps) ||
      taps > limit - kFilterHeader)
    return ErrSizeOverflow;
  const int64_t buf = bufferBytes(kv.width, kv.height, kv.depth, dv.width, dv.height, dv.depth,
                                  elemBytesOf(dataType), false, limit);
  // A negative return is the failure signal of bufferBytes, so it must be tested before the value
  // is handed out as a size.
  if (buf < 0) return ErrSizeOverflow;
  *specSize = taps + kFilterHeader;
  *bufferSize = buf;
  return StatusOk;
}

// The header fields an initialisation writes, each at its own offset; the other tap pointers and the
// divisor of a float or double spec stay as they were.
template <class Tap>
StatusCode initSpec(const Tap* kernel, Size3D_L kv, void* specBlock, int32_t kind, size_t tapField,
                    const int32_t* divisor) {
  // The spec holds int32 sizes.
  if (kv.width > INT32_MAX || kv.height > INT32_MAX || kv.depth > INT32_MAX) return ErrSizeOverflow;
  // Repeats the size check of the query, because an initialisation can be called with sizes that
  // were never queried. The callers have required sizes of at least 1, so the conversions to
  // unsigned cannot turn a negative into a huge count.
  uint64_t count = 0;
  if (__builtin_mul_overflow(static_cast<uint64_t>(kv.width), static_cast<uint64_t>(kv.height), &count) ||
      __builtin_mul_overflow(count, static_cast<uint64_t>(kv.depth), &count) || count > SIZE_MAX / sizeof(Tap))
    return ErrSizeOverflow;
  auto* s = static_cast<uint8_t*>(specBlock);
  // Copying bytes to computed offsets means the block needs no particular alignment and leaves the
  // neighbouring fields untouched.
  auto put = [&](size_t offset, const void* v, size_t n) { __builtin_memcpy(s + offset, v, n); };
  const int32_t sizes[3] = {static_cast<int32_t>(kv.width), static_cast<int32_t>(kv.height),
                            static_cast<int32_t>(kv.depth)};
  // The centre tap, or the lower of the two middle ones for an even size: 5 gives 2 and 4 gives 1.
  const int32_t anchors[3] = {(sizes[0] - 1) / 2, (sizes[1] - 1) / 2, (sizes[2] - 1) / 2};
  // The taps follow the header directly, matching the size getSize reports. The stored pointer is
  // an absolute address inside this same block, so a byte copy of the spec still points at the
  // taps of the original, which must then stay alive and unchanged.
  uint8_t* taps = s + kFilterHeader;
  // Writes width, height and depth in one copy, which relies on the three fields being adjacent
  // and in that order in the header. The anchors below rely on the same.
  put(offsetof(FilterSpecHeader, kernelWidth), sizes, sizeof(sizes));
  put(tapField, &taps, sizeof(taps));
  // The taps are copied into the spec, so the caller's kernel array may be changed or freed once
  // the initialisation returns.
  __builtin_memcpy(taps, kernel, static_cast<size_t>(count) * sizeof(Tap));
  put(offsetof(FilterSpecHeader, anchorX), anchors, sizeof(anchors));
  // Float and double callers pass null here, since their rules do not use the divisor.
  if (divisor) put(offsetof(FilterSpecHeader, divisor), divisor, sizeof(int32_t));
  put(offsetof(FilterSpecHeader, specKind), &kind, sizeof(kind));
  return StatusOk;
}

// Sizes must be checked before initSpec, which tests only the upper bounds itself.
inline bool kernelSizeOk(const Size3D_L& kv) { return kv.width >= 1 && kv.height >= 1 && kv.depth >= 1; }

StatusCode init16s(const int16_t* kernel, Size3D_L kv, int32_t divisor, ElemType dataType, int32_t nChannels,
                   void* spec) {
  if (!kernel || !spec) return ErrNullPointer;
  if (!kernelSizeOk(kv)) return ErrSize;
  if (dataType != Elem8u && dataType != Elem16s && dataType != Elem16u) return ErrDataType;
  if (nChannels != 1) return ErrChannelCode;
  // Only zero is refused; a negative divisor is accepted and flips the sign of the results.
  if (divisor == 0) return ErrDivisorZero;
  // These kinds are specific to the data type: entryIndex accepts 0 only for 8u, 1 only for 16s
  // and 2 only for 16u.
  const int32_t kind = dataType == Elem8u ? 0 : dataType == Elem16s ? 1 : 2;
  return initSpec(kernel, kv, spec, kind, offsetof(FilterSpecHeader, taps16s), &divisor);
}

StatusCode init32f(const float* kernel, Size3D_L kv, ElemType dataType, int32_t nChannels, void* spec) {
  if (!kernel || !spec) return ErrNullPointer;
  if (!kernelSizeOk(kv)) return ErrSize;
  if (dataType != Elem8u && dataType != Elem16s && dataType != Elem16u && dataType != Elem32f) return ErrDataType;
  if (nChannels != 1) return ErrChannelCode;
  // Follows the order 8u, 16s, 16u, 32f, unlike the kernel table, where 32f comes first. A spec
  // for 32f data thus has kind 6 but runs row 3, so this number must not be used as a table index.
  const int32_t kind = dataType == Elem8u ? 3 : dataType == Elem16s ? 4 : dataType == Elem16u ? 5 : 6;
  return initSpec(kernel, kv, spec, kind, offsetof(FilterSpecHeader, taps32f), nullptr);
}

StatusCode init64f(const double* kernel, Size3D_L kv, ElemType dataType, int32_t nChannels, void* spec) {
  if (!kernel || !spec) return ErrNullPointer;
  if (!kernelSizeOk(kv)) return ErrSize;
  if (dataType != Elem64f) return ErrDataType;
  if (nChannels != 1) return ErrChannelCode;
  // Kind 7 is the only one that entryIndex<double> accepts, and the only one whose taps64f pointer
  // is set.
  return initSpec(kernel, kv, spec, 7, offsetof(FilterSpecHeader, taps64f), nullptr);
}

// The member's kernel by the spec's kind: the integer kernel for its own int16 kind, otherwise the float
// kernel (64f: the double kernel). A kind whose spec lacks the tap pointer that kernel reads is refused.
template <class T>
int entryIndex(int32_t kind);
// Kinds 3 to 6 all carry float taps in the same field and layout, so any of them serves here: a
// spec initialised for 16s data (kind 4) still selects row 4, the 8u float kernel. Kind 1 or 2
// gives -1, even though those specs hold int16 taps too.
template <>
int entryIndex<uint8_t>(int32_t kind) { return kind == 0 ? 0 : kind >= 3 && kind <= 6 ? 4 : -1; }
template <>
int entryIndex<int16_t>(int32_t kind) { return kind == 1 ? 1 : kind >= 3 && kind <= 6 ? 5 : -1; }
template <>
int entryIndex<uint16_t>(int32_t kind) { return kind == 2 ? 2 : kind >= 3 && kind <= 6 ? 6 : -1; }
// There is no int16-tap kernel for 32f samples, so kinds 0 to 2 are refused.
template <>
int entryIndex<float>(int32_t kind) { return kind >= 3 && kind <= 6 ? 3 : -1; }
template <>
int entryIndex<double>(int32_t kind) { return kind == 7 ? 7 : -1; }

// The arguments are checked in a fixed order, and the first failure decides the status returned;
// nothing is written to dst before all checks pass. The spec must have been initialised, and the
// buffer must be as large as the query reported, since neither the buffer's size nor the spec's is
// passed in.
template <class T>
StatusCode filter(const void* src, intptr_t sps, intptr_t ss, void* dst, intptr_t dps, intptr_t ds, Size3D_L dv,
                  int32_t border, const void* value, const void* spec, uint8_t* buffer) {
  if (!src || !dst || !spec || !buffer) return ErrNullPointer;
  // Steps are byte distances and must be positive, so bottom-up images with negative steps are
  // refused.
  if (sps < 1 || ss < 1 || dps < 1 || ds < 1) return ErrStep;
  if (dv.width < 1 || dv.height < 1 || dv.depth < 1) return ErrSize;
  if (StatusCode st = checkBorder(border, value)) return st;
  const FilterSpecHeader hd = loadSpec<FilterSpecHeader>(spec);
  const int index = entryIndex<T>(hd.specKind);
  // Catches a spec initialised for another tap or data type before its unset tap pointer could be
  // read, for example a double spec given to the 8u member.
  if (index < 0) return ErrSpecMismatch;
  // The kernel's extent comes from the spec and not from the caller, so it always matches the taps
  // stored with it. The raw spec is passed along because filterKernel loads the header again for
  // itself.
  runWorker(static_cast<const uint8_t*>(src), sps, ss, static_cast<uint8_t*>(dst), dps, ds, dv.width, dv.height,
            dv.depth, border, value, hd.kernelWidth, hd.kernelHeight, hd.kernelDepth, spec, buffer,
            kFilterEntries[index]);
  return StatusOk;
}

// Lossless widening of the 32-bit sizes; a negative size stays negative and is still refused by
// the _L checks.
inline Size3D_L wide(Size3D s) { return {s.width, s.height, s.depth}; }

}  // namespace
}  // namespace volume
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::volume;

extern "C" StatusCode WYQ_FN(wyqrFilterBorderGetSize_L)(Size3D_L kernelVolume, Size3D_L dstVolume,
                                                         ElemType dataType, ElemType kernelType, int32_t nChannels,
                                                         intptr_t* pSpecSize, intptr_t* pBufferSize) {
  if (!pSpecSize || !pBufferSize) return ErrNullPointer;
  int64_t spec = 0, buf = 0;
  // With INTPTR_MAX as the limit, both results fit intptr_t and the casts below lose nothing, also
  // where pointers are 32 bits wide.
  const StatusCode st = getSize(kernelVolume, dstVolume, dataType, kernelType, nChannels, &spec, &buf, INTPTR_MAX);
  if (st) return st;
  *pSpecSize = static_cast<intptr_t>(spec);
  *pBufferSize = static_cast<intptr_t>(buf);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqrFilterBorderGetSize_L);

// The _L query into locals; both sizes are written only when both fit 31 bits.
extern "C" StatusCode WYQ_FN(wyqrFilterBorderGetSize)(Size3D kernelVolume, Size3D dstVolume, ElemType dataType,
                                                       ElemType kernelType, int32_t nChannels, int32_t* pSpecSize,
                                                       int32_t* pBufferSize) {
  if (!pSpecSize || !pBufferSize) return ErrNullPointer;
  intptr_t spec = 0, buf = 0;
  const StatusCode st = WYQ_FN(wyqrFilterBorderGetSize_L)(wide(kernelVolume), wide(dstVolume), dataType,
                                                          kernelType, nChannels, &spec, &buf);
  if (st) return st;
  // A size that fits the _L query can still be too large here, for example a work buffer of 3 GiB;
  // the caller then gets an error and not a truncated value.
  if (spec > INT32_MAX || buf > INT32_MAX) return ErrSizeOverflow;
  *pSpecSize = static_cast<int32_t>(spec);
  *pBufferSize = static_cast<int32_t>(buf);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqrFilterBorderGetSize);

extern "C" StatusCode WYQ_FN(wyqrFilterBorderInit_16s_L)(const Wyq16s* pKernel, Size3D_L kernelVolume,
                                                          int32_t divisor, ElemType dataType, int32_t nChannels,
                                                          VolumeFilterSpec* pSpec) {
  return init16s(pKernel, kernelVolume, divisor, dataType, nChannels, pSpec);
}
WYQ_CHECK_SIGNATURE(wyqrFilterBorderInit_16s_L);
extern "C" StatusCode WYQ_FN(wyqrFilterBorderInit_16s)(const Wyq16s* pKernel, Size3D kernelVolume, int32_t divisor,
                                                        ElemType dataType, int32_t nChannels,
                                                        VolumeFilterSpec* pSpec) {
  return WYQ_FN(wyqrFilterBorderInit_16s_L)(pKernel, wide(kernelVolume), divisor, dataType, nChannels, pSpec);
}
WYQ_CHECK_SIGNATURE(wyqrFilterBorderInit_16s);

// Generates an _L and a 32-bit initialisation per tap type. The int16 pair is written out by hand
// above because it alone takes a divisor.
#define WYQ_VOLUME_INIT(T, BODY)                                                                              \
  extern "C" StatusCode WYQ_FN(wyqrFilterBorderInit_##T##_L)(const Wyq##T* pKernel, Size3D_L kernelVolume,   \
                                                              ElemType dataType, int32_t nChannels,           \
                                                              VolumeFilterSpec* pSpec) {                      \
    return BODY(pKernel, kernelVolume, dataType, nChannels, pSpec);                                           \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(wyqrFilterBorderInit_##T##_L);                                                          \
  extern "C" StatusCode WYQ_FN(wyqrFilterBorderInit_##T)(const Wyq##T* pKernel, Size3D kernelVolume,         \
                                                          ElemType dataType, int32_t nChannels,               \
                                                          VolumeFilterSpec* pSpec) {                          \
    return WYQ_FN(wyqrFilterBorderInit_##T##_L)(pKernel, wide(kernelVolume), dataType, nChannels, pSpec);     \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(wyqrFilterBorderInit_##T);
WYQ_VOLUME_INIT(32f, init32f)
WYQ_VOLUME_INIT(64f, init64f)

#define WYQ_VOLUME_FILTER(T, E)                                                                                  \
  extern "C" StatusCode WYQ_FN(wyqrFilterBorder_##T##_C1V_L)(                                                   \
      const Wyq##T* pSrc, intptr_t srcPlaneStep, intptr_t srcStep, Wyq##T* pDst, intptr_t dstPlaneStep,         \
      intptr_t dstStep, Size3D_L dstVolume, BorderWord border, const Wyq##T* pBorderValue,                      \
      const VolumeFilterSpec* pSpec, Wyq8u* pBuffer) {                                                          \
    return filter<E>(pSrc, srcPlaneStep, srcStep, pDst, dstPlaneStep, dstStep, dstVolume, border, pBorderValue, \
                     pSpec, pBuffer);                                                                           \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqrFilterBorder_##T##_C1V_L);                                                             \
  extern "C" StatusCode WYQ_FN(wyqrFilterBorder_##T##_C1V)(                                                     \
      const Wyq##T* pSrc, int32_t srcPlaneStep, int32_t srcStep, Wyq##T* pDst, int32_t dstPlaneStep,            \
      int32_t dstStep, Size3D dstVolume, BorderWord border, const Wyq##T* pBorderValue,                         \
      const VolumeFilterSpec* pSpec, Wyq8u* pBuffer) {                                                          \
    return WYQ_FN(wyqrFilterBorder_##T##_C1V_L)(pSrc, srcPlaneStep, srcStep, pDst, dstPlaneStep, dstStep,       \
                                                wide(dstVolume), border, pBorderValue, pSpec, pBuffer);         \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqrFilterBorder_##T##_C1V);
WYQ_VOLUME_FILTER(8u, uint8_t)
WYQ_VOLUME_FILTER(16s, int16_t)
WYQ_VOLUME_FILTER(16u, uint16_t)
WYQ_VOLUME_FILTER(32f, float)
WYQ_VOLUME_FILTER(64f, double)
