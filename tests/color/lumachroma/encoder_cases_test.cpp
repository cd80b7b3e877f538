// The table of encoders and the family references (see encoders.h); shared by the tests of this folder.
#include "encoders.h"

namespace lc {
namespace {

// Hdtv results stay within 1 to 254. Both ends are reached: black gives luma 0 and becomes 1,
// white gives 255 and becomes 254.
int limit1(int v) { return v < 1 ? 1 : v > 254 ? 254 : v; }
// Only the Yuv chroma goes through this clamp, and only its second component needs it: pure red
// works out at 284 and pure cyan at -29, while the first component stays between 16 and 239.
int clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

}  // namespace

// Luma of one pixel in integers with 16 fraction bits. Each constant term includes 32768, one
// half, so the shift rounds to nearest. The channels are expected in 0 to 255; sums over several
// pixels belong in chroma(), which has the k to scale them back.
int luma(Fam f, Rgb p) {
  switch (f) {
    // Centred shares the arithmetic of Bt601 here and in chroma(), so the two families cannot
    // differ in the formula, only in the pixels whose values are passed in.
    case Fam::Bt601:
    case Fam::Centred:
      // 1081344 is 16 * 65536 + 32768, the offset of 16 plus the rounding half. Black gives 16;
      // white gives (56296 * 255 + 1081344) >> 16 = 235, so no clamp is needed.
      return (16843 * p.r + 33030 * p.g + 6423 * p.b + 1081344) >> 16;
    case Fam::Yuv:
      // The weights add up to exactly 65536, so a grey pixel keeps its value and the result covers
      // 0 to 255 without an offset or a clamp.
      return (19595 * p.r + 38470 * p.g + 7471 * p.b + 32768) >> 16;
    case Fam::Csc:
      // Same offset and range as Bt601, 16 for black and 235 for white, with other weights.
      return (11993 * p.r + 40239 * p.g + 4063 * p.b + 1081344) >> 16;
    case Fam::Hdtv:
      // The weights add up to 65536 and there is no offset of 16, so this is full range and the
      // two end values have to be pulled in by limit1.
      return limit1((13959 * p.r + 46858 * p.g + 4719 * p.b + 32768) >> 16);
    case Fam::Gamma:
      break;
  }
  // Gamma has no formula here. -1 lies outside the byte range, so it cannot be mistaken for a real
  // sample.
  return -1;
}

// Chroma of a group of 2^k pixels, where s holds the channel sums over the group, not averages: k
// = 0 for one pixel, 1 for a pair, 2 for four. The division by the group size is part of the final
// shift, so no rounding of an average comes before the weights. c1 is the blue difference and c2
// the red one.
void chroma(Fam f, Rgb s, int k, int& c1, int& c2) {
  // half is 128.5 scaled by 2^(16 + k): the chroma centre of 128 plus the rounding half. In the
  // three families that add it, the weights of each line cancel to zero, so grey leaves only half,
  // and half >> sh is 128 for every k.
  const int half = 257 << (15 + k), sh = 16 + k;
  switch (f) {
    case Fam::Bt601:
    case Fam::Centred:
      // No clamp is needed. With k = 0, blue gives (28770 * 255 + 8421376) >> 16 = 240 and yellow
      // gives 16, and the second line has the same limits for red and cyan.
      c1 = (28770 * s.b - 19071 * s.g - 9699 * s.r + half) >> sh;
      c2 = (28770 * s.r - 24117 * s.g - 4653 * s.b + half) >> sh;
      return;
    case Fam::Csc:
      // The largest weight is again 28770, so these results also stay within 16 to 240.
      c1 = (28770 * s.b - 22151 * s.g - 6619 * s.r + half) >> sh;
      c2 = (28770 * s.r - 26149 * s.g - 2621 * s.b + half) >> sh;
      return;
    case Fam::Hdtv:
      // The larger weight 33489 runs past a byte: with k = 0, blue gives 258 and yellow -2, which
      // limit1 turns into 254 and 1.
      c1 = limit1((33489 * s.b - 25821 * s.g - 7668 * s.r + half) >> sh);
      c2 = limit1((33489 * s.r - 30409 * s.g - 3080 * s.b + half) >> sh);
      return;
    case Fam::Yuv: {
      // The luma sum keeps its 16 fraction bits here. Using the rounded result of luma() instead
      // would change some of the differences below.
      const int c = 19595 * s.r + 38470 * s.g + 7471 * s.b;
      // The first of two roundings: the differences become whole numbers, still summed over the
      // group. Merging this with the scaling below into one shift would give other bytes.
      const int du = (65536 * s.b - c + 32768) >> 16, dv = (65536 * s.r - c + 32768) >> 16;
      // The second step does not round to nearest: the shift drops the fraction downwards, before
      // 128 is added. For yellow with k = 0, du is -226, the product -7287144 shifts to -112 and
      // not -111, and c1 is 16. Grey has du = 0 and gives 128.
      c1 = clamp255(((du * 32244) >> sh) + 128);
      c2 = clamp255(((dv * 57475) >> sh) + 128);
      return;
    }
    case Fam::Gamma:
      break;
  }
  // Both outputs are set even without a formula, to the same impossible value that luma() returns.
  c1 = c2 = -1;
}

namespace {

// Each entry called directly and through a build's export.
#define LC_BOTH(fn, ARGS) \
  [](Io& io, Size2D r) { return fn ARGS; }, [](void* p, Io& io, Size2D r) { return reinterpret_cast<decltype(&fn)>(p) ARGS; }
// The argument list is in its own parentheses so that its commas reach LC_BOTH as one argument; io
// and r in it are the parameters of the lambdas there.
#define LC_C(fn) LC_BOTH(fn, (io.src, io.srcStep, io.dst, io.dstStep, r))
// The function takes a single step for all destination planes, so only dstSteps[0] is passed, and
// the planes must be laid out with that same step. The forms ending in 3 pass the whole array of
// steps instead.
#define LC_CP1(fn) LC_BOTH(fn, (io.src, io.srcStep, io.dstPl, io.dstSteps[0], r))
#define LC_CP3(fn) LC_BOTH(fn, (io.src, io.srcStep, io.dstPl, io.dstSteps, r))
#define LC_PP1(fn) LC_BOTH(fn, (io.srcPl, io.srcStep, io.dstPl, io.dstSteps[0], r))
#define LC_PP3(fn) LC_BOTH(fn, (io.srcPl, io.srcStep, io.dstPl, io.dstSteps, r))
#define LC_PC(fn) LC_BOTH(fn, (io.srcPl, io.srcStep, io.dst, io.dstStep, r))
// The two planes go in as separate pointer and step pairs, not as arrays.
#define LC_P2(fn) LC_BOTH(fn, (io.src, io.srcStep, io.dstPl[0], io.dstSteps[0], io.dstPl[1], io.dstSteps[1], r))
// No steps are passed, so this form and the next belong to the rows whose last flag before the
// macro is true.
#define LC_CP0(fn) LC_BOTH(fn, (io.src, io.dstPl, r))
#define LC_PP0(fn) LC_BOTH(fn, (io.srcPl, io.dstPl, r))

// Short names for the table. Rows with a three-plane source all use P2; interleaved sources occur
// with both.
constexpr Order P1 = Order::PointersFirst, P2 = Order::PlanesAfterSizes;

}  // namespace

// The table is built on the first call and shared by all later ones.
const std::vector<Case>& cases() {
  // Rows are filled by position, and the macro at the end supplies the last two values, the direct
  // call and the call through a pointer. Name and function must change together. The four numbers
  // are byte positions in packed 4:2:2 for first luma, Cb, second luma, Cr, and are zero for other
  // layouts: 0, 3, 2, 1 puts Cr at byte 1 and Cb at byte 3. The flag after them marks swapped
  // chroma planes, so packed YCrCb rows leave it false and express the swap through the positions
  // alone.
  static const std::vector<Case> v = {
      // BT.601 4:4:4
      {"wyqiRGBToYCbCr_8u_C3R", Fam::Bt601, Src::C3, false, Dst::Packed3, 0, 0, 0, 0, false, P1, 1, 1, Warn::Never, false, LC_C(wyqiRGBToYCbCr_8u_C3R)},
      {"wyqiRGBToYCbCr_8u_AC4R", Fam::Bt601, Src::C4, false, Dst::Packed4, 0, 0, 0, 0, false, P1, 1, 1, Warn::Never, false, LC_C(wyqiRGBToYCbCr_8u_AC4R)},
      {"wyqiRGBToYCbCr_8u_C3P3R", Fam::Bt601, Src::C3, false, Dst::Planes3, 0, 0, 0, 0, false, P1, 1, 1, Warn::Never, false, LC_CP1(wyqiRGBToYCbCr_8u_C3P3R)},
      {"wyqiRGBToYCbCr_8u_AC4P3R", Fam::Bt601, Src::C4, false, Dst::Planes3, 0, 0, 0, 0, false, P1, 1, 1, Warn::Never, false, LC_CP1(wyqiRGBToYCbCr_8u_AC4P3R)},
      {"wyqiRGBToYCbCr_8u_P3R", Fam::Bt601, Src::P3, false, Dst::Planes3, 0, 0, 0, 0, false, P2, 1, 1, Warn::Never, false, LC_PP1(wyqiRGBToYCbCr_8u_P3R)},
      // YUV 4:4:4
      {"wyqiRGBToYUV_8u_C3R", Fam::Yuv, Src::C3, false, Dst::Packed3, 0, 0, 0, 0, false, P1, 1, 1, Warn::Never, false, LC_C(wyqiRGBToYUV_8u_C3R)},
      {"wyqiRGBToYUV_8u_AC4R", Fam::Yuv, Src::C4, false, Dst::Packed4, 0, 0, 0, 0, false, P1, 1, 1, Warn::Never, false, LC_C(wyqiRGBToYUV_8u_AC4R)},
      {"wyqiRGBToYUV_8u_C3P3R", Fam::Yuv, Src::C3, false, Dst::Planes3, 0, 0, 0, 0, false, P2, 1, 1, Warn::Never, false, LC_CP1(wyqiRGBToYUV_8u_C3P3R)},
      {"wyqiRGBToYUV_8u_P3R", Fam::Yuv, Src::P3, false, Dst::Planes3, 0, 0, 0, 0, false, P2, 1, 1, Warn::Never, false, LC_PP1(wyqiRGBToYUV_8u_P3R)},
      {"wyqiRGBToYUV_8u_AC4P4R", Fam::Yuv, Src::C4, false, Dst::Planes4, 0, 0, 0, 0, false, P2, 1, 1, Warn::Never, false, LC_CP1(wyqiRGBToYUV_8u_AC4P4R)},
      // BT.601 4:2:2
      {"wyqiRGBToYCbCr422_8u_C3C2R", Fam::Bt601, Src::C3, false, Dst::C2, 0, 1, 2, 3, false, P1, 1, 1, Warn::Never, false, LC_C(wyqiRGBToYCbCr422_8u_C3C2R)},
      {"wyqiRGBToYCbCr422_8u_C3P3R", Fam::Bt601, Src::C3, false, Dst::Planes422Luma, 0, 0, 0, 0, false, P1, 2, 1, Warn::OddWidth, false, LC_CP3(wyqiRGBToYCbCr422_8u_C3P3R)},
      {"wyqiRGBToYCbCr422_8u_P3C2R", Fam::Bt601, Src::P3, false, Dst::C2, 0, 1, 2, 3, false, P2, 1, 1, Warn::Never, false, LC_PC(wyqiRGBToYCbCr422_8u_P3C2R)},
      {"wyqiRGBToYCrCb422_8u_C3C2R", Fam::Bt601, Src::C3, false, Dst::C2, 0, 3, 2, 1, false, P1, 1, 1, Warn::Never, false, LC_C(wyqiRGBToYCrCb422_8u_C3C2R)},
      {"wyqiRGBToYCrCb422_8u_P3C2R", Fam::Bt601, Src::P3, false, Dst::C2, 0, 3, 2, 1, false, P2, 1, 1, Warn::Never, false, LC_PC(wyqiRGBToYCrCb422_8u_P3C2R)},
      {"wyqiBGRToYCbCr422_8u_C3C2R", Fam::Bt601, Src::C3, true, Dst::C2, 0, 1, 2, 3, false, P1, 2, 1, Warn::Never, false, LC_C(wyqiBGRToYCbCr422_8u_C3C2R)},
      {"wyqiBGRToYCbCr422_8u_AC4C2R", Fam::Bt601, Src::C4, true, Dst::C2, 0, 1, 2, 3, false, P1, 2, 1, Warn::Never, false, LC_C(wyqiBGRToYCbCr422_8u_AC4C2R)},
      {"wyqiBGRToYCbCr422_8u_C3P3R", Fam::Bt601, Src::C3, true, Dst::Planes422Luma, 0, 0, 0, 0, false, P1, 2, 1, Warn::OddWidth, false, LC_CP3(wyqiBGRToYCbCr422_8u_C3P3R)},
      {"wyqiBGRToYCbCr422_8u_AC4P3R", Fam::Bt601, Src::C4, true, Dst::Planes422Luma, 0, 0, 0, 0, false, P1, 2, 1, Warn::OddWidth, false, LC_CP3(wyqiBGRToYCbCr422_8u_AC4P3R)},
      {"wyqiRGBToCbYCr422_8u_C3C2R", Fam::Centred, Src::C3, false, Dst::C2, 1, 0, 3, 2, false, P1, 1, 1, Warn::Never, false, LC_C(wyqiRGBToCbYCr422_8u_C3C2R)},
      {"wyqiRGBToCbYCr422Gamma_8u_C3C2R", Fam::Gamma, Src::C3, false, Dst::C2, 1, 0, 3, 2, false, P1, 1, 1, Warn::Never, false, LC_C(wyqiRGBToCbYCr422Gamma_8u_C3C2R)},
      {"wyqiBGRToCbYCr422_8u_AC4C2R", Fam::Bt601, Src::C4, true, Dst::C2, 1, 0, 3, 2, false, P1, 1, 1, Warn::Never, false, LC_C(wyqiBGRToCbYCr422_8u_AC4C2R)},
      // YUV 4:2:2
      {"wyqiRGBToYUV422_8u_C3C2R", Fam::Yuv, Src::C3, false, Dst::C2, 0, 1, 2, 3, false, P2, 1, 1, Warn::Never, false, LC_C(wyqiRGBToYUV422_8u_C3C2R)},
      {"wyqiRGBToYUV422_8u_C3P3R", Fam::Yuv, Src::C3, false, Dst::Planes422Own, 0, 0, 0, 0, false, P2, 1, 1, Warn::Never, false, LC_CP3(wyqiRGBToYUV422_8u_C3P3R)},
      {"wyqiRGBToYUV422_8u_C3P3", Fam::Yuv, Src::C3, false, Dst::Planes422Own, 0, 0, 0, 0, false, P2, 1, 1, Warn::Never, true, LC_CP0(wyqiRGBToYUV422_8u_C3P3)},
      {"wyqiRGBToYUV422_8u_P3R", Fam::Yuv, Src::P3, false, Dst::Planes422Own, 0, 0, 0, 0, false, P2, 1, 1, Warn::Never, false, LC_PP3(wyqiRGBToYUV422_8u_P3R)},
      {"wyqiRGBToYUV422_8u_P3", Fam::Yuv, Src::P3, false, Dst::Planes422Own, 0, 0, 0, 0, false, P2, 1, 1, Warn::Never, true, LC_PP0(wyqiRGBToYUV422_8u_P3)},
      // BT.601 4:2:0 and 4:1:1
      {"wyqiBGRToYCbCr420_8u_C3P3R", Fam::Bt601, Src::C3, true, Dst::Planes420, 0, 0, 0, 0, false, P1, 2, 2, Warn::Odd, false, LC_CP3(wyqiBGRToYCbCr420_8u_C3P3R)},
      {"wyqiBGRToYCbCr420_8u_AC4P3R", Fam::Bt601, Src::C4, true, Dst::Planes420, 0, 0, 0, 0, false, P1, 2, 2, Warn::Odd, false, LC_CP3(wyqiBGRToYCbCr420_8u_AC4P3R)},
      {"wyqiBGRToYCrCb420_8u_C3P3R", Fam::Bt601, Src::C3, true, Dst::Planes420, 0, 0, 0, 0, true, P1, 2, 2, Warn::Odd, false, LC_CP3(wyqiBGRToYCrCb420_8u_C3P3R)},
      {"wyqiBGRToYCrCb420_8u_AC4P3R", Fam::Bt601, Src::C4, true, Dst::Planes420, 0, 0, 0, 0, true, P1, 2, 2, Warn::Odd, false, LC_CP3(wyqiBGRToYCrCb420_8u_AC4P3R)},
      {"wyqiRGBToYCrCb420_8u_AC4P3R", Fam::Bt601, Src::C4, false, Dst::Planes420, 0, 0, 0, 0, true, P1, 2, 2, Warn::Odd, false, LC_CP3(wyqiRGBToYCrCb420_8u_AC4P3R)},
      {"wyqiRGBToYCbCr420_8u_C3P3R", Fam::Bt601, Src::C3, false, Dst::Planes420, 0, 0, 0, 0, false, P2, 1, 1, Warn::Odd, false, LC_CP3(wyqiRGBToYCbCr420_8u_C3P3R)},
      {"wyqiBGRToYCbCr411_8u_C3P3R", Fam::Bt601, Src::C3, true, Dst::Planes411, 0, 0, 0, 0, false, P1, 4, 1, Warn::Width4, false, LC_CP3(wyqiBGRToYCbCr411_8u_C3P3R)},
      {"wyqiBGRToYCbCr411_8u_AC4P3R", Fam::Bt601, Src::C4, true, Dst::Planes411Luma, 0, 0, 0, 0, false, P1, 4, 1, Warn::Width4, false, LC_CP3(wyqiBGRToYCbCr411_8u_AC4P3R)},
      // YUV 4:2:0
      {"wyqiRGBToYUV420_8u_C3P3R", Fam::Yuv, Src::C3, false, Dst::Planes420, 0, 0, 0, 0, false, P2, 1, 1, Warn::Odd, false, LC_CP3(wyqiRGBToYUV420_8u_C3P3R)},
      {"wyqiRGBToYUV420_8u_C3P3", Fam::Yuv, Src::C3, false, Dst::Planes420, 0, 0, 0, 0, false, P2, 1, 1, Warn::Odd, true, LC_CP0(wyqiRGBToYUV420_8u_C3P3)},
      {"wyqiRGBToYUV420_8u_P3R", Fam::Yuv, Src::P3, false, Dst::Planes420, 0, 0, 0, 0, false, P2, 1, 1, Warn::Odd, false, LC_PP3(wyqiRGBToYUV420_8u_P3R)},
      {"wyqiRGBToYUV420_8u_P3", Fam::Yuv, Src::P3, false, Dst::Planes420, 0, 0, 0, 0, false, P2, 1, 1, Warn::Odd, true, LC_PP0(wyqiRGBToYUV420_8u_P3)},
      {"wyqiBGRToYUV420_8u_AC4P3R", Fam::Yuv, Src::C4, true, Dst::Planes420, 0, 0, 0, 0, false, P2, 1, 1, Warn::Odd, false, LC_CP3(wyqiBGRToYUV420_8u_AC4P3R)},
      // two-plane 4:2:0
      {"wyqiBGRToYCbCr420_8u_C3P2R", Fam::Bt601, Src::C3, true, Dst::TwoPlane420, 0, 0, 0, 0, false, P1, 1, 1, Warn::Odd, false, LC_P2(wyqiBGRToYCbCr420_8u_C3P2R)},
      {"wyqiBGRToYCbCr420_8u_AC4P2R", Fam::Bt601, Src::C4, true, Dst::TwoPlane420, 0, 0, 0, 0, false, P1, 1, 1, Warn::Odd, false, LC_P2(wyqiBGRToYCbCr420_8u_AC4P2R)},
      {"wyqiRGBToYCbCr420_8u_C3P2R", Fam::Bt601, Src::C3, false, Dst::TwoPlane420, 0, 0, 0, 0, false, P1, 1, 1, Warn::Odd, false, LC_P2(wyqiRGBToYCbCr420_8u_C3P2R)},
      {"wyqiRGBToYCbCr420_8u_C4P2R", Fam::Bt601, Src::C4, false, Dst::TwoPlane420, 0, 0, 0, 0, false, P1, 1, 1, Warn::Odd, false, LC_P2(wyqiRGBToYCbCr420_8u_C4P2R)},
      // BT.709
      {"wyqiBGRToYCbCr420_709CSC_8u_C3P3R", Fam::Csc, Src::C3, true, Dst::Planes420, 0, 0, 0, 0, false, P1, 2, 2, Warn::Odd, false, LC_CP3(wyqiBGRToYCbCr420_709CSC_8u_C3P3R)},
      {"wyqiBGRToYCbCr420_709CSC_8u_AC4P3R", Fam::Csc, Src::C4, true, Dst::Planes420, 0, 0, 0, 0, false, P1, 2, 2, Warn::Odd, false, LC_CP3(wyqiBGRToYCbCr420_709CSC_8u_AC4P3R)},
      {"wyqiBGRToYCbCr420_709CSC_8u_C3P2R", Fam::Csc, Src::C3, true, Dst::TwoPlane420, 0, 0, 0, 0, false, P1, 2, 2, Warn::Odd, false, LC_P2(wyqiBGRToYCbCr420_709CSC_8u_C3P2R)},
      {"wyqiBGRToYCbCr420_709CSC_8u_AC4P2R", Fam::Csc, Src::C4, true, Dst::TwoPlane420, 0, 0, 0, 0, false, P1, 2, 2, Warn::Odd, false, LC_P2(wyqiBGRToYCbCr420_709CSC_8u_AC4P2R)},
      {"wyqiBGRToYCrCb420_709CSC_8u_C3P3R", Fam::Csc, Src::C3, true, Dst::Planes420, 0, 0, 0, 0, true, P1, 2, 2, Warn::Odd, false, LC_CP3(wyqiBGRToYCrCb420_709CSC_8u_C3P3R)},
      {"wyqiBGRToYCrCb420_709CSC_8u_AC4P3R", Fam::Csc, Src::C4, true, Dst::Planes420, 0, 0, 0, 0, true, P1, 2, 2, Warn::Odd, false, LC_CP3(wyqiBGRToYCrCb420_709CSC_8u_AC4P3R)},
      {"wyqiBGRToCbYCr422_709HDTV_8u_C3C2R", Fam::Hdtv, Src::C3, true, Dst::C2, 1, 0, 3, 2, false, P1, 1, 1, Warn::Never, false, LC_C(wyqiBGRToCbYCr422_709HDTV_8u_C3C2R)},
      {"wyqiBGRToCbYCr422_709HDTV_8u_AC4C2R", Fam::Hdtv, Src::C4, true, Dst::C2, 1, 0, 3, 2, false, P1, 1, 1, Warn::Never, false, LC_C(wyqiBGRToCbYCr422_709HDTV_8u_AC4C2R)},
      {"wyqiBGRToYCbCr420_709HDTV_8u_AC4P3R", Fam::Hdtv, Src::C4, true, Dst::Planes420, 0, 0, 0, 0, false, P1, 2, 2, Warn::Odd, false, LC_CP3(wyqiBGRToYCbCr420_709HDTV_8u_AC4P3R)},
  };
  // The vector is const and never resized, so references to its rows stay valid between calls.
  return v;
}

}  // namespace lc
