// The scaled inverse complex transform with its scaling applied to the values kept (inverse_kept.h).
#include "signal/transform/fft/inverse_kept.h"

#if WYQ_FFT_INVERSE_KEPT

#include "signal/arith/mul.h"
#include "signal/transform/fft/fft.h"

WYQ_NS_BEGIN
namespace fft {
namespace {

template <class T>
bool serves(const void* spec, int32_t tag) {
  const FftHeader<T>* h = static_cast<const FftHeader<T>*>(spec);
  return h->tag == tag && h->scaleInv && h->order > kShortMaxOrder && h->order <= kRadix4MaxOrder<T>;
}

// The exported inverse on these orders is radix4Norm and then the in-place row of products by the spec's
// factor. The factor is finite, so no product meets two NaNs: the out-of-place row gives the in-place
// row's bits.
template <class T>
void kept(const void* spec, T* data, Wyq8u* work, T* out, int64_t count) {
  const FftHeader<T>* h = static_cast<const FftHeader<T>*>(spec);
  T* w = h->workSize > 0 ? reinterpret_cast<T*>(alignUp64(work)) : nullptr;
  radix4Norm<T, true>(data, data, int32_t{1} << h->order, h->twdTab, h->bitRevTab, w);
  if constexpr (sizeof(T) == 4) ownsMulC_32f(data, h->scale, out, static_cast<int32_t>(2 * count));
  else ownsMulC_64f(data, h->scale, out, static_cast<int32_t>(2 * count));
}

}  // namespace

bool inverseKeptServes(const FFTSpec_C_32fc* spec) { return serves<float>(spec, kTagC_32fc); }
bool inverseKeptServes(const FFTSpec_C_64fc* spec) { return serves<double>(spec, kTagC_64fc); }

void inverseKept(const FFTSpec_C_32fc* spec, Wyq32fc* data, Wyq8u* work, Wyq32fc* out, int64_t count) {
  kept(spec, reinterpret_cast<float*>(data), work, reinterpret_cast<float*>(out), count);
}
void inverseKept(const FFTSpec_C_64fc* spec, Wyq64fc* data, Wyq8u* work, Wyq64fc* out, int64_t count) {
  kept(spec, reinterpret_cast<double*>(data), work, reinterpret_cast<double*>(out), count);
}

}  // namespace fft
WYQ_NS_END

#endif
