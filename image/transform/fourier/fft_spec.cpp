// Size queries and initialisation of the two-dimensional FFT and DFT specs, complex and real.
//
// Every kind is a list of one-dimensional specs built in order behind the header: complex, the row spec
// (side X) and, when the sides differ, the column spec (side Y); real, the row real spec, the column
// real spec when the sides differ, and the column complex spec. One plan computes every size from the
// one-dimensional queries, so the query and the initialisation agree, and the initialisation refuses what
// the query refuses before it writes anything.
//
// The FFT's one-dimensional initialisations share the start of the scratch buffer; the DFT's get disjoint
// parts of it, each r(init size) bytes after the previous one, except that the real DFT's column complex
// spec reuses the start when the sides are equal. The query's sum of all parts covers both.
#include <stdint.h>

#include "image/transform/fourier/fourier.h"

WYQ_NS_BEGIN
namespace image {
namespace fourier {
namespace {

struct Item {
  bool real;
  int32_t order;  // the FFT's order, the DFT's length
  StatusCode status;  // of its size query
  Sizes1D sizes;
};

struct Plan {
  Item items[3];
  int n;
  uint64_t specSize, initSize, workSize, bufSize;
  uint64_t initAt[3];  // offsets of the one-dimensional scratch parts from the aligned scratch pointer
};

// Queries the one-dimensional sizes in build order and, when all succeed, forms the three sizes in 64 bits.
// Returns the status of the first failing query, ErrSizeOverflow for a size above 2^31 - 1, or StatusOk.
StatusCode makePlan(bool dft, bool real, int32_t orderX, int32_t orderY, int32_t flag, AlgHint hint, Plan* p) {
  p->n = 0;
  p->items[p->n++] = {real, orderX, StatusOk, {}};
  if (orderY != orderX) p->items[p->n++] = {real, orderY, StatusOk, {}};
  if (real) p->items[p->n++] = {false, orderY, StatusOk, {}};
  for (int i = 0; i < p->n; ++i) {
    Item& it = p->items[i];
    it.status = querySizes(dft, it.real, it.order, flag, hint, &it.sizes);
    if (it.status != StatusOk) return it.status;
  }
  uint64_t spec = 128, init = 0;
  for (int i = 0; i < p->n; ++i) {
    p->initAt[i] = dft ? init : 0;
    spec += roundUp64(static_cast<uint64_t>(p->items[i].sizes.spec));
    init += roundUp64(static_cast<uint64_t>(p->items[i].sizes.init));
  }
  if (dft && real && p->n == 2) p->initAt[1] = 0;
  if (init != 0) init += 64;
  const uint64_t w = dft ? static_cast<uint64_t>(orderX) : static_cast<uint64_t>(1) << orderX;
  const uint64_t h = dft ? static_cast<uint64_t>(orderY) : static_cast<uint64_t>(1) << orderY;
  const uint64_t wX = static_cast<uint64_t>(p->items[0].sizes.work);
  const uint64_t wY = orderY != orderX ? static_cast<uint64_t>(p->items[1].sizes.work) : wX;
  uint64_t buf;
  if (!real) {
    buf = wX > wY + 64 * h ? wX : wY + 64 * h;
  } else {
    const uint64_t wCY = static_cast<uint64_t>(p->items[p->n - 1].sizes.work);
    const bool eightPairs = w > kEightPairMin && h > kEightPairMin;
    buf = max3(16 * w + wX, 16 * h + wY, (eightPairs ? columnPassBytes(h) : 64 * h) + wCY);
  }
  p->specSize = spec;
  p->initSize = init;
  p->bufSize = buf;
  p->workSize = roundUp64(buf) + 64;
  if (spec > kMaxSize || init > kMaxSize || p->workSize > kMaxSize) return ErrSizeOverflow;
  return StatusOk;
}

StatusCode getSize(bool dft, bool real, int32_t orderX, int32_t orderY, int32_t flag, AlgHint hint, int32_t* pSpecSize,
                   int32_t* pSpecBufferSize, int32_t* pBufferSize) {
  if (!pSpecSize || !pSpecBufferSize || !pBufferSize) return ErrNullPointer;
  if (dft && (orderX < 1 || orderY < 1)) return ErrSize;
  Plan p;
  const StatusCode st = makePlan(dft, real, orderX, orderY, flag, hint, &p);
  if (st != StatusOk) return st;
  *pSpecSize = static_cast<int32_t>(p.specSize);
  *pSpecBufferSize = static_cast<int32_t>(p.initSize);
  *pBufferSize = static_cast<int32_t>(p.workSize);
  return StatusOk;
}

StatusCode init(bool dft, bool real, int32_t orderX, int32_t orderY, int32_t flag, AlgHint hint,
                ImgFourierSpec* pSpec, Wyq8u* pMemInit) {
  if (dft) {
    if (!pSpec) return ErrNullPointer;
    if (orderX < 1 || orderY < 1) return ErrSize;
  } else {
    if (static_cast<uint32_t>(orderX) > 30 || static_cast<uint32_t>(orderY) > 30) return ErrFftOrder;
    if (!pSpec) return ErrNullPointer;
  }
  // Every size is known before anything is written: a failing query (one of a later spec included, whose
  // tables the caller's block could not have been sized for) or a size past 31 bits leaves the block as it
  // was.
  Plan p;
  const StatusCode planned = makePlan(dft, real, orderX, orderY, flag, hint, &p);
  if (planned != StatusOk) return planned;
  Wyq8u* scratch = alignUp64(pMemInit);
  if (dft)
    for (int i = 0; i < p.n; ++i)
      if (p.items[i].sizes.init != 0 && !pMemInit) return ErrNullPointer;
  ImgFourierSpec* s = specAt(pSpec);
  WYQ_FN(wyqsZero_8u)(reinterpret_cast<Wyq8u*>(s), dft ? static_cast<int32_t>(sizeof(ImgFourierSpec)) : kHeaderClear);
  s->tag = dft ? (real ? TagImgDFT_R : TagImgDFT_C) : (real ? TagImgFFT_R : TagImgFFT_C);
  s->orderX = orderX;
  s->orderY = orderY;
  s->hint = hint;
  Wyq8u* at = reinterpret_cast<Wyq8u*>(s) + 64;
  void* built[3] = {nullptr, nullptr, nullptr};
  for (int i = 0; i < p.n; ++i) {
    const Item& it = p.items[i];
    StatusCode st;
    if (dft) {
      Wyq8u* part = it.sizes.init != 0 ? scratch + p.initAt[i] : pMemInit;
      st = it.real ? WYQ_FN(wyqsDFTInit_R_32f)(it.order, flag, hint, at, part)
                   : WYQ_FN(wyqsDFTInit_C_32fc)(it.order, flag, hint, at, part);
      built[i] = at;
    } else if (it.real) {
      FFTSpec_R_32f* spec = nullptr;
      st = WYQ_FN(wyqsFFTInit_R_32f)(&spec, it.order, flag, hint, at, pMemInit);
      built[i] = spec;
    } else {
      FFTSpec_C_32fc* spec = nullptr;
      st = WYQ_FN(wyqsFFTInit_C_32fc)(&spec, it.order, flag, hint, at, pMemInit);
      built[i] = spec;
    }
    if (st != StatusOk) return st;
    // The lanes of the passes read the narrow twiddle records (narrowRecords).
    if constexpr (dft::kWideTables)
      if (dft) narrowRecords(fourier::alignUp64(static_cast<dft::DftSpec<float>*>(built[i])));
    at += roundUp64(static_cast<uint64_t>(it.sizes.spec));
  }
  if (!real) {
    s->rowSpecC = built[0];
    s->colSpecC = p.n > 1 ? built[1] : nullptr;
  } else {
    s->rowSpecR = built[0];
    s->colSpecR = p.n > 2 ? built[1] : nullptr;
    s->colSpecC = built[p.n - 1];
  }
  s->bufSize = static_cast<int32_t>(p.bufSize);
  return StatusOk;
}

}  // namespace
}  // namespace fourier
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::fourier;

extern "C" StatusCode WYQ_FN(wyqiFFTGetSize_C_32fc)(int32_t orderX, int32_t orderY, int32_t flag, AlgHint hint,
                                                    int32_t* pSpecSize, int32_t* pSpecBufferSize,
                                                    int32_t* pBufferSize) {
  return getSize(false, false, orderX, orderY, flag, hint, pSpecSize, pSpecBufferSize, pBufferSize);
}
WYQ_CHECK_SIGNATURE(wyqiFFTGetSize_C_32fc);

extern "C" StatusCode WYQ_FN(wyqiFFTGetSize_R_32f)(int32_t orderX, int32_t orderY, int32_t flag, AlgHint hint,
                                                   int32_t* pSpecSize, int32_t* pSpecBufferSize,
                                                   int32_t* pBufferSize) {
  return getSize(false, true, orderX, orderY, flag, hint, pSpecSize, pSpecBufferSize, pBufferSize);
}
WYQ_CHECK_SIGNATURE(wyqiFFTGetSize_R_32f);

extern "C" StatusCode WYQ_FN(wyqiFFTInit_C_32fc)(int32_t orderX, int32_t orderY, int32_t flag, AlgHint hint,
                                                 ImgFourierSpec* pSpec, Wyq8u* pMemInit) {
  return init(false, false, orderX, orderY, flag, hint, pSpec, pMemInit);
}
WYQ_CHECK_SIGNATURE(wyqiFFTInit_C_32fc);

extern "C" StatusCode WYQ_FN(wyqiFFTInit_R_32f)(int32_t orderX, int32_t orderY, int32_t flag, AlgHint hint,
                                                ImgFourierSpec* pSpec, Wyq8u* pMemInit) {
  return init(false, true, orderX, orderY, flag, hint, pSpec, pMemInit);
}
WYQ_CHECK_SIGNATURE(wyqiFFTInit_R_32f);

extern "C" StatusCode WYQ_FN(wyqiDFTGetSize_C_32fc)(int32_t width, int32_t height, int32_t flag, AlgHint hint,
                                                    int32_t* pSpecSize, int32_t* pSpecBufferSize,
                                                    int32_t* pBufferSize) {
  return getSize(true, false, width, height, flag, hint, pSpecSize, pSpecBufferSize, pBufferSize);
}
WYQ_CHECK_SIGNATURE(wyqiDFTGetSize_C_32fc);

extern "C" StatusCode WYQ_FN(wyqiDFTGetSize_R_32f)(int32_t width, int32_t height, int32_t flag, AlgHint hint,
                                                   int32_t* pSpecSize, int32_t* pSpecBufferSize,
                                                   int32_t* pBufferSize) {
  return getSize(true, true, width, height, flag, hint, pSpecSize, pSpecBufferSize, pBufferSize);
}
WYQ_CHECK_SIGNATURE(wyqiDFTGetSize_R_32f);

extern "C" StatusCode WYQ_FN(wyqiDFTInit_C_32fc)(int32_t width, int32_t height, int32_t flag, AlgHint hint,
                                                 ImgFourierSpec* pSpec, Wyq8u* pMemInit) {
  return init(true, false, width, height, flag, hint, pSpec, pMemInit);
}
WYQ_CHECK_SIGNATURE(wyqiDFTInit_C_32fc);

extern "C" StatusCode WYQ_FN(wyqiDFTInit_R_32f)(int32_t width, int32_t height, int32_t flag, AlgHint hint,
                                                ImgFourierSpec* pSpec, Wyq8u* pMemInit) {
  return init(true, true, width, height, flag, hint, pSpec, pMemInit);
}
WYQ_CHECK_SIGNATURE(wyqiDFTInit_R_32f);
