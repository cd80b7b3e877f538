// Separable filter: the spec size, the two initialisations and the work-buffer size.
#include "vision/filter/separable.h"

// Sizes and fills the block that describes a separable filter, and sizes the scratch buffer. A
// caller asks for the spec size, provides that much memory and passes it to the initialiser for
// its tap type, which checks the arguments before handing over to one shared template. That
// template writes a header and copies both kernels behind it, so the caller's arrays are not
// referenced afterwards. The buffer-size query does not read a spec. A failing call leaves its
// output untouched.
WYQ_NS_BEGIN
namespace separable {
namespace {

bool channelsOk(int32_t n) { return n == 1 || n == 3 || n == 4; }

// a * b + c in 64 bits, or -1 when it leaves 0 .. INTPTR_MAX (the reported sizes are intptr_t).
int64_t mulAdd(int64_t a, int64_t b, int64_t c) {
  int64_t p, s;
  if (__builtin_mul_overflow(a, b, &p) || __builtin_add_overflow(p, c, &s) || s > INTPTR_MAX || s < 0) return -1;
  return s;
}

// The spec's kernel sizes are int32 fields: wider ones (x86-64 only) have no spec.
bool kernelFits(Size2D_L k) { return k.width <= INT32_MAX && k.height <= INT32_MAX; }

// Expects sizes that are at least 1 and have passed kernelFits, since they are narrowed without a
// check. The header keeps absolute addresses into the block itself, so a bytewise copy elsewhere
// would still point at the taps of the first block.
template <class Tap>
void initSpec(const Tap* row, const Tap* col, Size2D_L k, int32_t divisor, int32_t option, int32_t n, void* pSpec) {
  constexpr bool i16 = std::is_same_v<Tap, int16_t>;
  uint8_t* base = static_cast<uint8_t*>(pSpec);
  const int32_t w = static_cast<int32_t>(k.width), h = static_cast<int32_t>(k.height);
  Tap* rowTaps = reinterpret_cast<Tap*>(base + kTapsAt);
  // The column taps follow the row taps with no gap: after five row taps they start at kTapsAt +
  // 10 for int16 and at kTapsAt + 20 for float.
  Tap* colTaps = reinterpret_cast<Tap*>(base + kTapsAt + static_cast<intptr_t>(w) * sizeof(Tap));
  SpecHead head{};
  head.tapKind = i16 ? 0 : 1;
  head.kernelWidth = w;
  head.kernelHeight = h;
  head.divisor = i16 ? divisor : 1;
  head.optionWord = i16 ? option : 0;
  if constexpr (i16) {
    head.rowTaps16s = rowTaps;
    head.columnTaps16s = colTaps;
  } else {
    head.rowTaps32f = rowTaps;
    head.columnTaps32f = colTaps;
  }
  head.numChannels = n;
  memcpy(base, &head, sizeof head);
  memcpy(base + kTapsAt, row, static_cast<size_t>(w) * sizeof(Tap));
  memcpy(base + kTapsAt + static_cast<intptr_t>(w) * sizeof(Tap), col, static_cast<size_t>(h) * sizeof(Tap));
}

}  // namespace
}  // namespace separable
WYQ_NS_END

using namespace wyq::WYQ_CODE;
using namespace wyq::WYQ_CODE::separable;

extern "C" StatusCode WYQ_FN(wyqiFilterSeparableGetSpecSize_L)(Size2D_L kernelSize, ElemType kernelType,
                                                              int32_t numChannels, intptr_t* pSpecSize) {
  if (kernelSize.width < 1 || kernelSize.height < 1) return ErrSize;
  if (!pSpecSize) return ErrNullPointer;
  if (kernelType != Elem16s && kernelType != Elem32f) return ErrDataType;
  if (!channelsOk(numChannels)) return ErrChannelCode;
  if (!kernelFits(kernelSize)) return ErrSizeOverflow;
  const int64_t T = kernelType == Elem16s ? 2 : 4;
  // A 5 x 3 int16 kernel with one channel gives 2 * 8 * 2 + 127 = 159 bytes. After kernelFits the
  // result stays below 2^38, so -1 can arise here only where intptr_t is narrower than 64 bits.
  const int64_t n = mulAdd(2 * (static_cast<int64_t>(kernelSize.width) + kernelSize.height), numChannels * T, 127);
  if (n < 0) return ErrSizeOverflow;
  *pSpecSize = static_cast<intptr_t>(n);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFilterSeparableGetSpecSize_L);

extern "C" StatusCode WYQ_FN(wyqiFilterSeparableInit_16s_L)(const Wyq16s* pRowKernel, const Wyq16s* pColumnKernel,
                                                           Size2D_L kernelSize, int32_t divisor, int32_t optionWord,
                                                           ElemType dataType, int32_t numChannels,
                                                           FilterSeparableSpec* pSpec) {
  if (!pRowKernel || !pSpec || !pColumnKernel) return ErrNullPointer;
  if (kernelSize.width < 1 || kernelSize.height < 1) return ErrSize;
  if (dataType != Elem8u && dataType != Elem16s) return ErrDataType;
  if (!channelsOk(numChannels)) return ErrChannelCode;
  // Zero is the one divisor refused; a negative one is stored as given.
  if (divisor == 0) return ErrDivisorZero;
  if (!kernelFits(kernelSize)) return ErrSizeOverflow;
  initSpec<int16_t>(pRowKernel, pColumnKernel, kernelSize, divisor, optionWord, numChannels, pSpec);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFilterSeparableInit_16s_L);

extern "C" StatusCode WYQ_FN(wyqiFilterSeparableInit_32f_L)(const Wyq32f* pRowKernel, const Wyq32f* pColumnKernel,
                                                           Size2D_L kernelSize, ElemType dataType, int32_t numChannels,
                                                           FilterSeparableSpec* pSpec) {
  if (!pRowKernel || !pSpec || !pColumnKernel) return ErrNullPointer;
  if (kernelSize.width < 1 || kernelSize.height < 1) return ErrSize;
  // The data type is checked but not passed on to initSpec, so the spec does not record it.
  if (dataType != Elem16u && dataType != Elem32f) return ErrDataType;
  if (!channelsOk(numChannels)) return ErrChannelCode;
  if (!kernelFits(kernelSize)) return ErrSizeOverflow;
  initSpec<float>(pRowKernel, pColumnKernel, kernelSize, 1, 0, numChannels, pSpec);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFilterSeparableInit_32f_L);

extern "C" StatusCode WYQ_FN(wyqiFilterSeparableGetBufferSize_L)(Size2D_L roiSize, Size2D_L kernelSize,
                                                                ElemType dataType, ElemType kernelType,
                                                                int32_t numChannels, intptr_t* pBufferSize) {
  if (roiSize.width < 1 || roiSize.height < 1 || kernelSize.width < 1 || kernelSize.height < 1) return ErrSize;
  if (!pBufferSize) return ErrNullPointer;
  // The data type is validated but does not change the size; neither does the ROI height.
  if (dataType != Elem8u && dataType != Elem16u && dataType != Elem16s && dataType != Elem32f) return ErrDataType;
  if (kernelType != Elem16s && kernelType != Elem32f) return ErrDataType;
  if (!channelsOk(numChannels)) return ErrChannelCode;
  if (!kernelFits(kernelSize)) return ErrSizeOverflow;
  const int64_t W = roiSize.width, w = kernelSize.width, h = kernelSize.height, n = numChannels;
  const int64_t F = kernelType == Elem16s ? 2 : 4;
  // The SSSE3 builds end in 64 bytes, the wider ones in 128 per row tap.
#if defined(__SSE4_2__)
  const int64_t tail = 128 * w;
#else
  const int64_t tail = 64;
#endif
  const int64_t ptr = static_cast<int64_t>(sizeof(void*));
  // ptr h + 4 n ((W + w - 1) h + w F) + tail
  int64_t rowLen = mulAdd(W, 1, w - 1);
  // For W = 640, a 5 x 3 int16 kernel and one channel, rowLen is 644 and this gives 644 * 3 + 10 =
  // 1942. Times 4 is 7768, plus 24 for 8-byte pointers is 7792, and the tail makes it 8432 with
  // SSE4.2 or 7856 without.
  int64_t v = rowLen < 0 ? -1 : mulAdd(rowLen, h, w * F);
  v = v < 0 ? -1 : mulAdd(v, 4 * n, 0);
  // The guard keeps an earlier failure alive: -1 used as the addend would be absorbed, and with h
  // = 3 the sum 8 * 3 - 1 = 23 would pass for a size.
  v = v < 0 ? -1 : mulAdd(ptr, h, v);
  v = v < 0 ? -1 : mulAdd(1, v, tail);
  if (v < 0) return ErrSizeOverflow;
  *pBufferSize = static_cast<intptr_t>(v);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFilterSeparableGetBufferSize_L);
