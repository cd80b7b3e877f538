/* Every wyq domain header. */
#ifndef WYQ_WYQ_H
#define WYQ_WYQ_H
#include "wyq/wyqtypes.h"
#include "wyq/wyqimage.h"
#include "wyq/wyqvision.h"
#include "wyq/wyqsignal.h"
#include "wyq/wyqcolor.h"
#include "wyq/wyqvecmath.h"
#include "wyq/wyqcompress.h"
#include "wyq/wyqstring.h"
#endif
