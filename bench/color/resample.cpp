// The repacking forms with chroma arithmetic against the plain loops of the same integer formulas, compiled
// with the build's flags, at the 64 x 64 region and the whole 1920 x 1080 image (a case's size is its luma
// bytes; every plane's rows a luma step apart): the chroma-plane resamplers between 4:2:0 and 4:1:1 or
// 1620 (point samples, averages rounded up, the last row or column repeated), the interlaced 4:2:2 <-> 4:2:0
// planes (two-tap filters within each field), the four-tap 4:2:0 -> 4:2:2 upsampling and the sliced
// two-plane 4:2:0 forms with vertical averages (the whole image as one slice). Checked to the
// bit on a 44 x 16 image (sides of the multiples the forms need: the four-tap form takes whole groups of
// eight rows).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "checked_image.h"
#include "wyq/wyqcolor.h"

namespace wyq::bench {
namespace {

constexpr ImageShape kCheck4{44, 16};

using Planes = StatusCode (*)(const Wyq8u* const[3], const int32_t[3], Wyq8u* const[3], const int32_t[3], Size2D);

// Row r of plane k of a side (sources in slots 0 ... 2, destinations in the first three destination slots).
struct Image {
  uint8_t* p[3];
  int step;
  uint8_t* row(int k, int r) const { return p[k] + static_cast<size_t>(r) * step; }
};
Image sources(const ImageShape& s) { return {{src(0), src(1), src(2)}, s.step(1)}; }
Image destinations(const ImageShape& s) { return {{dst(0), dst(1), dst(2)}, s.step(1)}; }

inline uint8_t up(int a, int b) { return static_cast<uint8_t>((a + b + 1) >> 1); }

enum Kind { kTo1620, kFrom1620, kTo411, kFrom411, kInterlaceTo420, kInterlaceTo422, kFilterTo422 };

// One chroma plane (k 1 or 2) of a W x H luma image.
[[gnu::noinline]] void chroma(Kind kind, const Image& s, const Image& d, int k, int W, int H) {
  const int n = W / 4, c = W / 2;
  switch (kind) {
    case kTo1620:
      for (int i = 0; i < H / 4; ++i)
        for (int j = 0; j < n; ++j) d.row(k, i)[j] = s.row(k, 2 * i)[2 * j];
      break;
    case kTo411:
      for (int r = 0; r < H / 2; ++r) {
        const uint8_t* a = s.row(k, r);
        const uint8_t* b = s.row(k, std::min(r + 1, H / 2 - 1));
        for (int j = 0; j < n; ++j) d.row(k, 2 * r)[j] = a[2 * j], d.row(k, 2 * r + 1)[j] = up(a[2 * j], b[2 * j]);
      }
      break;
    case kFrom411:
      for (int j = 0; j < H / 2; ++j) {
        const uint8_t* a = s.row(k, 2 * j);
        uint8_t* o = d.row(k, j);
        for (int i = 0; i < n; ++i) o[2 * i] = a[i], o[2 * i + 1] = up(a[i], a[std::min(i + 1, n - 1)]);
      }
      break;
    case kFrom1620:
      for (int r = 0; r < H / 4; ++r) {
        const bool last = r + 1 == H / 4;
        const uint8_t* a = s.row(k, r);
        const uint8_t* b = s.row(k, last ? r : r + 1);
        uint8_t *o = d.row(k, 2 * r), *q = d.row(k, 2 * r + 1);
        for (int i = 0; i < n; ++i) {
          const int i1 = std::min(i + 1, n - 1);
          const uint8_t top = up(a[i], a[i1]);
          o[2 * i] = a[i], o[2 * i + 1] = top;
          q[2 * i] = last ? a[i] : up(a[i], b[i]);
          q[2 * i + 1] = last ? a[i] : i + 1 < n ? up(top, up(b[i], b[i1])) : up(a[i], b[i]);
        }
      }
      break;
    case kInterlaceTo420:  // 4:2:2 rows (H) to 4:2:0 row i: 3:1 within the field of row i
      for (int i = 0; i < H / 2; ++i) {
        const int g = 4 * (i >> 1);
        const uint8_t* a = s.row(k, (i & 1) ? g + 1 : g);
        const uint8_t* b = s.row(k, (i & 1) ? g + 3 : g + 2);
        uint8_t* o = d.row(k, i);
        for (int x = 0; x < c; ++x)
          o[x] = static_cast<uint8_t>((i & 1) ? (a[x] + 3 * b[x] + 2) >> 2 : (3 * a[x] + b[x] + 2) >> 2);
      }
      break;
    case kInterlaceTo422: {  // 4:2:0 rows (2m) to 4:2:2 row r (of 4m)
      const int m = H / 4;
      for (int r = 0; r < H; ++r) {
        uint8_t* o = d.row(k, r);
        if (r < 2 || r >= 4 * m - 2) {
          std::memcpy(o, s.row(k, r < 2 ? r : r - 2 * m), c);
          continue;
        }
        const int u = 2 * ((r - 2) / 4), phase = (r - 2) % 4;
        static constexpr int kRow[4][2] = {{0, 2}, {1, 3}, {0, 2}, {1, 3}};
        static constexpr int kTap[4][2] = {{5, 3}, {7, 1}, {1, 7}, {3, 5}};
        const uint8_t* a = s.row(k, u + kRow[phase][0]);
        const uint8_t* b = s.row(k, u + kRow[phase][1]);
        const int ta = kTap[phase][0], tb = kTap[phase][1];
        for (int x = 0; x < c; ++x) o[x] = static_cast<uint8_t>((ta * a[x] + tb * b[x] + 4) >> 3);
      }
      break;
    }
    case kFilterTo422: {  // rows m of 4:2:0 to 2m (a copy) and 2m + 1 (four taps, rows clamped)
      const int M = H / 2;
      for (int m = 0; m < M; ++m) {
        const uint8_t* p = s.row(k, std::max(m - 1, 0));
        const uint8_t* a = s.row(k, m);
        const uint8_t* b = s.row(k, std::min(m + 1, M - 1));
        const uint8_t* q = s.row(k, std::min(m + 2, M - 1));
        std::memcpy(d.row(k, 2 * m), a, c);
        uint8_t* o = d.row(k, 2 * m + 1);
        for (int x = 0; x < c; ++x) o[x] = static_cast<uint8_t>(std::clamp((9 * (a[x] + b[x]) - (p[x] + q[x]) + 8) >> 4, 0, 255));
      }
      break;
    }
  }
}

// The sliced two-plane 4:2:0 forms, the whole image as one slice: luma row r the average
// up(up(a, b), up(b, c)) of rows r - 1, r, r + 1 (the edge rows repeated), chroma row i the average of pair
// rows j, j + 1, j = min(i, H/2 - 2); to packed Y0 Cb Y1 Cr rows (chroma row r / 2 for luma row r, rows
// `packedStep` apart) or to three planes. Luma in plane 0, pairs in plane 1 of the source.
[[gnu::noinline]] void slice(bool packed, const Image& s, const Image& d, int packedStep, int W, int H) {
  const int last = H / 2 - 1;
  for (int r = 0; r < H; ++r) {
    const uint8_t* a = s.row(0, std::max(r - 1, 0));
    const uint8_t* b = s.row(0, r);
    const uint8_t* c = s.row(0, std::min(r + 1, H - 1));
    const int j = std::min(r / 2, last - 1);
    const uint8_t *p = s.row(1, j), *q = s.row(1, j + 1);
    if (packed) {
      uint8_t* o = d.p[0] + static_cast<size_t>(r) * packedStep;
      for (int x = 0; x < W; ++x) o[2 * x] = up(up(a[x], b[x]), up(b[x], c[x])), o[2 * x + 1] = up(p[x], q[x]);
    } else {
      uint8_t* o = d.row(0, r);
      for (int x = 0; x < W; ++x) o[x] = up(up(a[x], b[x]), up(b[x], c[x]));
    }
  }
  if (packed) return;
  for (int i = 0; i <= last; ++i) {
    const int j = std::min(i, last - 1);
    const uint8_t *p = s.row(1, j), *q = s.row(1, j + 1);
    uint8_t *u = d.row(1, i), *v = d.row(2, i);
    for (int k = 0; k < W / 2; ++k) u[k] = up(p[2 * k], q[2 * k]), v[k] = up(p[2 * k + 1], q[2 * k + 1]);
  }
}

using SliceToPacked = StatusCode (*)(const Wyq8u*, int32_t, const Wyq8u*, int32_t, Wyq8u*, int32_t, Size2D, int32_t);
using SliceToPlanes = StatusCode (*)(const Wyq8u*, int32_t, const Wyq8u*, int32_t, Wyq8u* const[3], const int32_t[3], Size2D,
                                     int32_t);
constexpr int32_t kWholeSlice = 21;

void registerSliceCases() {
  if (const auto f = wyqFunction<SliceToPacked>("wyqiYCbCr420ToYCbCr422_Filter_8u_P2C2R"))
    checkedPair(
        "YCbCr420ToYCbCr422_Filter_8u_P2C2R", "loop", 1,
        [=](const ImageShape& s) {
          return [=] {
            const Image a = sources(s), b = destinations(s);
            f(a.p[0], a.step, a.p[1], a.step, b.p[0], s.step(2), {s.width, s.height}, kWholeSlice);
          };
        },
        [=](const ImageShape& s) { return [=] { slice(true, sources(s), destinations(s), s.step(2), s.width, s.height); }; },
        exactOn<Wyq8u>(), kCheck4);
  if (const auto f = wyqFunction<SliceToPlanes>("wyqiYCbCr420ToYCrCb420_Filter_8u_P2P3R"))
    checkedPair(
        "YCbCr420ToYCrCb420_Filter_8u_P2P3R", "loop", 1,
        [=](const ImageShape& s) {
          return [=] {
            const Image a = sources(s), b = destinations(s);
            const int32_t steps[3] = {b.step, b.step, b.step};
            f(a.p[0], a.step, a.p[1], a.step, b.p, steps, {s.width, s.height}, kWholeSlice);
          };
        },
        [=](const ImageShape& s) { return [=] { slice(false, sources(s), destinations(s), 0, s.width, s.height); }; },
        exactOn<Wyq8u>(), kCheck4);
}

void registerResampleCases() {
  struct Case {
    const char* fn;
    Kind kind;
  };
  static const Case kCases[] = {{"wyqiYCbCr420To1620_8u_P3R", kTo1620},
                                {"wyqiYCbCr1620To420_8u_P3R", kFrom1620},
                                {"wyqiYCbCr420To411_8u_P3R", kTo411},
                                {"wyqiYCbCr411To420_8u_P3R", kFrom411},
                                {"wyqiYCbCr422To420_Interlace_8u_P3R", kInterlaceTo420},
                                {"wyqiYCbCr420To422_Interlace_8u_P3R", kInterlaceTo422},
                                {"wyqiYCbCr420ToYCbCr422_Filter_8u_P3R", kFilterTo422}};
  for (const Case& c : kCases) {
    const auto f = wyqFunction<Planes>(c.fn);
    if (!f) continue;
    const Kind kind = c.kind;
    checkedPair(
        std::string(c.fn).substr(4), "loop", 1,
        [=](const ImageShape& s) {
          return [=] {
            const Image a = sources(s), b = destinations(s);
            const int32_t steps[3] = {a.step, a.step, a.step};
            f(a.p, steps, b.p, steps, {s.width, s.height});
          };
        },
        [=](const ImageShape& s) {
          return [=] {
            const Image a = sources(s), b = destinations(s);
            for (int y = 0; y < s.height; ++y) std::memcpy(b.row(0, y), a.row(0, y), s.width);
            for (int k = 1; k < 3; ++k) chroma(kind, a, b, k, s.width, s.height);
          };
        },
        exactOn<Wyq8u>(), kCheck4);
  }
  registerSliceCases();
}

const CaseSource kResampleCases(registerResampleCases);

}  // namespace
}  // namespace wyq::bench
