// The general filter's spec: the size query with the strip area and the row drivers' work area, the three
// initialisations and the mode setter. Sizes are formed in 64 bits; any size above 2^31 - 1 is
// ErrSizeOverflow with the buffer size 0 and the spec size untouched.
#include "image/filter/general/general.h"

// Describes a kernel in one caller-provided block of memory. The caller asks for the sizes, runs
// the Init for its tap type, then may set hint and offset. Each Init checks its arguments before
// it writes anything, stores the taps reversed in the spec and fills the header words that the row
// code reads. Integer taps either stay integers, with a table of pairs, or become floats where
// int16TapsAsFloat says so and share floatSpec with the 32f Init. The size query asks
// int16TapsAsFloat too, so kernel size, data type and channels must be the same in both calls.
WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace general {
namespace {

constexpr uint64_t kMaxSize = 0x7FFFFFFF;
// Next multiple of m at or above x, for any m > 0 and not only powers of two: up(36, 64) = 64,
// up(64, 64) = 64, up(0, 64) = 0.
constexpr uint64_t up(uint64_t x, uint64_t m) { return (x + m - 1) / m * m; }
constexpr uint64_t down(uint64_t x, uint64_t m) { return x / m * m; }

// The row drivers' share of the buffer, by tap type, data type and channels (W the region width); 0 for a
// combination that no row names.
uint64_t workSize(uint64_t kw, uint64_t kh, uint64_t W, int32_t dataType, int32_t kernelType, int32_t ch) {
  // kernelType is the type the taps are stored in, so 16s taps that become floats arrive here as
  // Elem32f. A combination without a branch leaves r at 0.
  uint64_t r = 0;
  if (kernelType == Elem32f) {
    if (dataType == Elem32f) r = ch == 1 ? 32 * kw * kh : ch >= 3 ? 16 * kw * kh : 0;
    else if (ch == 1 && dataType == Elem16s && kw == 1) r = 4 * up(W + 4 * kw, 4);
    else if (ch == 1) r = 8 * up(W, 4) + 4 * down(4 * kw * kh + 2 * W + 10, 4);
    else if (ch == 3) r = 8 * up(3 * W, 4) + 4 * down(4 * kw * kh + 6 * W + 10, 4);
    else if (ch == 4) r = 16 * kw * kh + 64 * W;
  } else if (dataType == Elem8u) {
    if (kw == 1) r = ch == 2 ? 0 : static_cast<uint64_t>(ch) * (80 * kh + 8 * up(W, 4));
    else if (ch == 1) r = kh == 1 ? 4 * up(W + 4 * kw, 4) : 4 * up(8 * up(kw, 2) * kh + W, 8);
    else if (ch == 3) r = kh == 1 ? 4 * up(3 * W + 4 * kw, 4) : 4 * up(4 * kw * kh + 3 * W, 4);
    else if (ch == 4) r = kh == 1 ? 16 * (W + kw) : 16 * (kw * kh + W);
  } else if (dataType == Elem16s || dataType == Elem32f) {
    // 16s rows; 32f data with integer taps passes the checks and is sized as them too.
    if (dataType == Elem16s && ch == 1) r = 4 * up(4 * kw * kh + W, 4);
    else if (dataType == Elem16s && ch == 3) r = 4 * down(4 * kw * kh + 3 * W + 31, 4);
    else if (dataType == Elem16s && ch == 4) r = 16 * (kw * kh + W) + 112;
  }
  // A nonzero size becomes a multiple of 64 with at least 128 bytes to spare: r = 100 gives
  // down(291, 64) = 256. Zero stays zero, so combinations without a work area add nothing.
  return r == 0 ? 0 : down(r + 191, 64);
}

// Three modes, each with or without bit 0x10. The value 3 is refused although it fits the two bits
// that a later mask with 3 keeps.
bool validRound(int32_t m) { return m == 0 || m == 1 || m == 2 || m == 0x10 || m == 0x11 || m == 0x12; }

// The common tail of every Init: geometry, the pointer words and the words every kind holds.
void finish(SpecHeader* s, int32_t kind, int32_t kw, int32_t kh, int32_t ch) {
  s->kernelWidth = kw;
  s->kernelHeight = kh;
  s->kind = kind;
  // Every Init resets the offset, so SetMode has to run after Init, and again after each new Init
  // of the same spec.
  s->offset = 0;
  s->offsetF = 0.0f;
  s->numChannels = ch;
}

// Needs n >= 1 (n - 1 would wrap at 0) and ranges that are either identical or disjoint: with a
// partial overlap the copying loop would read elements it has already overwritten.
template <class T>
void reverseInto(T* out, const T* in, uint64_t n) {
  if (in == out) {
    // The kernel may already lie where the taps go, so the ends are swapped inwards. With n = 3,
    // elements 0 and 2 change places and the middle one stays.
    for (uint64_t i = 0, j = n - 1; i < j; ++i, --j) {
      const T t = out[i];
      out[i] = out[j];
      out[j] = t;
    }
  } else {
    for (uint64_t i = 0; i < n; ++i) out[i] = in[n - 1 - i];
  }
}

// The float-kind part of the 32f and 16s float-path Inits: the caller's-order taps are at base + 128
// already (or are read from `taps`); reverse them there, build the four-fold table, store the pointers.
void floatSpec(SpecHeader* s, const float* taps, int32_t kw, int32_t kh, int32_t dataType, int32_t ch,
               int32_t roundMode, int32_t kind) {
  const uint64_t n = static_cast<uint64_t>(kw) * static_cast<uint64_t>(kh);
  float* rev = reinterpret_cast<float*>(tapsOf(s));
  reverseInto(rev, taps, n);
  // The four-fold table starts at the first multiple of 64 bytes past the taps: 9 floats take 36
  // bytes, so it begins 64 bytes in. The size query adds the same rounded term.
  float* quad = reinterpret_cast<float*>(tapsOf(s) + up(4 * n, 64));
  if (dataType != Elem32f && ch != 2) {
    // 16s rows are read as value * 2^16: the table holds the taps times 2^-16 (an exact power of two).
    const float scale = dataType == Elem16s ? 1.0f / 65536.0f : 1.0f;
    // Reading rev from its end undoes the reversal, so the table is in the caller's order, tap i
    // filling entries 4i to 4i + 3. The caller's own array can't be read here, since it may be the
    // memory just reversed.
    for (uint64_t i = 0; i < n; ++i)
      for (int l = 0; l < 4; ++l) quad[4 * i + l] = rev[n - 1 - i] * scale;
  }
  // Users of the reversed taps start at the last element and step backwards, as the kLast pointers
  // of the row drivers do, which visits them in the caller's order.
  s->kernel = rev;
  s->quadTaps = quad;
  s->roundMode = roundMode & ~RoundAccurateFlag;
  finish(s, kind, kw, kh, ch);
}

}  // namespace
}  // namespace general
}  // namespace filter
}  // namespace image
WYQ_NS_END

using namespace ::wyq::WYQ_CODE::image::filter;
using namespace ::wyq::WYQ_CODE::image::filter::general;

// Argument errors are reported in a fixed order: sizes, then types, then channels, and the output
// pointers last. A wrong data type is therefore reported even when both pointers are null, unlike
// in the Inits, which test pointers first.
extern "C" StatusCode WYQ_FN(wyqiFilterBorderGetSize)(Size2D kernelSize, Size2D roiSize, ElemType dataType,
                                                      ElemType kernelType, int32_t numChannels, int32_t* pSpecSize,
                                                      int32_t* pBufferSize) {
  const int32_t kw = kernelSize.width, kh = kernelSize.height, rw = roiSize.width, rh = roiSize.height;
  if (kw < 1 || kh < 1 || rw < 1 || rh < 1) return ErrSize;
  const uint64_t n = static_cast<uint64_t>(kw) * static_cast<uint64_t>(kh);
  const uint64_t area = borderArea(kw, kh, rw, rh);
  uint64_t spec, buf;
  if (kernelType == Elem64f) {
    if (dataType != Elem64f) return ErrDataType;
    if (numChannels != 1) return ErrChannelCode;
    if (!pSpecSize || !pBufferSize) return ErrNullPointer;
    spec = up(8 * n, 64) + 191;
    buf = up(8 * area, 32) + filter64fBufSize(kw, kh, rw) + 158;
  } else {
    if ((dataType != Elem8u && dataType != Elem16u && dataType != Elem16s && dataType != Elem32f) ||
        (kernelType != Elem16s && kernelType != Elem32f))
      return ErrDataType;
    if (numChannels < 1 || numChannels > 4) return ErrChannelCode;
    if (!pSpecSize || !pBufferSize) return ErrNullPointer;
    int32_t taps = kernelType;
    // From here on the sizes follow the stored form of the taps. Init_16s makes the same call with
    // the same arguments; if the two differed, the spec could be too small for what Init writes.
    if (taps == Elem16s && int16TapsAsFloat(dataType, numChannels, kw, kh)) taps = Elem32f;
    const uint64_t elem = dataType == Elem8u ? 1 : dataType == Elem32f ? 4 : 2;
    buf = up(area * elem * static_cast<uint64_t>(numChannels), 32) + 95 +
          workSize(static_cast<uint64_t>(kw), static_cast<uint64_t>(kh), static_cast<uint64_t>(rw), dataType, taps,
                   numChannels);
    // For a 3 x 3 kernel kept as integers: 64 for the taps, 16 * 4 * 3 = 192 for the pair term and
    // 191, in all 447. Stored as floats with one channel, the four-fold table adds up(144, 64) =
    // 192, in all 639.
    spec = up((taps == Elem16s ? 2 : 4) * n, 64) + up(16 * up(static_cast<uint64_t>(kw), 2) * kh, 64) + 191;
    if (taps == Elem32f && numChannels != 2) spec += up(16 * n, 64);
  }
  // Tested while both values are still 64 bits wide, so the casts to int32_t below can't truncate.
  if (buf > kMaxSize || spec > kMaxSize) {
    *pBufferSize = 0;
    return ErrSizeOverflow;
  }
  *pSpecSize = static_cast<int32_t>(spec);
  *pBufferSize = static_cast<int32_t>(buf);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFilterBorderGetSize);

// Takes one of two routes after the checks. Taps to be used as floats are divided by the divisor
// here and go through floatSpec; the others stay integers, and the divisor is stored in several
// forms for the row code to apply to the sums.
extern "C" StatusCode WYQ_FN(wyqiFilterBorderInit_16s)(const Wyq16s* pKernel, Size2D kernelSize, int32_t divisor,
                                                       ElemType dataType, int32_t numChannels, RoundMode roundMode,
                                                       FilterBorderSpec* pSpec) {
  if (!pKernel || !pSpec) return ErrNullPointer;
  const int32_t kw = kernelSize.width, kh = kernelSize.height;
  if (kw < 1 || kh < 1) return ErrSize;
  // Narrower than the size query, which also accepts 32f data with 16s taps.
  if (dataType != Elem8u && dataType != Elem16u && dataType != Elem16s) return ErrDataType;
  if (numChannels < 1 || numChannels > 4) return ErrChannelCode;
  if (!validRound(roundMode)) return ErrRoundMode;
  if (divisor == 0) return ErrDivisorZero;
  SpecHeader* s = specBase(pSpec);
  const uint64_t n = static_cast<uint64_t>(kw) * static_cast<uint64_t>(kh);
  if (int16TapsAsFloat(dataType, numChannels, kw, kh)) {
    // Taps divided by the divisor: the float nearest to t * (1 / divisor), the product in double. Written
    // from the last tap down so that a kernel already at base + 128 is read before it is overwritten.
    const double q = 1.0 / divisor;
    float* out = reinterpret_cast<float*>(tapsOf(s));
    // Output i covers the bytes of input taps 2i and 2i + 1, and going down these have been read
    // by then: out[2] lands on taps 4 and 5. With divisor 4 a tap of 3 becomes 0.75.
    for (uint64_t i = n; i-- > 0;) out[i] = static_cast<float>(pKernel[i] * q);
    s->kernel16s = out;
    s->pairTaps = tapsOf(s) + up(2 * n, 64);
    floatSpec(s, out, kw, kh, dataType, numChannels, roundMode, dataType == Elem16u ? KindFloat16u : KindFloat16s);
    // A warning still leaves a complete, usable spec; only the accurate flag was dropped.
    return (roundMode & RoundAccurateFlag) ? WarnRoundFlagIgnored : StatusOk;
  }
  int16_t* rev = reinterpret_cast<int16_t*>(tapsOf(s));
  reverseInto(rev, reinterpret_cast<const int16_t*>(pKernel), n);
  // The paired tap table, row by row in the caller's order; building stops at the first tap that
  // a pair multiply-add could not take (-32768 or 32767).
  int16_t* pairs = reinterpret_cast<int16_t*>(tapsOf(s) + up(2 * n, 64));
  // Pairs per row, rounded up: a row of 5 taps gives 3 entries, the last one padded with a zero
  // tap. Pairs never cross from one row into the next.
  const uint64_t rowEntries = up(static_cast<uint64_t>(kw), 2) / 2;
  int32_t fit = 1;
  for (uint64_t r = 0; r < static_cast<uint64_t>(kh) && fit; ++r)
    for (uint64_t p = 0; p < rowEntries && fit; ++p) {
      const uint64_t c = 2 * p;
      // Taken from the reversed copy and not from pKernel, which may be the same memory and then
      // no longer holds the caller's order.
      const int16_t a = rev[n - 1 - (r * kw + c)];
      const int16_t b = c + 1 < static_cast<uint64_t>(kw) ? rev[n - 1 - (r * kw + c + 1)] : 0;
      if (a < -32767 || a > 32766 || b < -32767 || b > 32766) {
        fit = 0;
        break;
      }
      // An entry is eight 16-bit values, the pair repeated four times. The row 1, 2, 3 becomes (1,
      // 2) four times, then (3, 0) four times.
      for (int l = 0; l < 4; ++l) {
        pairs[(r * rowEntries + p) * 8 + 2 * l] = a;
        pairs[(r * rowEntries + p) * 8 + 2 * l + 1] = b;
      }
    }
  // With 0 the table is incomplete from the offending pair on, so its contents count only where
  // this is 1.
  s->tapsFit = fit;
  s->kernel16s = rev;
  s->kernel = rev;
  s->pairTaps = pairs;
  s->quadTaps = tapsOf(s) + up(4 * n, 64);
  int32_t k = 0;
  while (k < 30 && (int32_t{1} << k) < divisor) ++k;
  // The loop finds the smallest k with 2^k >= divisor and stops at 30, so 1 << 31 is never formed.
  // Divisor 8 gives k = 3 and a match; 6 also gives k = 3, but 8 differs from 6. Negative
  // divisors, -8 included, end up in DivisorOther.
  const bool pow2 = divisor > 1 && (int32_t{1} << k) == divisor;
  double operand;
  if (divisor == 1) {
    s->divisorClass = DivisorOne;
    s->divisorShift = 0;
    s->scaleF = s->convOperandF = 1.0f;
    operand = 1.0;
  } else if (pow2) {
    s->divisorClass = DivisorPow2;
    s->divisorShift = k;
    // Here k is at least 1, because divisor 1 was handled above, so the shift count can't be
    // negative. Divisor 8 gives the addend 4, half the divisor, and the mask 7.
    s->roundAddend = int32_t{1} << (k - 1);
    s->shiftMask = divisor - 1;
    s->scaleF = s->convOperandF = 1.0f / static_cast<float>(divisor);
    operand = 1.0 / divisor;
  } else {
    s->divisorClass = DivisorOther;
    s->divisorShift = 0;
    s->scaleF = 1.0f / static_cast<float>(divisor);
    // In this class the operand is the divisor itself, while the other two classes store a factor
    // to multiply by, so a reader has to look at divisorClass first. The float form rounds large
    // divisors (16777217 becomes 16777216); the double form holds every int32_t exactly.
    s->convOperandF = static_cast<float>(divisor);
    operand = static_cast<double>(divisor);
  }
  memcpy(s->convOperandD, &operand, 8);
  s->divisor = divisor;
  s->divisorF = static_cast<float>(divisor);
  s->roundMode = roundMode;
  finish(s, dataType == Elem8u ? KindInt8u : KindInt16s, kw, kh, numChannels);
  // The same cases in which SetMode turns the flag on for the accurate hint: 8u data, or 16-bit
  // integer kinds with one channel.
  const bool flagKept = dataType == Elem8u || numChannels == 1;
  return (roundMode & RoundAccurateFlag) && !flagKept ? WarnRoundFlagIgnored : StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFilterBorderInit_16s);

extern "C" StatusCode WYQ_FN(wyqiFilterBorderInit_32f)(const Wyq32f* pKernel, Size2D kernelSize, ElemType dataType,
                                                       int32_t numChannels, RoundMode roundMode,
                                                       FilterBorderSpec* pSpec) {
  if (!pKernel || !pSpec) return ErrNullPointer;
  const int32_t kw = kernelSize.width, kh = kernelSize.height;
  if (kw < 1 || kh < 1) return ErrSize;
  if (dataType != Elem8u && dataType != Elem16u && dataType != Elem16s && dataType != Elem32f) return ErrDataType;
  if (numChannels < 1 || numChannels > 4) return ErrChannelCode;
  if (!validRound(roundMode)) return ErrRoundMode;
  SpecHeader* s = specBase(pSpec);
  const int32_t kind = dataType == Elem8u    ? KindFloat8u
                       : dataType == Elem16u ? KindFloat16u
                       : dataType == Elem16s ? KindFloat16s
                                             : Kind32f;
  floatSpec(s, pKernel, kw, kh, dataType, numChannels, roundMode, kind);
  return (roundMode & RoundAccurateFlag) ? WarnRoundFlagIgnored : StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFilterBorderInit_32f);

// Accepts only rounding to nearest, with or without the accurate flag, and neither stores the mode
// nor warns about the flag.
extern "C" StatusCode WYQ_FN(wyqiFilterBorderInit_64f)(const Wyq64f* pKernel, Size2D kernelSize, ElemType dataType,
                                                       int32_t numChannels, RoundMode roundMode,
                                                       FilterBorderSpec* pSpec) {
  if (!pKernel || !pSpec) return ErrNullPointer;
  const int32_t kw = kernelSize.width, kh = kernelSize.height;
  if (kw < 1 || kh < 1) return ErrSize;
  if (dataType != Elem64f) return ErrDataType;
  if (numChannels != 1) return ErrChannelCode;
  if (roundMode != RoundNear && roundMode != (RoundNear | RoundAccurateFlag)) return ErrRoundMode;
  SpecHeader* s = specBase(pSpec);
  double* rev = reinterpret_cast<double*>(tapsOf(s));
  reverseInto(rev, pKernel, static_cast<uint64_t>(kw) * static_cast<uint64_t>(kh));
  s->kernel64f = rev;
  finish(s, Kind64f, kw, kh, 1);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFilterBorderInit_64f);

// Reads the kind, the channels and, for integer kinds, the divisor from the spec, so an Init must
// have filled it. A refused offset returns before any write and leaves the earlier settings in
// force.
extern "C" StatusCode WYQ_FN(wyqiFilterBorderSetMode)(AlgHint hint, int32_t offset, FilterBorderSpec* pSpec) {
  if (!pSpec) return ErrNullPointer;
  SpecHeader* s = specBase(pSpec);
  const int32_t kind = s->kind;
  if ((kind == KindInt16s || kind == KindFloat16s || kind == Kind32f || kind == Kind64f) && offset != 0)
    return ErrMode;
  // For 64f the hint is accepted but not recorded.
  if (kind == Kind64f) return StatusOk;
  // Any other hint also removes an accurate flag that was given at Init; the low two bits, the
  // rounding mode, stay.
  if (hint != HintAccurate) s->roundMode &= 3;
  else if (kind == KindInt8u || (kind == KindInt16s && s->numChannels == 1)) s->roundMode |= RoundAccurateFlag;
  s->offset = offset;
  // Integer kinds hold the offset in accumulator units: offset * divisor, formed in 64 bits.
  const bool integer = kind == KindInt8u || kind == KindInt16s || kind == KindInt16u;
  // The offset is added before the division, so it is scaled up first: offset 10 with divisor 16
  // is held as 160, which the division turns back into 10. Float kinds have the divisor in their
  // taps already and take the offset as it is.
  s->offsetF = integer ? static_cast<float>(static_cast<int64_t>(offset) * s->divisor) : static_cast<float>(offset);
  s->hint = hint;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFilterBorderSetMode);

// Size of the 64f row work alone, without the border strips that wyqiFilterBorderGetSize adds. On
// overflow it stores 0 in *pSize, while the other errors leave it untouched.
extern "C" StatusCode WYQ_FN(wyqiFilterGetBufSize_64f_C1R)(Size2D kernelSize, int32_t roiWidth, int32_t* pSize) {
  if (!pSize) return ErrNullPointer;
  if (kernelSize.width < 1 || kernelSize.height < 1 || roiWidth < 1) return ErrSize;
  const uint64_t size = filter64fBufSize(kernelSize.width, kernelSize.height, roiWidth);
  if (size > kMaxSize) {
    *pSize = 0;
    return ErrSizeOverflow;
  }
  *pSize = static_cast<int32_t>(size);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFilterGetBufSize_64f_C1R);
