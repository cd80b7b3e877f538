// Alpha compositing of unsigned 8-bit images: every form of the unsigned rule table.
#include "image/alpha/comp_u.h"

using namespace wyq::WYQ_CODE::image;
using namespace wyq::WYQ_CODE::image::alpha;

WYQ_ALPHA_U_ENTRIES(8u)
