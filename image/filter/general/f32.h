// The single-precision filter kernels: kernel T (1 … 7) adds the contributions of T consecutive taps of
// every kernel row, the group kernel those of groups of eight, each in a fixed association per layout.
//
// Contract of every kernel: src is the top-left sample of the first window (rows srcStep bytes apart),
// dst the block's first destination sample (rows dstStep bytes apart), width in pixels of CH floats,
// kLast the tap that pairs with the window's top-left sample: the tap of row contribution t (window row t,
// kernel rows top to bottom) and position j is u_j = kLast[-(t * tapStride) - j]. A destination sample
// receives the contributions of window rows 0, 1, …, kh - 1 in that order; the first is stored (store
// mode) and every later one combined with the running value d by the accumulate formula. In the group
// kernel each window row gives G = kw >> 3 group contributions, group 0 first; the remainder kernel then
// adds the first kw & 7 taps' share of each window row (columns 8G … kw - 1) in accumulate mode, after all
// group contributions. Each sample is computed by itself, so blocks, tails and alignment change nothing:
// aligned and unaligned data run one body. Reads: source rows 0 … height + kh - 2, floats 0 …
// CH * (width + T - 1) - 1 of each (group kernel: width + 8G - 1 pixels); writes the block only.
#ifndef WYQ_IMAGE_FILTER_GENERAL_F32_H
#define WYQ_IMAGE_FILTER_GENERAL_F32_H

#include "image/filter/general/general.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace general {
namespace f32 {

// The association of each layout and tap count: store(p) and accumulate(p, d), p_j = u_j * s_j. Three
// channels combine d with p0 first in every pixel; one and four channels as their tables give.
template <int CH, int T>
struct Assoc;

#define WYQ_F32_ASSOC(CH, T, STORE, ACC)                                 \
  template <>                                                            \
  struct Assoc<CH, T> {                                                  \
    static inline float store(const float* p) { return STORE; }          \
    static inline float acc(const float* p, float d) { return ACC; }     \
  };

// One channel.
WYQ_F32_ASSOC(1, 1, p[0], p[0] + d)
WYQ_F32_ASSOC(1, 2, p[0] + p[1], (p[0] + d) + p[1])
WYQ_F32_ASSOC(1, 3, p[0] + (p[1] + p[2]), (p[0] + d) + (p[1] + p[2]))
WYQ_F32_ASSOC(1, 4, (p[0] + p[3]) + (p[1] + p[2]), ((p[0] + p[3]) + (p[1] + p[2])) + d)
WYQ_F32_ASSOC(1, 5, ((p[0] + p[3]) + (p[1] + p[2])) + p[4], (d + p[4]) + ((p[0] + p[3]) + (p[1] + p[2])))
WYQ_F32_ASSOC(1, 6, (((p[0] + p[3]) + (p[1] + p[2])) + p[4]) + p[5],
              ((((p[0] + p[3]) + (p[1] + p[2])) + p[4]) + p[5]) + d)
WYQ_F32_ASSOC(1, 7, ((((p[0] + p[3]) + (p[1] + p[2])) + p[4]) + p[5]) + p[6],
              ((((p[0] + p[3]) + (p[1] + p[2])) + p[4]) + p[5]) + (d + p[6]))
WYQ_F32_ASSOC(1, 8, ((((p[0] + p[3]) + (p[1] + p[2])) + p[4]) + p[5]) + (p[6] + p[7]),
              ((((p[0] + p[3]) + (p[1] + p[2])) + p[4]) + p[5]) + (p[6] + (p[7] + d)))
// Three channels.
WYQ_F32_ASSOC(3, 1, p[0], p[0] + d)
WYQ_F32_ASSOC(3, 2, p[0] + p[1], (p[0] + d) + p[1])
WYQ_F32_ASSOC(3, 3, p[0] + (p[1] + p[2]), (p[0] + d) + (p[1] + p[2]))
WYQ_F32_ASSOC(3, 4, (p[0] + p[3]) + (p[1] + p[2]), ((p[0] + d) + p[3]) + (p[1] + p[2]))
WYQ_F32_ASSOC(3, 5, ((p[0] + p[4]) + p[3]) + (p[1] + p[2]), (((p[0] + d) + p[4]) + p[3]) + (p[1] + p[2]))
WYQ_F32_ASSOC(3, 6, (((p[0] + p[3]) + (p[1] + p[2])) + p[4]) + p[5],
              ((((p[0] + d) + p[3]) + (p[1] + p[2])) + p[4]) + p[5])
WYQ_F32_ASSOC(3, 7, ((((p[0] + p[3]) + (p[1] + p[2])) + p[4]) + p[5]) + p[6],
              (((((p[0] + d) + p[3]) + (p[1] + p[2])) + p[4]) + p[5]) + p[6])
WYQ_F32_ASSOC(3, 8, ((((p[0] + p[3]) + (p[1] + p[2])) + p[4]) + p[5]) + (p[6] + p[7]),
              (((((p[0] + d) + p[3]) + (p[1] + p[2])) + p[4]) + p[5]) + (p[6] + p[7]))
// Four channels.
WYQ_F32_ASSOC(4, 1, p[0], p[0] + d)
WYQ_F32_ASSOC(4, 2, p[0] + p[1], (p[0] + d) + p[1])
WYQ_F32_ASSOC(4, 3, (p[0] + p[1]) + p[2], ((p[0] + d) + p[1]) + p[2])
WYQ_F32_ASSOC(4, 4, (p[0] + p[1]) + (p[2] + p[3]), ((p[0] + d) + p[1]) + (p[2] + p[3]))
WYQ_F32_ASSOC(4, 5, ((p[0] + p[1]) + (p[2] + p[3])) + p[4], (((p[0] + p[1]) + (p[2] + p[3])) + d) + p[4])
WYQ_F32_ASSOC(4, 6, ((p[0] + p[1]) + (p[2] + p[3])) + (p[4] + p[5]),
              (((p[0] + p[1]) + (p[2] + p[3])) + d) + (p[4] + p[5]))
WYQ_F32_ASSOC(4, 7, (((p[0] + p[1]) + (p[2] + p[3])) + p[6]) + (p[4] + p[5]),
              ((((p[0] + p[1]) + (p[2] + p[3])) + d) + p[6]) + (p[4] + p[5]))
WYQ_F32_ASSOC(4, 8, ((((p[0] + p[1]) + (p[2] + p[3])) + p[7]) + p[6]) + (p[4] + p[5]),
              (((((p[0] + p[1]) + (p[2] + p[3])) + d) + p[7]) + p[6]) + (p[4] + p[5]))
#undef WYQ_F32_ASSOC

// One row contribution of T taps u over len = width * CH floats.
template <int CH, int T>
inline void contribution(const LooseT<float>* __restrict s, LooseT<float>* __restrict d, int64_t len, const float* u, bool store) {
  float t[T];
  for (int j = 0; j < T; ++j) t[j] = u[j];
  if (store) {
    for (int64_t v = 0; v < len; ++v) {
      float p[T];
      for (int j = 0; j < T; ++j) p[j] = t[j] * s[v + j * CH];
      d[v] = Assoc<CH, T>::store(p);
    }
  } else {
    for (int64_t v = 0; v < len; ++v) {
      float p[T];
      for (int j = 0; j < T; ++j) p[j] = t[j] * s[v + j * CH];
      d[v] = Assoc<CH, T>::acc(p, d[v]);
    }
  }
}

// Kernel T over a block: every destination row receives its kh row contributions.
template <int CH, int T>
void kernel(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t width, int32_t height,
            const float* kLast, int32_t tapStride, int32_t kh, bool storeFirst) {
  const int64_t len = static_cast<int64_t>(width) * CH;
  for (int32_t y = 0; y < height; ++y) {
    LooseT<float>* d = reinterpret_cast<LooseT<float>*>(rowAt(dst, dstStep, y));
    for (int32_t t = 0; t < kh; ++t) {
      const LooseT<float>* s = reinterpret_cast<const LooseT<float>*>(rowAt(src, srcStep, static_cast<intptr_t>(y) + t));
      float u[T];
      for (int j = 0; j < T; ++j) u[j] = kLast[-(static_cast<intptr_t>(t) * tapStride) - j];
      contribution<CH, T>(s, d, len, u, storeFirst && t == 0);
    }
  }
}

// The group kernel: groups of eight taps, group g pairing u_8g … u_8g+7 with window columns 8g … 8g + 7.
template <int CH>
void groupKernel(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t width,
                 int32_t height, const float* kLast, int32_t tapStride, int32_t kw, int32_t kh) {
  const int64_t len = static_cast<int64_t>(width) * CH;
  const int32_t groups = kw >> 3;
  for (int32_t y = 0; y < height; ++y) {
    LooseT<float>* d = reinterpret_cast<LooseT<float>*>(rowAt(dst, dstStep, y));
    for (int32_t t = 0; t < kh; ++t) {
      const LooseT<float>* s = reinterpret_cast<const LooseT<float>*>(rowAt(src, srcStep, static_cast<intptr_t>(y) + t));
      for (int32_t g = 0; g < groups; ++g) {
        float u[8];
        for (int j = 0; j < 8; ++j) u[j] = kLast[-(static_cast<intptr_t>(t) * tapStride) - 8 * g - j];
        contribution<CH, 8>(s + static_cast<intptr_t>(8) * g * CH, d, len, u, t == 0 && g == 0);
      }
    }
  }
}

// The dispatch: kernel kw alone in store mode for kw < 8; else the group kernel, then kernel kw & 7 in
// accumulate mode on the source moved right by 8G pixels and the taps moved on by 8G.
template <int CH>
void filter(const uint8_t* src, intptr_t srcStep, int32_t width, int32_t height, const float* kLast,
            int32_t tapStride, int32_t kw, int32_t kh, uint8_t* dst, intptr_t dstStep) {
  int32_t r = kw;
  if (kw >= 8) {
    groupKernel<CH>(src, srcStep, dst, dstStep, width, height, kLast, tapStride, kw, kh);
    const int32_t done = kw & ~7;
    src += static_cast<intptr_t>(done) * CH * 4;
    kLast -= done;
    r = kw & 7;
  }
  const bool store = kw < 8;
  switch (r) {
    case 1: kernel<CH, 1>(src, srcStep, dst, dstStep, width, height, kLast, tapStride, kh, store); break;
    case 2: kernel<CH, 2>(src, srcStep, dst, dstStep, width, height, kLast, tapStride, kh, store); break;
    case 3: kernel<CH, 3>(src, srcStep, dst, dstStep, width, height, kLast, tapStride, kh, store); break;
    case 4: kernel<CH, 4>(src, srcStep, dst, dstStep, width, height, kLast, tapStride, kh, store); break;
    case 5: kernel<CH, 5>(src, srcStep, dst, dstStep, width, height, kLast, tapStride, kh, store); break;
    case 6: kernel<CH, 6>(src, srcStep, dst, dstStep, width, height, kLast, tapStride, kh, store); break;
    case 7: kernel<CH, 7>(src, srcStep, dst, dstStep, width, height, kLast, tapStride, kh, store); break;
    default: break;
  }
}

}  // namespace f32

template <int CH>
void f32Driver(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t w, int32_t h,
               const void* spec, uint8_t*) {
  const SpecHeader* s = static_cast<const SpecHeader*>(spec);
  const Window g(s->kernelWidth, s->kernelHeight);
  const uint8_t* origin = advance(rowAt(src, srcStep, -g.ay), -static_cast<intptr_t>(g.ax) * CH * 4);
  const float* kLast = static_cast<const float*>(s->kernel) + (static_cast<intptr_t>(g.kw) * g.kh - 1);
  f32::filter<CH>(origin, srcStep, w, h, kLast, g.kw, g.kw, g.kh, dst, dstStep);
}

}  // namespace general
}  // namespace filter
}  // namespace image
WYQ_NS_END

#endif
