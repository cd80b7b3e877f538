// The one-channel 64f Catmull-Rom groups of the two-lane builds (see catmull_rom.h), the lanes adding in
// the order the points of those builds add in: where two NaN taps meet, a lane passes on the NaN its
// point would.
#include "image/remap/catmull_rom.h"

WYQ_NS_BEGIN
namespace image {
namespace remap {
namespace {

struct CrGroupTaps : CrTaps {
  // Bit 3r + k − 1 and 11 + r as in addInOrder: every product before its row's sum so far but the fourth
  // tap's of row 1 and the second tap's of row 2, every row's weighted sum after the sum above.
  static constexpr uint32_t kSumOrder64 = 0xEDFu;
  // The lines ahead asked for (TapLinesAhead): this source holds only the groups, so no other row's code
  // moves with them.
  static constexpr bool kLinesAhead = true;
};

}  // namespace

int32_t catmullRomGroups64(const void* src, int32_t step, uint8_t* dst, const uint8_t* xm, const uint8_t* ym,
                           int32_t width, const Bounds& b, bool smooth) {
  if constexpr (kGroup64TwoLanes) {
    return smooth ? tapGroupRow64<void, true, CrGroupTaps, true>(src, step, dst, xm, ym, width, b)
                  : tapGroupRow64<void, false, CrGroupTaps, true>(src, step, dst, xm, ym, width, b);
  }
  return 0;
}

}  // namespace remap
}  // namespace image
WYQ_NS_END
