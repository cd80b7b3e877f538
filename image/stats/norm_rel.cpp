// The finishing rules of relative norms: the quotient (or its root) of the difference and reference
// quantities of one channel, and the values a zero reference gives.
#include "image/stats/norms.h"
#include "signal/math/scalar_math.h"

WYQ_NS_BEGIN
namespace image {
namespace stats {

bool relInt(double num, double den, bool root, double* out) {
  if (den != 0) {
    *out = root ? wyqsSqrtOne(num / den) : num / den;
    return false;
  }
  *out = num != 0 ? infinity64() : nan64();
  return true;
}

bool relFloat(double num, double den, bool root, double* out) {
  if (den >= kTinyRef) {
    *out = root ? wyqsSqrtOne(num / den) : num / den;
    return false;
  }
  *out = (num >= kTinyRef || num != num) ? infinity64() : nan64();
  return true;
}

}  // namespace stats
}  // namespace image
WYQ_NS_END
