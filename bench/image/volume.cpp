// Volume functions on 64 x 64 x 16 and 256 x 256 x 64 volumes: the constant and replicate border copies
// (two elements of border on every side) against cv::copyMakeBorder per plane with memset / memcpy for the
// planes in front and behind (one thread, the same bytes); the filter with a replicated border, the 16-bit
// convolution and the median against plain loops of their definitions compiled with the build's flags
// (3 x 3 x 3 and 5 x 5 x 5; the median 3 x 3 x 3 with std::nth_element per window).
#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>
#include <string>
#include <vector>

#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqimage.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/core.hpp>
#endif

namespace wyq::bench {

namespace {

// Registers benchmark cases that pair a wyq volume function with a reference doing the same work.
// A case function looks up its wyq entry points by name, returns without registering when one is
// missing, and hands registerPair two factories. A factory takes the case's size in bytes, turns
// it back into a volume through volOf, fixes pointers and buffers, and returns the closure that
// does the work; both closures read src() and write dst(). Taps and specs sit in shared pointers
// copied into the closures, because they must outlive the registering function.
struct Vol {
  int w, h, d;
};
constexpr Vol kSmall{64, 64, 16}, kLarge{256, 256, 64};
// Source bytes for elements of e bytes: e = 4 gives 262,144 and 16,777,216. The cast on the first
// factor makes the whole product size_t arithmetic.
inline Sizes volumeSizes(int e) {
  return {static_cast<size_t>(kSmall.w) * kSmall.h * kSmall.d * e, static_cast<size_t>(kLarge.w) * kLarge.h * kLarge.d * e};
}
// The start-up check's volume: odd sides (a tail at every vector width), rows wide enough for the 16-bit
// convolution's fast path (16 and more), inside the 64 KiB check slots with its borders at every element size.
constexpr Vol kCheckVol{37, 9, 5};
// Inverse of volumeSizes, so e must be the element size the case registered with. The check size
// is tested first; after that, a byte count that is not the small volume's yields the large one,
// with no error for an unknown size.
inline Vol volOf(size_t bytes, int e) {
  if (forCheck(bytes)) return kCheckVol;
  return bytes == static_cast<size_t>(kSmall.w) * kSmall.h * kSmall.d * e ? kSmall : kLarge;
}
// The work buffer of a wyq side: the second destination slot for the timed sizes; for the start-up check,
// which compares every destination slot, one of the check's own of `bytes` bytes (what the function's size
// query gives for the check's volume).
inline std::shared_ptr<std::vector<Wyq8u>> checkWork(size_t caseBytes, int32_t bytes) {
  // A null result tells the caller to use dst(1) instead. The floor of 1 keeps the vector
  // non-empty when the size query reports 0, so data() points at real storage.
  return forCheck(caseBytes) ? std::make_shared<std::vector<Wyq8u>>(std::max(bytes, 1)) : nullptr;
}
constexpr int kB = 2;  // border elements on every side

// Produces the replicated border by index: with n = 64, -2 reads element 0 and 65 reads element
// 63. n must be at least 1, or the result is -1.
inline int clampTo(int v, int n) { return v < 0 ? 0 : v >= n ? n - 1 : v; }

// ---- border copies ----------------------------------------------------------------------------------------

template <class T>
void copyCases(const char* t, int cvType, bool replicate) {
  const std::string wyqName = std::string(replicate ? "wyqrCopyReplicateBorder_" : "wyqrCopyConstBorder_") + t + "_C1V_L";
  using Fn = StatusCode (*)(const T*, intptr_t, intptr_t, Size3D_L, T*, intptr_t, intptr_t, Size3D_L, intptr_t,
                            intptr_t, intptr_t, const T*);
  using RFn = StatusCode (*)(const T*, intptr_t, intptr_t, Size3D_L, T*, intptr_t, intptr_t, Size3D_L, intptr_t,
                             intptr_t, intptr_t);
  // Kept as an untyped pointer because the two border kinds have different signatures: only the
  // constant one takes a trailing pointer to the fill value. The cast at the call must follow the
  // same replicate flag that chose the name.
  const void* sym = wyqSymbol(wyqName.c_str());
  if (!sym) return;
  const int e = sizeof(T);
  const std::string name = std::string(replicate ? "CopyReplicateBorder_" : "CopyConstBorder_") + t + "_C1V";
#ifdef WYQ_HAVE_OPENCV4
  // This setting is process-wide, so it also holds for OpenCV calls made after this case is
  // registered.
  cv::setNumThreads(1);
  registerPair(
      name, "opencv",
      [=](size_t bytes) {
        const Vol v = volOf(bytes, e);
        // The bordered volume, 68 x 68 x 20 for the 64 x 64 x 16 source. The case's size counts
        // source bytes only, so the destination takes more than that: 92,480 elements against
        // 65,536.
        const Vol o{v.w + 2 * kB, v.h + 2 * kB, v.d + 2 * kB};
        const T* s = reinterpret_cast<const T*>(src());
        T* d = reinterpret_cast<T*>(dst());
        return [=] {
          T value;
          std::memset(&value, 7, sizeof(T));  // every byte 7, as the rival's plane fills
          if (replicate)
            reinterpret_cast<RFn>(sym)(s, intptr_t(v.w) * v.h * e, intptr_t(v.w) * e, {v.w, v.h, v.d}, d,
                                       intptr_t(o.w) * o.h * e, intptr_t(o.w) * e, {o.w, o.h, o.d}, kB, kB, kB);
          else
            reinterpret_cast<Fn>(sym)(s, intptr_t(v.w) * v.h * e, intptr_t(v.w) * e, {v.w, v.h, v.d}, d,
                                      intptr_t(o.w) * o.h * e, intptr_t(o.w) * e, {o.w, o.h, o.d}, kB, kB, kB, &value);
        };
      },
      [=](size_t bytes) {
        const Vol v = volOf(bytes, e);
        const Vol o{v.w + 2 * kB, v.h + 2 * kB, v.d + 2 * kB};
        uint8_t* s = src();
        uint8_t* d = dst();
        // Plane sizes in bytes, since s and d are byte pointers whatever T is.
        const size_t sp = size_t(v.w) * v.h * e, dp = size_t(o.w) * o.h * e;
        T value;
        std::memset(&value, 7, sizeof(T));
        return [=]() mutable {
          for (int z = 0; z < v.d; ++z) {
            // Both Mats wrap the slots without copying, with packed rows. b already has the size
            // and type copyMakeBorder produces, so the call writes into the slot; with another
            // size or type it would allocate its own memory and leave d untouched. Source plane z
            // lands kB planes further in.
            cv::Mat a(v.h, v.w, cvType, s + z * sp), b(o.h, o.w, cvType, d + (z + kB) * dp);
            cv::copyMakeBorder(a, b, kB, kB, kB, kB, replicate ? cv::BORDER_REPLICATE : cv::BORDER_CONSTANT,
                               cv::Scalar(static_cast<double>(value)));
          }
          // Runs after the loop above because the replicate branch copies planes that already
          // carry their row and column borders. With 16 source planes, 2 to 17 are filled by then;
          // plane 2 goes to 0 and 1, plane 17 to 19 and 18.
          for (int z = 0; z < kB; ++z) {
            if (replicate) {
              std::memcpy(d + z * dp, d + kB * dp, dp);
              std::memcpy(d + (o.d - 1 - z) * dp, d + (o.d - 1 - kB) * dp, dp);
            } else {
              // The same byte 7 that fills value, so these planes match the constant border OpenCV
              // wrote around the inner ones, for float elements too.
              std::memset(d + z * dp, 7, dp);
              std::memset(d + (o.d - 1 - z) * dp, 7, dp);
            }
          }
        };
      },
      exactOn<T>(), volumeSizes(e));
#else
  (void)cvType;
  skip(name, "OpenCV (pkg-config opencv4) was not found at configure time");
#endif
}

// ---- filter with border -------------------------------------------------------------------------------

template <class T, class Tap>
void filterCase(const char* t, int k) {
  const std::string wyqName = std::string("wyqrFilterBorder_") + t + "_C1V";
  using Fn = StatusCode (*)(const T*, int32_t, int32_t, T*, int32_t, int32_t, Size3D, BorderWord, const T*,
                            const VolumeFilterSpec*, Wyq8u*);
  const auto fn = wyqFunction<Fn>(wyqName.c_str());
  if (!fn) return;
  constexpr bool intTaps = std::is_same_v<Tap, Wyq16s>;
  const ElemType data = std::is_same_v<T, Wyq8u> ? Elem8u : Elem32f;
  const int e = sizeof(T), n = k * k * k;
  // Taps of 1 with a divisor of n = k * k * k make the filter a plain mean over 27 or 125 voxels.
  // The float variant has no divisor and gets taps of 1 / n below.
  auto taps = std::make_shared<std::vector<Tap>>(n, Tap(1));
  auto spec = std::make_shared<std::vector<uint8_t>>(4096);
  const int32_t divisor = n;
  if constexpr (intTaps) {
    const auto init = wyqFunction<decltype(&wyqrFilterBorderInit_16s)>("wyqrFilterBorderInit_16s");
    if (!init) return;
    init(taps->data(), {k, k, k}, divisor, data, 1, reinterpret_cast<VolumeFilterSpec*>(spec->data()));
  } else {
    for (auto& v : *taps) v = Tap(1.0 / n);
    const auto init = wyqFunction<decltype(&wyqrFilterBorderInit_32f)>("wyqrFilterBorderInit_32f");
    if (!init) return;
    init(taps->data(), {k, k, k}, data, 1, reinterpret_cast<VolumeFilterSpec*>(spec->data()));
  }
  const std::string name = std::string("FilterBorder_") + t + "_C1V " + std::to_string(k) + "x" + std::to_string(k) +
                           "x" + std::to_string(k);
  const auto getSize = wyqFunction<decltype(&wyqrFilterBorderGetSize)>("wyqrFilterBorderGetSize");
  if (!getSize) return;
  registerPair(
      name, "loop",
      [=](size_t bytes) {
        const Vol v = volOf(bytes, e);
        const T* s = reinterpret_cast<const T*>(src());
        T* d = reinterpret_cast<T*>(dst());
        int32_t specBytes = 0, workBytes = 0;
        getSize({k, k, k}, {v.w, v.h, v.d}, data, intTaps ? Elem16s : Elem32f, 1, &specBytes, &workBytes);
        const auto own = checkWork(bytes, workBytes);
        Wyq8u* work = own ? own->data() : dst(1);
        // Naming own in the body makes [=] capture it. Without that use the closure would hold
        // only the raw work pointer, and the check's buffer would be freed when the factory
        // returns.
        return [=] {
          (void)own;
          // The plane step comes before the row step here, in bytes, for source and destination
          // alike; the 16-bit convolution takes them the other way round.
          fn(s, v.w * v.h * e, v.w * e, d, v.w * v.h * e, v.w * e, {v.w, v.h, v.d}, BorderRepl, nullptr,
             reinterpret_cast<const VolumeFilterSpec*>(spec->data()), work);
        };
      },
      [=](size_t bytes) {
        const Vol v = volOf(bytes, e);
        const T* s = reinterpret_cast<const T*>(src());
        T* d = reinterpret_cast<T*>(dst());
        const Tap* tp = taps->data();
        return [=] {
          const int a = (k - 1) / 2;
          for (int z = 0; z < v.d; ++z)
            for (int y = 0; y < v.h; ++y)
              for (int x = 0; x < v.w; ++x) {
                // 64-bit for integer taps, so the doubled sum in the rounding below has room; the
                // float variant accumulates in single precision.
                std::conditional_t<intTaps, int64_t, float> sum = 0;
                for (int l = 0; l < k; ++l)
                  for (int j = 0; j < k; ++j) {
                    // Clamping plane and row here and the column below stands in for a bordered
                    // copy of the source. The window is centred: for k = 5, a = 2 and l = 0 to 4
                    // reaches planes z - 2 to z + 2.
                    const T* row = s + (size_t(clampTo(z - a + l, v.d)) * v.h + clampTo(y - a + j, v.h)) * v.w;
                    for (int i = 0; i < k; ++i) sum += tp[(l * k + j) * k + i] * row[clampTo(x - a + i, v.w)];
                  }
                if constexpr (intTaps) {
                  // Rounds to nearest in integers. With divisor 27, a sum of 40 gives 107 / 54 = 1
                  // and 41 gives 109 / 54 = 2. An odd divisor never produces an exact half.
                  const int64_t q = (2 * sum + divisor) / (2 * divisor);
                  d[(size_t(z) * v.h + y) * v.w + x] = T(q > 255 ? 255 : q < 0 ? 0 : q);
                } else {
                  d[(size_t(z) * v.h + y) * v.w + x] = T(sum);
                }
              }
        };
      },
      exactOn<T>(), volumeSizes(e));
}

// ---- 16-bit convolution -------------------------------------------------------------------------------

void filter16Case(int k) {
  const auto fn = wyqFunction<decltype(&wyqrFilter_16s_C1V)>("wyqrFilter_16s_C1V");
  if (!fn) return;
  const int n = k * k * k;
  auto taps = std::make_shared<std::vector<int32_t>>(n);
  // Repeats -1, 0, 1, 2, 3, which is not symmetric, so a window applied without mirroring gives
  // different results. For k = 5 the rows are identical, and only the order within a row shows.
  for (int i = 0; i < n; ++i) (*taps)[i] = (i % 5) - 1;
  const int32_t divisor = 7;
  const std::string name = "Filter_16s_C1V " + std::to_string(k) + "x" + std::to_string(k) + "x" + std::to_string(k);
  // The volume lies inside a source with k - 1 readable elements before it on each axis.
  auto geometry = [k](const Vol& v, int& sw, int& sh) {
    sw = v.w + k - 1;
    sh = v.h + k - 1;
  };
  const auto bufSize = wyqFunction<decltype(&wyqrFilterGetBufSize)>("wyqrFilterGetBufSize");
  if (!bufSize) return;
  registerPair(
      name, "loop",
      [=](size_t bytes) {
        const Vol v = volOf(bytes, 2);
        int sw, sh;
        geometry(v, sw, sh);
        const int16_t* s = reinterpret_cast<const int16_t*>(src()) + (size_t(k - 1) * sh + (k - 1)) * sw + (k - 1);
        int16_t* d = reinterpret_cast<int16_t*>(dst());
        int32_t workBytes = 0;
        bufSize({v.w, v.h, v.d}, {k, k, k}, 1, &workBytes);
        const auto own = checkWork(bytes, workBytes);
        Wyq8u* work = own ? own->data() : dst(1);
        return [=] {
          (void)own;
          // Row step before plane step. The source steps follow the enlarged sw x sh plane, while
          // the destination is packed at the volume's own size.
          fn(s, sw * 2, sw * sh * 2, d, v.w * 2, v.w * v.h * 2, {v.w, v.h, v.d}, taps->data(), {k, k, k},
             {k - 1, k - 1, k - 1}, divisor, work);
        };
      },
      [=](size_t bytes) {
        const Vol v = volOf(bytes, 2);
        int sw, sh;
        geometry(v, sw, sh);
        // The window wyq's side reads: its source pointer k - 1 elements in on each axis, the anchor k - 1
        // (D(x) sums K[i] S(x + k - 1 - i)).
        const int16_t* s = reinterpret_cast<const int16_t*>(src()) + (size_t(k - 1) * sh + (k - 1)) * sw + (k - 1);
        int16_t* d = reinterpret_cast<int16_t*>(dst());
        const int32_t* tp = taps->data();
        return [=] {
          for (int z = 0; z < v.d; ++z)
            for (int y = 0; y < v.h; ++y)
              for (int x = 0; x < v.w; ++x) {
                int64_t sum = 0;
                for (int l = 0; l < k; ++l)
                  for (int j = 0; j < k; ++j) {
                    const int16_t* row = s + (size_t(z + l) * sh + (y + j)) * sw + x;
                    // Points at the last tap of the mirrored row, and t[-i] walks back from it.
                    // For k = 3, l = j = i = 0 uses tap 26 and l = j = i = 2 uses tap 0.
                    const int32_t* t = tp + ((k - 1 - l) * k + (k - 1 - j)) * k + (k - 1);
                    for (int i = 0; i < k; ++i) sum += int64_t(t[-i]) * row[i];
                  }
                // Nearest, the halves away from zero (an odd divisor leaves no tie to break otherwise).
                int64_t q = (2 * sum + (sum < 0 ? -divisor : divisor)) / (2 * divisor);
                // The taps can amplify, so saturation matters: for k = 5 they sum to 125, and a
                // constant input of 2000 gives 250,000 / 7, about 35,714, which is stored as
                // 32767.
                d[(size_t(z) * v.h + y) * v.w + x] = int16_t(q > 32767 ? 32767 : q < -32768 ? -32768 : q);
              }
        };
      },
      exactOn<int16_t>(), volumeSizes(2));
}

// ---- median -------------------------------------------------------------------------------------------

template <class T>
void medianCase(const char* t, ElemType type) {
  const std::string wyqName = std::string("wyqrFilterMedian_") + t + "_C1V";
  using Fn = StatusCode (*)(const T*, int32_t, int32_t, T*, int32_t, int32_t, Size3D, BorderWord, const T*,
                            const VolumeMedianSpec*, Wyq8u*);
  const auto fn = wyqFunction<Fn>(wyqName.c_str());
  const auto init = wyqFunction<decltype(&wyqrFilterMedianInit)>("wyqrFilterMedianInit");
  if (!fn || !init) return;
  auto spec = std::make_shared<std::vector<uint8_t>>(64);
  // The spec is built once for the 3 x 3 x 3 window and element type; the volume's size enters
  // later, through getSize and the call itself.
  init({3, 3, 3}, type, 1, reinterpret_cast<VolumeMedianSpec*>(spec->data()));
  const auto getSize = wyqFunction<decltype(&wyqrFilterMedianGetSize)>("wyqrFilterMedianGetSize");
  if (!getSize) return;
  const int e = sizeof(T);
  registerPair(
      std::string("FilterMedian_") + t + "_C1V 3x3x3", "nth_element",
      [=](size_t bytes) {
        const Vol v = volOf(bytes, e);
        const T* s = reinterpret_cast<const T*>(src());
        T* d = reinterpret_cast<T*>(dst());
        int32_t specBytes = 0, workBytes = 0;
        getSize({3, 3, 3}, {v.w, v.h, v.d}, type, 1, &specBytes, &workBytes);
        const auto own = checkWork(bytes, workBytes);
        Wyq8u* work = own ? own->data() : dst(1);
        return [=] {
          (void)own;
          fn(s, v.w * v.h * e, v.w * e, d, v.w * v.h * e, v.w * e, {v.w, v.h, v.d}, BorderRepl, nullptr,
             reinterpret_cast<const VolumeMedianSpec*>(spec->data()), work);
        };
      },
      [=](size_t bytes) {
        const Vol v = volOf(bytes, e);
        const T* s = reinterpret_cast<const T*>(src());
        T* d = reinterpret_cast<T*>(dst());
        return [=] {
          T win[27];
          for (int z = 0; z < v.d; ++z)
            for (int y = 0; y < v.h; ++y)
              for (int x = 0; x < v.w; ++x) {
                int c = 0;
                for (int l = -1; l <= 1; ++l)
                  for (int j = -1; j <= 1; ++j) {
                    // Clamped indices repeat voxels at the faces, so the window holds 27 values
                    // everywhere. At a corner of the volume the corner voxel itself counts 8
                    // times.
                    const T* row = s + (size_t(clampTo(z + l, v.d)) * v.h + clampTo(y + j, v.h)) * v.w;
                    for (int i = -1; i <= 1; ++i) win[c++] = row[clampTo(x + i, v.w)];
                  }
                // Puts the 14th smallest of 27 at index 13, the median, with no full sort. It
                // reorders win, which is refilled for the next voxel. The comparison needs ordered
                // values, so 32f input must hold no NaN.
                std::nth_element(win, win + 13, win + 27);
                d[(size_t(z) * v.h + y) * v.w + x] = win[13];
              }
        };
      },
      exactOn<T>(), volumeSizes(e));
}

void registerVolumeCases() {
#ifdef WYQ_HAVE_OPENCV4
  copyCases<Wyq8u>("8u", CV_8U, false);
  copyCases<Wyq8u>("8u", CV_8U, true);
  copyCases<Wyq32f>("32f", CV_32F, false);
  copyCases<Wyq32f>("32f", CV_32F, true);
#endif
  // Both sizes are odd, which gives the centred window of filterCase a true middle voxel and the
  // odd divisors 27 and 125.
  for (int k : {3, 5}) {
    filterCase<Wyq8u, Wyq16s>("8u", k);
    filterCase<Wyq32f, Wyq32f>("32f", k);
    filter16Case(k);
  }
  medianCase<Wyq8u>("8u", Elem8u);
  medianCase<Wyq16s>("16s", Elem16s);
  medianCase<Wyq32f>("32f", Elem32f);
}

// Constructed during static initialisation with the function above as its argument; nothing else
// in this namespace calls registerVolumeCases.
const CaseSource kVolumeCases(registerVolumeCases);

}  // namespace

}  // namespace wyq::bench
