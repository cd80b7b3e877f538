// What the L-form Gaussian and separable filter cases share (gaussian_l.cpp against OpenCV, loops.cpp
// against plain loops of wyq's own arithmetic): the element codes, OpenCV's sigma of a kernel size, the
// Gaussian specs made once per shape, the separable filters' binomial taps and specs, and the pyramid
// layers' entry types.
#ifndef WYQ_BENCH_VISION_FILTER_SPECS_H
#define WYQ_BENCH_VISION_FILTER_SPECS_H

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqvision.h"

namespace wyq::bench {

template <class T>
constexpr ElemType elemOf() {
  return sizeof(T) == 1 ? Elem8u : sizeof(T) == 4 ? Elem32f : std::is_signed_v<T> ? Elem16s : Elem16u;
}

// The pyramid layers' size queries, initialisations and runs (pyramid.cpp against OpenCV, loops.cpp against
// plain loops).
template <class T, class K>
using DownSize = StatusCode (*)(Size2D, Wyq32f, int32_t, int32_t*, int32_t*);
template <class T, class K>
using DownInit = StatusCode (*)(LayerDownSpec**, Size2D, Wyq32f, const K*, int32_t, int32_t, Wyq8u*, Wyq8u*);
template <class T>
using DownRun = StatusCode (*)(const T*, int32_t, Size2D, T*, int32_t, Size2D, LayerDownSpec*);
template <class T, class K>
using UpSize = StatusCode (*)(Size2D, Wyq32f, int32_t, int32_t*);
template <class T, class K>
using UpInit = StatusCode (*)(LayerUpSpec**, Size2D, Wyq32f, const K*, int32_t, int32_t, Wyq8u*);
template <class T>
using UpRun = StatusCode (*)(const T*, int32_t, Size2D, T*, int32_t, Size2D, LayerUpSpec*);

// The rate-2 layers with the kernel 1 4 6 4 1 of T, one or three channels (entry suffix sfx, "8u_C1R" and
// so on), looked up once, and the wyq side of a shape: down from the shape, up from half the shape into the
// shape itself.
template <class T, class K>
struct LayerDown {
  DownSize<T, K> size;
  DownInit<T, K> init;
  DownRun<T> run;
  explicit LayerDown(const std::string& sfx)
      : size(wyqFunction<DownSize<T, K>>(("wyqiPyramidLayerDownGetSize_" + sfx).c_str())),
        init(wyqFunction<DownInit<T, K>>(("wyqiPyramidLayerDownInit_" + sfx).c_str())),
        run(wyqFunction<DownRun<T>>(("wyqiPyramidLayerDown_" + sfx).c_str())) {}
  explicit operator bool() const { return size && init && run; }
  auto side(int px) const {
    const LayerDown f = *this;
    return [=](const ImageShape& s) {
      const Size2D roi{s.width, s.height}, d{(s.width + 1) / 2, (s.height + 1) / 2};
      int32_t specSize = 0, bufSize = 0;
      f.size(roi, 2.0f, 5, &specSize, &bufSize);
      auto mem = std::make_shared<std::vector<Wyq8u>>(specSize);
      std::vector<Wyq8u> buf(bufSize > 0 ? bufSize : 8);
      const K k[5] = {1, 4, 6, 4, 1};
      LayerDownSpec* spec = nullptr;
      f.init(&spec, roi, 2.0f, k, 5, 2, mem->data(), buf.data());
      return [=] {
        (void)mem;
        f.run(reinterpret_cast<const T*>(src()), s.step(px), roi, reinterpret_cast<T*>(dst()), d.width * px, d, spec);
      };
    };
  }
};
template <class T, class K>
struct LayerUp {
  UpSize<T, K> size;
  UpInit<T, K> init;
  UpRun<T> run;
  explicit LayerUp(const std::string& sfx)
      : size(wyqFunction<UpSize<T, K>>(("wyqiPyramidLayerUpGetSize_" + sfx).c_str())),
        init(wyqFunction<UpInit<T, K>>(("wyqiPyramidLayerUpInit_" + sfx).c_str())),
        run(wyqFunction<UpRun<T>>(("wyqiPyramidLayerUp_" + sfx).c_str())) {}
  explicit operator bool() const { return size && init && run; }
  auto side(int px) const {
    const LayerUp f = *this;
    return [=](const ImageShape& s) {
      const Size2D roi{s.width / 2, s.height / 2}, d{s.width, s.height};
      int32_t specSize = 0;
      f.size(roi, 2.0f, 5, &specSize);
      auto mem = std::make_shared<std::vector<Wyq8u>>(specSize);
      const K k[5] = {1, 4, 6, 4, 1};
      LayerUpSpec* spec = nullptr;
      f.init(&spec, roi, 2.0f, k, 5, 2, mem->data());
      return [=] {
        (void)mem;
        f.run(reinterpret_cast<const T*>(src()), s.step(px), roi, reinterpret_cast<T*>(dst()), s.width * px, d, spec);
      };
    };
  }
};

inline float sigmaOf(int k) { return 0.3f * ((k - 1) * 0.5f - 1.0f) + 0.8f; }

template <class T>
using GaussFn = StatusCode (*)(const T*, intptr_t, T*, intptr_t, Size2D_L, BorderWord, const T*, const GaussianSpec_L*,
                               Wyq8u*);

// The L form's size queries and initialisation, looked up once; made(s, ...) is a shape's spec, initialised
// outside the timed calls, and its work buffer.
struct SpecsL {
  decltype(&wyqiFilterGaussianGetSpecSize_L) specSize =
      wyqFunction<decltype(&wyqiFilterGaussianGetSpecSize_L)>("wyqiFilterGaussianGetSpecSize_L");
  decltype(&wyqiFilterGaussianGetBufferSize_L) bufferSize =
      wyqFunction<decltype(&wyqiFilterGaussianGetBufferSize_L)>("wyqiFilterGaussianGetBufferSize_L");
  decltype(&wyqiFilterGaussianInit_L) init =
      wyqFunction<decltype(&wyqiFilterGaussianInit_L)>("wyqiFilterGaussianInit_L");
  explicit operator bool() const { return specSize && bufferSize && init; }

  struct Made {
    std::shared_ptr<std::vector<Wyq8u>> spec, buf;
    const GaussianSpec_L* get() const { return reinterpret_cast<const GaussianSpec_L*>(spec->data()); }
  };
  Made made(const ImageShape& s, int k, ElemType type, int ch) const {
    const Size2D_L roi{s.width, s.height};
    intptr_t specBytes = 0, initBytes = 0, bufBytes = 0;
    specSize(k, type, ch, &specBytes, &initBytes);
    bufferSize(roi, k, type, BorderRepl, ch, &bufBytes);
    Made m{std::make_shared<std::vector<Wyq8u>>(specBytes + 64), std::make_shared<std::vector<Wyq8u>>(bufBytes + 64)};
    std::vector<Wyq8u> scratch(initBytes + 64);
    init(roi, k, sigmaOf(k), BorderRepl, type, ch, reinterpret_cast<GaussianSpec_L*>(m.spec->data()), scratch.data());
    return m;
  }
};

template <class S, class D>
using SepOne = StatusCode (*)(const S*, intptr_t, D*, intptr_t, Size2D_L, BorderWord, S, const FilterSeparableSpec*,
                              Wyq8u*);
template <class S, class D>
using SepMany = StatusCode (*)(const S*, intptr_t, D*, intptr_t, Size2D_L, BorderWord, const S*,
                               const FilterSeparableSpec*, Wyq8u*);

// The separable filter wyqiFilterSeparable_<t>_C<ch>R_L with binomial taps of size k (3, 5 or 9), the same
// for rows and columns: the 16-bit kinds (8u, 8u16s, 16s sources) take them as integers with their sum as
// the divisor, the float kinds (16u, 32f) normalised. made(s) is a shape's spec and buffer; call runs the
// filter from src() to dst() with the replicated border.
template <class S, class D = S>
struct Separable {
  static constexpr bool kInt16Taps = sizeof(S) == 1 || std::is_same_v<S, Wyq16s>;
  int ch = 1, k = 3, sum = 0;
  std::vector<float> taps;
  std::vector<Wyq16s> taps16;
  SepOne<S, D> one = nullptr;
  SepMany<S, D> many = nullptr;
  decltype(&wyqiFilterSeparableGetSpecSize_L) specSize =
      wyqFunction<decltype(&wyqiFilterSeparableGetSpecSize_L)>("wyqiFilterSeparableGetSpecSize_L");
  decltype(&wyqiFilterSeparableGetBufferSize_L) bufferSize =
      wyqFunction<decltype(&wyqiFilterSeparableGetBufferSize_L)>("wyqiFilterSeparableGetBufferSize_L");
  decltype(&wyqiFilterSeparableInit_32f_L) init32f =
      wyqFunction<decltype(&wyqiFilterSeparableInit_32f_L)>("wyqiFilterSeparableInit_32f_L");
  decltype(&wyqiFilterSeparableInit_16s_L) init16s =
      wyqFunction<decltype(&wyqiFilterSeparableInit_16s_L)>("wyqiFilterSeparableInit_16s_L");

  Separable(const std::string& name, int channels, int size) : ch(channels), k(size), taps(size), taps16(size) {
    if (!wyqSymbol(name.c_str())) return;
    if (ch == 1) one = wyqFunction<SepOne<S, D>>(name.c_str());
    else many = wyqFunction<SepMany<S, D>>(name.c_str());
    static const int kBinomial9[9] = {1, 8, 28, 56, 70, 56, 28, 8, 1};
    std::vector<int> b(k, 1);
    if (k == 9) {
      b.assign(kBinomial9, kBinomial9 + 9);
    } else {
      for (int i = 1; i < k; ++i)
        for (int j = i - 1; j > 0; --j) b[j] += b[j - 1];
    }
    for (int v : b) sum += v;
    for (int i = 0; i < k; ++i) {
      taps[i] = static_cast<float>(b[i]) / static_cast<float>(sum);
      taps16[i] = static_cast<Wyq16s>(b[i]);
    }
  }
  explicit operator bool() const { return (one || many) && specSize && bufferSize && init32f && init16s; }

  struct Made {
    std::shared_ptr<std::vector<Wyq8u>> spec, buf;
    const FilterSeparableSpec* get() const { return reinterpret_cast<const FilterSeparableSpec*>(spec->data()); }
  };
  Made made(const ImageShape& s) const {
    const Size2D_L roi{s.width, s.height}, ks{k, k};
    const ElemType tapType = kInt16Taps ? Elem16s : Elem32f;
    intptr_t specBytes = 0, bufBytes = 0;
    specSize(ks, tapType, ch, &specBytes);
    bufferSize(roi, ks, elemOf<S>(), tapType, ch, &bufBytes);
    Made m{std::make_shared<std::vector<Wyq8u>>(specBytes + 64), std::make_shared<std::vector<Wyq8u>>(bufBytes + 64)};
    auto* sp = reinterpret_cast<FilterSeparableSpec*>(m.spec->data());
    if (kInt16Taps) init16s(taps16.data(), taps16.data(), ks, sum, 0, elemOf<S>(), ch, sp);
    else init32f(taps.data(), taps.data(), ks, elemOf<S>(), ch, sp);
    return m;
  }
  void call(const ImageShape& s, const Made& m) const {
    const int px = ch * static_cast<int>(sizeof(S)), pxOut = ch * static_cast<int>(sizeof(D));
    const S* a = reinterpret_cast<const S*>(src());
    D* d = reinterpret_cast<D*>(dst());
    const S zero[4] = {};
    if (one) one(a, s.step(px), d, s.step(pxOut), {s.width, s.height}, BorderRepl, S{}, m.get(), m.buf->data());
    else many(a, s.step(px), d, s.step(pxOut), {s.width, s.height}, BorderRepl, zero, m.get(), m.buf->data());
  }
};

}  // namespace wyq::bench

#endif
