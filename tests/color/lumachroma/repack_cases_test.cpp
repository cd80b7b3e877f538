// The repacking cases and their reference: each side read into luma and two chroma arrays at its
// subsampling, the rule or filter of the case applied as written in its definition, the result written
// into the destination layout over the rounded region.
#include <cstring>
#include <stdexcept>
#include <string>

#include "repacks.h"

namespace lcr {

// The table is a function-local static, built on the first call and kept until the program ends,
// so references to it or to its entries stay valid. Every entry joins what the reference code
// needs (kind, layouts, subsamplings) with how the function is called: a lambda and a type-erased
// pointer. The reference goes by the layout and subsampling columns, not by the name. The two
// 420ToYCrCb420 entries, for example, have L::P3 as destination, so their expected Cb goes to
// plane 1, while 411ToYCrCb420 has L::P3x and expects it in plane 2.
const std::vector<Case>& cases() {
  // A lambda has to cast its void* back to the exact type of the function named in the same entry,
  // since a call through any other function type is undefined; copying an entry means changing the
  // name in all three places. Three-plane sides are passed as pointer and step arrays, one- and
  // two-plane sides as separate pointer and step pairs. Only the two Kind::Slice entries hand
  // layout on; the others take it to share one signature.
  static const std::vector<Case> all = {
    {"wyqiYCbCr420To1620_8u_P3R", Kind::Res, L::P3, Sub::S420, L::P3, Sub::S1620, 4, 4, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr420To1620_8u_P3R)>(f)(io.sa(), io.ss, io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiYCbCr420To1620_8u_P3R)},
    {"wyqiYCbCr1620To420_8u_P3R", Kind::Res, L::P3, Sub::S1620, L::P3, Sub::S420, 4, 4, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr1620To420_8u_P3R)>(f)(io.sa(), io.ss, io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiYCbCr1620To420_8u_P3R)},
    {"wyqiYCbCr420To411_8u_P3R", Kind::Res, L::P3, Sub::S420, L::P3, Sub::S411, 4, 2, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr420To411_8u_P3R)>(f)(io.sa(), io.ss, io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiYCbCr420To411_8u_P3R)},
    {"wyqiYCbCr411To420_8u_P3R", Kind::Res, L::P3, Sub::S411, L::P3, Sub::S420, 4, 4, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr411To420_8u_P3R)>(f)(io.sa(), io.ss, io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiYCbCr411To420_8u_P3R)},
    {"wyqiCbYCr422ToYCbCr420_Interlace_8u_C2P3R", Kind::Int, L::C2U, Sub::S422, L::P3, Sub::S420, 2, 4, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiCbYCr422ToYCbCr420_Interlace_8u_C2P3R)>(f)(io.sp[0], io.ss[0], io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiCbYCr422ToYCbCr420_Interlace_8u_C2P3R)},
    {"wyqiYCbCr420To422_Interlace_8u_P3R", Kind::Int, L::P3, Sub::S420, L::P3, Sub::S422, 2, 4, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr420To422_Interlace_8u_P3R)>(f)(io.sa(), io.ss, io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiYCbCr420To422_Interlace_8u_P3R)},
    {"wyqiYCbCr420ToCbYCr422_Interlace_8u_P3C2R", Kind::Int, L::P3, Sub::S420, L::C2U, Sub::S422, 2, 4, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr420ToCbYCr422_Interlace_8u_P3C2R)>(f)(io.sa(), io.ss, io.dp[0], io.ds[0], r); },
     reinterpret_cast<void*>(&wyqiYCbCr420ToCbYCr422_Interlace_8u_P3C2R)},
    {"wyqiYCbCr422To420_Interlace_8u_P3R", Kind::Int, L::P3, Sub::S422, L::P3, Sub::S420, 2, 4, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr422To420_Interlace_8u_P3R)>(f)(io.sa(), io.ss, io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiYCbCr422To420_Interlace_8u_P3R)},
    {"wyqiYCbCr420ToYCbCr422_Filter_8u_P3R", Kind::Up, L::P3, Sub::S420, L::P3, Sub::S422, 2, 8, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr420ToYCbCr422_Filter_8u_P3R)>(f)(io.sa(), io.ss, io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiYCbCr420ToYCbCr422_Filter_8u_P3R)},
    {"wyqiYCrCb420ToYCbCr422_Filter_8u_P3R", Kind::Up, L::P3x, Sub::S420, L::P3, Sub::S422, 2, 8, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCrCb420ToYCbCr422_Filter_8u_P3R)>(f)(io.sa(), io.ss, io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiYCrCb420ToYCbCr422_Filter_8u_P3R)},
    {"wyqiYCbCr420ToYCbCr422_Filter_8u_P2P3R", Kind::Up, L::P2, Sub::S420, L::P3, Sub::S422, 2, 8, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr420ToYCbCr422_Filter_8u_P2P3R)>(f)(io.sp[0], io.ss[0], io.sp[1], io.ss[1], io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiYCbCr420ToYCbCr422_Filter_8u_P2P3R)},
    {"wyqiYCbCr420ToYCbCr422_Filter_8u_P2C2R", Kind::Slice, L::P2, Sub::S420, L::C2Y, Sub::S422, 2, 2, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr420ToYCbCr422_Filter_8u_P2C2R)>(f)(io.sp[0], io.ss[0], io.sp[1], io.ss[1], io.dp[0], io.ds[0], r, layout); },
     reinterpret_cast<void*>(&wyqiYCbCr420ToYCbCr422_Filter_8u_P2C2R)},
    {"wyqiYCbCr420ToYCrCb420_Filter_8u_P2P3R", Kind::Slice, L::P2, Sub::S420, L::P3, Sub::S420, 2, 2, Order::Split,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr420ToYCrCb420_Filter_8u_P2P3R)>(f)(io.sp[0], io.ss[0], io.sp[1], io.ss[1], io.da(), io.dsa(), r, layout); },
     reinterpret_cast<void*>(&wyqiYCbCr420ToYCrCb420_Filter_8u_P2P3R)},
    {"wyqiYCbCr422ToYCbCr420_8u_C2P3R", Kind::Move, L::C2Y, Sub::S422, L::P3, Sub::S420, 2, 2, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr422ToYCbCr420_8u_C2P3R)>(f)(io.sp[0], io.ss[0], io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiYCbCr422ToYCbCr420_8u_C2P3R)},
    {"wyqiYCrCb422ToYCbCr420_8u_C2P3R", Kind::Move, L::C2R, Sub::S422, L::P3, Sub::S420, 2, 2, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCrCb422ToYCbCr420_8u_C2P3R)>(f)(io.sp[0], io.ss[0], io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiYCrCb422ToYCbCr420_8u_C2P3R)},
    {"wyqiCbYCr422ToYCbCr420_8u_C2P3R", Kind::Move, L::C2U, Sub::S422, L::P3, Sub::S420, 2, 2, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiCbYCr422ToYCbCr420_8u_C2P3R)>(f)(io.sp[0], io.ss[0], io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiCbYCr422ToYCbCr420_8u_C2P3R)},
    {"wyqiYCbCr422ToYCbCr420_8u_P3P2R", Kind::Move, L::P3, Sub::S422, L::P2, Sub::S420, 2, 2, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr422ToYCbCr420_8u_P3P2R)>(f)(io.sa(), io.ss, io.dp[0], io.ds[0], io.dp[1], io.ds[1], r); },
     reinterpret_cast<void*>(&wyqiYCbCr422ToYCbCr420_8u_P3P2R)},
    {"wyqiYCbCr422ToYCbCr420_8u_P3R", Kind::Move, L::P3, Sub::S422, L::P3, Sub::S420, 2, 2, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr422ToYCbCr420_8u_P3R)>(f)(io.sa(), io.ss, io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiYCbCr422ToYCbCr420_8u_P3R)},
    {"wyqiYCbCr422ToYCbCr411_8u_C2P3R", Kind::Move, L::C2Y, Sub::S422, L::P3, Sub::S411, 4, 1, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr422ToYCbCr411_8u_C2P3R)>(f)(io.sp[0], io.ss[0], io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiYCbCr422ToYCbCr411_8u_C2P3R)},
    {"wyqiYCrCb422ToYCbCr411_8u_C2P3R", Kind::Move, L::C2R, Sub::S422, L::P3, Sub::S411, 4, kAny, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCrCb422ToYCbCr411_8u_C2P3R)>(f)(io.sp[0], io.ss[0], io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiYCrCb422ToYCbCr411_8u_C2P3R)},
    {"wyqiCbYCr422ToYCbCr411_8u_C2P3R", Kind::Move, L::C2U, Sub::S422, L::P3, Sub::S411, 4, kAny, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiCbYCr422ToYCbCr411_8u_C2P3R)>(f)(io.sp[0], io.ss[0], io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiCbYCr422ToYCbCr411_8u_C2P3R)},
    {"wyqiYCbCr422ToYCbCr411_8u_C2P2R", Kind::Move, L::C2Y, Sub::S422, L::P2, Sub::S411, 4, kAny, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr422ToYCbCr411_8u_C2P2R)>(f)(io.sp[0], io.ss[0], io.dp[0], io.ds[0], io.dp[1], io.ds[1], r); },
     reinterpret_cast<void*>(&wyqiYCbCr422ToYCbCr411_8u_C2P2R)},
    {"wyqiYCbCr422ToYCbCr411_8u_P3P2R", Kind::Move, L::P3, Sub::S422, L::P2, Sub::S411, 4, kAny, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr422ToYCbCr411_8u_P3P2R)>(f)(io.sa(), io.ss, io.dp[0], io.ds[0], io.dp[1], io.ds[1], r); },
     reinterpret_cast<void*>(&wyqiYCbCr422ToYCbCr411_8u_P3P2R)},
    {"wyqiYCbCr422ToYCbCr411_8u_P3R", Kind::Move, L::P3, Sub::S422, L::P3, Sub::S411, 4, kAny, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr422ToYCbCr411_8u_P3R)>(f)(io.sa(), io.ss, io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiYCbCr422ToYCbCr411_8u_P3R)},
    {"wyqiYCbCr420ToYCbCr422_8u_P2P3R", Kind::Move, L::P2, Sub::S420, L::P3, Sub::S422, 2, 2, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr420ToYCbCr422_8u_P2P3R)>(f)(io.sp[0], io.ss[0], io.sp[1], io.ss[1], io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiYCbCr420ToYCbCr422_8u_P2P3R)},
    {"wyqiYCbCr420ToYCbCr422_8u_P3R", Kind::Move, L::P3, Sub::S420, L::P3, Sub::S422, 2, 2, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr420ToYCbCr422_8u_P3R)>(f)(io.sa(), io.ss, io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiYCbCr420ToYCbCr422_8u_P3R)},
    {"wyqiYCrCb420ToYCbCr422_8u_P3R", Kind::Move, L::P3x, Sub::S420, L::P3, Sub::S422, 2, 2, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCrCb420ToYCbCr422_8u_P3R)>(f)(io.sa(), io.ss, io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiYCrCb420ToYCbCr422_8u_P3R)},
    {"wyqiYCbCr420ToYCbCr411_8u_P2P3R", Kind::Move, L::P2, Sub::S420, L::P3, Sub::S411, 4, 2, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr420ToYCbCr411_8u_P2P3R)>(f)(io.sp[0], io.ss[0], io.sp[1], io.ss[1], io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiYCbCr420ToYCbCr411_8u_P2P3R)},
    {"wyqiYCbCr420ToYCbCr411_8u_P3P2R", Kind::Move, L::P3, Sub::S420, L::P2, Sub::S411, 4, 2, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr420ToYCbCr411_8u_P3P2R)>(f)(io.sa(), io.ss, io.dp[0], io.ds[0], io.dp[1], io.ds[1], r); },
     reinterpret_cast<void*>(&wyqiYCbCr420ToYCbCr411_8u_P3P2R)},
    {"wyqiYCrCb420ToYCbCr411_8u_P3P2R", Kind::Move, L::P3x, Sub::S420, L::P2, Sub::S411, 4, 2, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCrCb420ToYCbCr411_8u_P3P2R)>(f)(io.sa(), io.ss, io.dp[0], io.ds[0], io.dp[1], io.ds[1], r); },
     reinterpret_cast<void*>(&wyqiYCrCb420ToYCbCr411_8u_P3P2R)},
    {"wyqiYCbCr411ToYCbCr420_8u_P2P3R", Kind::Move, L::P2, Sub::S411, L::P3, Sub::S420, 4, 2, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr411ToYCbCr420_8u_P2P3R)>(f)(io.sp[0], io.ss[0], io.sp[1], io.ss[1], io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiYCbCr411ToYCbCr420_8u_P2P3R)},
    {"wyqiYCbCr411ToYCrCb420_8u_P2P3R", Kind::Move, L::P2, Sub::S411, L::P3x, Sub::S420, 4, 2, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr411ToYCrCb420_8u_P2P3R)>(f)(io.sp[0], io.ss[0], io.sp[1], io.ss[1], io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiYCbCr411ToYCrCb420_8u_P2P3R)},
    {"wyqiYCbCr411ToYCbCr420_8u_P3P2R", Kind::Move, L::P3, Sub::S411, L::P2, Sub::S420, 4, 2, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr411ToYCbCr420_8u_P3P2R)>(f)(io.sa(), io.ss, io.dp[0], io.ds[0], io.dp[1], io.ds[1], r); },
     reinterpret_cast<void*>(&wyqiYCbCr411ToYCbCr420_8u_P3P2R)},
    {"wyqiYCbCr411ToYCbCr420_8u_P3R", Kind::Move, L::P3, Sub::S411, L::P3, Sub::S420, 4, 2, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr411ToYCbCr420_8u_P3R)>(f)(io.sa(), io.ss, io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiYCbCr411ToYCbCr420_8u_P3R)},
    {"wyqiYCbCr411ToYCbCr422_8u_P2C2R", Kind::Move, L::P2, Sub::S411, L::C2Y, Sub::S422, 4, kAny, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr411ToYCbCr422_8u_P2C2R)>(f)(io.sp[0], io.ss[0], io.sp[1], io.ss[1], io.dp[0], io.ds[0], r); },
     reinterpret_cast<void*>(&wyqiYCbCr411ToYCbCr422_8u_P2C2R)},
    {"wyqiYCbCr411ToYCbCr422_8u_P2P3R", Kind::Move, L::P2, Sub::S411, L::P3, Sub::S422, 4, kAny, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr411ToYCbCr422_8u_P2P3R)>(f)(io.sp[0], io.ss[0], io.sp[1], io.ss[1], io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiYCbCr411ToYCbCr422_8u_P2P3R)},
    {"wyqiYCbCr411ToYCbCr422_8u_P3C2R", Kind::Move, L::P3, Sub::S411, L::C2Y, Sub::S422, 4, kAny, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr411ToYCbCr422_8u_P3C2R)>(f)(io.sa(), io.ss, io.dp[0], io.ds[0], r); },
     reinterpret_cast<void*>(&wyqiYCbCr411ToYCbCr422_8u_P3C2R)},
    {"wyqiYCbCr411ToYCrCb422_8u_P3C2R", Kind::Move, L::P3, Sub::S411, L::C2R, Sub::S422, 4, kAny, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr411ToYCrCb422_8u_P3C2R)>(f)(io.sa(), io.ss, io.dp[0], io.ds[0], r); },
     reinterpret_cast<void*>(&wyqiYCbCr411ToYCrCb422_8u_P3C2R)},
    {"wyqiYCbCr411ToYCbCr422_8u_P3R", Kind::Move, L::P3, Sub::S411, L::P3, Sub::S422, 4, kAny, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr411ToYCbCr422_8u_P3R)>(f)(io.sa(), io.ss, io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiYCbCr411ToYCbCr422_8u_P3R)},
    {"wyqiYCbCr411ToYCrCb422_8u_P3R", Kind::Move, L::P3, Sub::S411, L::P3x, Sub::S422, 4, kAny, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr411ToYCrCb422_8u_P3R)>(f)(io.sa(), io.ss, io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiYCbCr411ToYCrCb422_8u_P3R)},
    {"wyqiYCbCr422ToCbYCr422_8u_C2R", Kind::Move, L::C2Y, Sub::S422, L::C2U, Sub::S422, 2, 1, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr422ToCbYCr422_8u_C2R)>(f)(io.sp[0], io.ss[0], io.dp[0], io.ds[0], r); },
     reinterpret_cast<void*>(&wyqiYCbCr422ToCbYCr422_8u_C2R)},
    {"wyqiCbYCr422ToYCbCr422_8u_C2R", Kind::Move, L::C2U, Sub::S422, L::C2Y, Sub::S422, 2, 1, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiCbYCr422ToYCbCr422_8u_C2R)>(f)(io.sp[0], io.ss[0], io.dp[0], io.ds[0], r); },
     reinterpret_cast<void*>(&wyqiCbYCr422ToYCbCr422_8u_C2R)},
    {"wyqiYCbCr422ToYCbCr420_8u_C2P2R", Kind::Move, L::C2Y, Sub::S422, L::P2, Sub::S420, 2, 2, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr422ToYCbCr420_8u_C2P2R)>(f)(io.sp[0], io.ss[0], io.dp[0], io.ds[0], io.dp[1], io.ds[1], r); },
     reinterpret_cast<void*>(&wyqiYCbCr422ToYCbCr420_8u_C2P2R)},
    {"wyqiYCbCr422ToYCrCb420_8u_C2P2R", Kind::Move, L::C2Y, Sub::S422, L::P2r, Sub::S420, 2, 2, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr422ToYCrCb420_8u_C2P2R)>(f)(io.sp[0], io.ss[0], io.dp[0], io.ds[0], io.dp[1], io.ds[1], r); },
     reinterpret_cast<void*>(&wyqiYCbCr422ToYCrCb420_8u_C2P2R)},
    {"wyqiCbYCr422ToYCbCr420_8u_C2P2R", Kind::Move, L::C2U, Sub::S422, L::P2, Sub::S420, 2, 2, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiCbYCr422ToYCbCr420_8u_C2P2R)>(f)(io.sp[0], io.ss[0], io.dp[0], io.ds[0], io.dp[1], io.ds[1], r); },
     reinterpret_cast<void*>(&wyqiCbYCr422ToYCbCr420_8u_C2P2R)},
    {"wyqiYCbCr422ToYCrCb420_8u_C2P3R", Kind::Move, L::C2Y, Sub::S422, L::P3x, Sub::S420, 2, 2, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr422ToYCrCb420_8u_C2P3R)>(f)(io.sp[0], io.ss[0], io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiYCbCr422ToYCrCb420_8u_C2P3R)},
    {"wyqiCbYCr422ToYCrCb420_8u_C2P3R", Kind::Move, L::C2U, Sub::S422, L::P3x, Sub::S420, 2, 2, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiCbYCr422ToYCrCb420_8u_C2P3R)>(f)(io.sp[0], io.ss[0], io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiCbYCr422ToYCrCb420_8u_C2P3R)},
    {"wyqiYCbCr420ToYCbCr422_8u_P2C2R", Kind::Move, L::P2, Sub::S420, L::C2Y, Sub::S422, 2, 2, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr420ToYCbCr422_8u_P2C2R)>(f)(io.sp[0], io.ss[0], io.sp[1], io.ss[1], io.dp[0], io.ds[0], r); },
     reinterpret_cast<void*>(&wyqiYCbCr420ToYCbCr422_8u_P2C2R)},
    {"wyqiYCbCr420ToCbYCr422_8u_P2C2R", Kind::Move, L::P2, Sub::S420, L::C2U, Sub::S422, 2, 2, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr420ToCbYCr422_8u_P2C2R)>(f)(io.sp[0], io.ss[0], io.sp[1], io.ss[1], io.dp[0], io.ds[0], r); },
     reinterpret_cast<void*>(&wyqiYCbCr420ToCbYCr422_8u_P2C2R)},
    {"wyqiYCrCb420ToYCbCr420_8u_P3P2R", Kind::Move, L::P3x, Sub::S420, L::P2, Sub::S420, 2, 2, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCrCb420ToYCbCr420_8u_P3P2R)>(f)(io.sa(), io.ss, io.dp[0], io.ds[0], io.dp[1], io.ds[1], r); },
     reinterpret_cast<void*>(&wyqiYCrCb420ToYCbCr420_8u_P3P2R)},
    {"wyqiYCrCb420ToYCbCr422_8u_P3C2R", Kind::Move, L::P3x, Sub::S420, L::C2Y, Sub::S422, 2, 2, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCrCb420ToYCbCr422_8u_P3C2R)>(f)(io.sa(), io.ss, io.dp[0], io.ds[0], r); },
     reinterpret_cast<void*>(&wyqiYCrCb420ToYCbCr422_8u_P3C2R)},
    {"wyqiYCrCb420ToCbYCr422_8u_P3C2R", Kind::Move, L::P3x, Sub::S420, L::C2U, Sub::S422, 2, 2, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCrCb420ToCbYCr422_8u_P3C2R)>(f)(io.sa(), io.ss, io.dp[0], io.ds[0], r); },
     reinterpret_cast<void*>(&wyqiYCrCb420ToCbYCr422_8u_P3C2R)},
    {"wyqiYCbCr422_8u_P3C2R", Kind::Move, L::P3, Sub::S422, L::C2Y, Sub::S422, 2, 1, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr422_8u_P3C2R)>(f)(io.sa(), io.ss, io.dp[0], io.ds[0], r); },
     reinterpret_cast<void*>(&wyqiYCbCr422_8u_P3C2R)},
    {"wyqiYCbCr422ToYCrCb422_8u_P3C2R", Kind::Move, L::P3, Sub::S422, L::C2R, Sub::S422, 2, kAny, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr422ToYCrCb422_8u_P3C2R)>(f)(io.sa(), io.ss, io.dp[0], io.ds[0], r); },
     reinterpret_cast<void*>(&wyqiYCbCr422ToYCrCb422_8u_P3C2R)},
    {"wyqiYCrCb422ToYCbCr422_8u_C2P3R", Kind::Move, L::C2R, Sub::S422, L::P3, Sub::S422, 2, 1, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCrCb422ToYCbCr422_8u_C2P3R)>(f)(io.sp[0], io.ss[0], io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiYCrCb422ToYCbCr422_8u_C2P3R)},
    {"wyqiCbYCr422ToYCbCr422_8u_C2P3R", Kind::Move, L::C2U, Sub::S422, L::P3, Sub::S422, 2, 1, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiCbYCr422ToYCbCr422_8u_C2P3R)>(f)(io.sp[0], io.ss[0], io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiCbYCr422ToYCbCr422_8u_C2P3R)},
    {"wyqiYCbCr422ToYCrCb422_8u_C2R", Kind::Move, L::C2Y, Sub::S422, L::C2R, Sub::S422, 2, kAny, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr422ToYCrCb422_8u_C2R)>(f)(io.sp[0], io.ss[0], io.dp[0], io.ds[0], r); },
     reinterpret_cast<void*>(&wyqiYCbCr422ToYCrCb422_8u_C2R)},
    {"wyqiYCbCr420_8u_P2P3R", Kind::Move, L::P2, Sub::S420, L::P3, Sub::S420, 2, 2, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr420_8u_P2P3R)>(f)(io.sp[0], io.ss[0], io.sp[1], io.ss[1], io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiYCbCr420_8u_P2P3R)},
    {"wyqiYCbCr420_8u_P3P2R", Kind::Move, L::P3, Sub::S420, L::P2, Sub::S420, 2, 2, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr420_8u_P3P2R)>(f)(io.sa(), io.ss, io.dp[0], io.ds[0], io.dp[1], io.ds[1], r); },
     reinterpret_cast<void*>(&wyqiYCbCr420_8u_P3P2R)},
    {"wyqiYCbCr411_8u_P2P3R", Kind::Move, L::P2, Sub::S411, L::P3, Sub::S411, 4, kAny, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr411_8u_P2P3R)>(f)(io.sp[0], io.ss[0], io.sp[1], io.ss[1], io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiYCbCr411_8u_P2P3R)},
    {"wyqiYCbCr411_8u_P3P2R", Kind::Move, L::P3, Sub::S411, L::P2, Sub::S411, 4, kAny, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr411_8u_P3P2R)>(f)(io.sa(), io.ss, io.dp[0], io.ds[0], io.dp[1], io.ds[1], r); },
     reinterpret_cast<void*>(&wyqiYCbCr411_8u_P3P2R)},
    {"wyqiYCbCr422ToCbYCr422_8u_P3C2R", Kind::Move, L::P3, Sub::S422, L::C2U, Sub::S422, 2, 1, Order::WarnOddWidth,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr422ToCbYCr422_8u_P3C2R)>(f)(io.sa(), io.ss, io.dp[0], io.ds[0], r); },
     reinterpret_cast<void*>(&wyqiYCbCr422ToCbYCr422_8u_P3C2R)},
    {"wyqiYCbCr422_8u_C2P3R", Kind::Move, L::C2Y, Sub::S422, L::P3, Sub::S422, 2, 1, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr422_8u_C2P3R)>(f)(io.sp[0], io.ss[0], io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiYCbCr422_8u_C2P3R)},
    {"wyqiYCbCr420ToYCrCb420_8u_P2P3R", Kind::Move, L::P2, Sub::S420, L::P3, Sub::S420, 2, 2, Order::Split,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr420ToYCrCb420_8u_P2P3R)>(f)(io.sp[0], io.ss[0], io.sp[1], io.ss[1], io.da(), io.dsa(), r); },
     reinterpret_cast<void*>(&wyqiYCbCr420ToYCrCb420_8u_P2P3R)},
    {"wyqiYCbCr422ToGray_8u_C2C1R", Kind::Gray, L::C2Y, Sub::S422, L::G, Sub::S422, 1, 1, Order::Pointers,
     [](void* f, Io& io, Size2D r, int32_t layout) { (void)layout; return reinterpret_cast<decltype(&wyqiYCbCr422ToGray_8u_C2C1R)>(f)(io.sp[0], io.ss[0], io.dp[0], io.ds[0], r); },
     reinterpret_cast<void*>(&wyqiYCbCr422ToGray_8u_C2C1R)},
  };
  return all;
}

// Linear search by exact, case-sensitive name. The result refers into the static table, so it may
// be kept without copying.
const Case& byName(const char* name) {
  for (const Case& c : cases())
    if (std::strcmp(c.name, name) == 0) return c;
  // A misspelt name throws instead of returning some default entry, so a test cannot go on with
  // the wrong conversion.
  throw std::runtime_error(std::string("no case ") + name);
}

namespace {

// These layouts hold luma and chroma in one plane, four bytes for each two pixels, and so always
// carry chroma at half width with one chroma row per luma row.
bool packed(L l) { return l == L::C2Y || l == L::C2U || l == L::C2R; }
// Luma in plane 0 and both chroma components interleaved in plane 1; P2 and P2r differ only in
// which component comes first.
bool twoPlane(L l) { return l == L::P2 || l == L::P2r; }
// Chroma samples a row and chroma rows of a subsampling.
void chromaSize(Sub s, int w, int h, int& cw, int& ch) {
  // Divisions round down, so a partial block at the right or bottom edge gets no chroma sample:
  // width 10 at S411 gives 2 samples, not 3. Nothing else sets cw and ch, so a new subsampling
  // needs its own case here.
  switch (s) {
    case Sub::S422: cw = w / 2, ch = h; break;
    case Sub::S420: cw = w / 2, ch = h / 2; break;
    case Sub::S411: cw = w / 4, ch = h; break;
    case Sub::S1620: cw = w / 4, ch = h / 4; break;
  }
}
// Allocates zero-filled planes for one side, in the order View relies on: luma or packed data
// first, then the interleaved chroma plane or the two separate ones. An 8 x 4 image at S420 gets
// an 8 x 4 luma plane and either two 4 x 2 chroma planes or one of 8 x 2 bytes. The two above
// counts reserve extra rows before row 0 for slices that reach into the previous one.
Img planesOf(L l, Sub s, int w, int h, int lumaAbove, int chromaAbove) {
  int cw, ch;
  chromaSize(s, w, h, cw, ch);
  Img img;
  // The rows field counts only the rows from 0 downwards; those above are added in the allocation
  // alone. The size_t cast comes first so that the product is not computed in int.
  auto add = [&](int bytes, int rows, int above) {
    Plane p;
    p.bytes = bytes, p.rows = rows, p.above = above;
    p.b.assign(size_t(bytes) * (rows + above), 0);
    img.push_back(p);
  };
  if (packed(l)) {
    // A packed row takes two bytes a pixel and brings its chroma along, so lumaAbove covers both
    // and chromaAbove does not apply.
    add(2 * w, h, lumaAbove);
  } else if (l == L::G) {
    add(w, h, 0);
  } else {
    add(w, h, lumaAbove);
    if (twoPlane(l)) {
      // One plane with both components side by side, hence twice the sample count in bytes.
      add(2 * cw, ch, chromaAbove);
    } else {
      add(cw, ch, chromaAbove);
      add(cw, ch, chromaAbove);
    }
  }
  return img;
}

// Byte positions of Y0, Cb, Y1, Cr in a packed group.
struct Order4 {
  int y0, cb, y1, cr;
};
// Gives the byte offsets within the four bytes that cover two pixels. It is asked only for packed
// layouts; the default branch stands for C2Y.
Order4 orderOf(L l) {
  switch (l) {
    // Bytes run Cb, Y0, Cr, Y1, so luma sits at the odd offsets.
    case L::C2U: return {1, 0, 3, 2};
    // Bytes run Y0, Cr, Y1, Cb: the C2Y order with the two chroma bytes exchanged.
    case L::C2R: return {0, 3, 2, 1};
    default: return {0, 1, 2, 3};
  }
}

// Luma and chroma of one side at its subsampling, rows may be negative (the rows above a slice).
struct View {
  // The view owns nothing and must not outlive the images it points to. It knows the layout but
  // not the subsampling, so chroma rows and columns passed to it are always counted in the grid of
  // its own side, and the caller does the scaling between the two sides.
  L l;
  // Null for a read-only view: setY and setC go through this pointer and may be called only on the
  // destination view, while reads go through cimg.
  Img* img;
  const Img* cimg;
  const Plane& pl(int i) const { return (*cimg)[i]; }
  // Const because the view itself does not change; the image behind the pointer does.
  Plane& wpl(int i) const { return (*img)[i]; }
  // Luma at pixel x of row r. In a packed row x / 2 picks the four-byte group and the parity of x
  // picks one of its two luma bytes: x = 5 in C2U is group 2, byte 8 + 3 = 11.
  int y(int r, int x) const {
    if (packed(l)) {
      const Order4 o = orderOf(l);
      return pl(0).at(r, 4 * (x / 2) + (x % 2 ? o.y1 : o.y0));
    }
    return pl(0).at(r, x);
  }
  // Writes to the position y reads from, so the two index expressions must be kept the same. The
  // value is cut to eight bits without clamping; callers pass 0 to 255.
  void setY(int r, int x, int v) const {
    if (packed(l)) {
      const Order4 o = orderOf(l);
      wpl(0).at(r, 4 * (x / 2) + (x % 2 ? o.y1 : o.y0)) = uint8_t(v);
    } else {
      wpl(0).at(r, x) = uint8_t(v);
    }
  }
  // comp 0 Cb, 1 Cr.
  int c(int comp, int r, int k) const {
    // Maps a component and sample number to a plane and byte. P3x swaps the planes, so Cb comes
    // from plane 2 and Cr from plane 1. P2r swaps the bytes in each pair, so for k = 3 Cb is byte
    // 7 and Cr byte 6.
    switch (l) {
      case L::C2Y: case L::C2U: case L::C2R: { const Order4 o = orderOf(l); return pl(0).at(r, 4 * k + (comp ? o.cr : o.cb)); }
      case L::P3: return pl(1 + comp).at(r, k);
      case L::P3x: return pl(2 - comp).at(r, k);
      case L::P2: return pl(1).at(r, 2 * k + comp);
      case L::P2r: return pl(1).at(r, 2 * k + 1 - comp);
      case L::G: break;
    }
    // Reached by the gray layout, which has no chroma.
    return 0;
  }
  // Mirror of c: each layout must address the same byte in both, or expected chroma would land in
  // the wrong component. For the gray layout it writes nothing.
  void setC(int comp, int r, int k, int v) const {
    const uint8_t b = uint8_t(v);
    switch (l) {
      case L::C2Y: case L::C2U: case L::C2R: { const Order4 o = orderOf(l); wpl(0).at(r, 4 * k + (comp ? o.cr : o.cb)) = b; break; }
      case L::P3: wpl(1 + comp).at(r, k) = b; break;
      case L::P3x: wpl(2 - comp).at(r, k) = b; break;
      case L::P2: wpl(1).at(r, 2 * k + comp) = b; break;
      case L::P2r: wpl(1).at(r, 2 * k + 1 - comp) = b; break;
      case L::G: break;
    }
  }
};

// Average of two samples with halves rounded up, so up(2, 3) is 3. Nesting it rounds at each step:
// up(0, up(0, 1)) is 1 although the weighted mean is only 0.25. The filters below therefore depend
// on the exact nesting and cannot be folded into one weighted sum.
int up(int x, int y) { return (x + y + 1) >> 1; }

// Expected result of the conversions that compute no new values. Luma is copied, and each chroma
// sample is dropped, repeated or moved according to the pair of subsamplings. Changes of layout
// and of Cb and Cr order need no code here because the two views resolve them.
void moveRef(const Case& c, const View& s, const View& d, int W, int H) {
  for (int r = 0; r < H; ++r)
    for (int x = 0; x < W; ++x) d.setY(r, x, s.y(r, x));
  // A gray destination has a luma plane only, so there is nothing further to write.
  if (c.kind == Kind::Gray) return;
  int cw, ch;
  // The loops walk the source chroma grid, and every branch works out where a source sample goes
  // in the destination. A pair of subsamplings without a branch would leave the destination chroma
  // untouched.
  chromaSize(c.ssub, W, H, cw, ch);
  for (int comp = 0; comp < 2; ++comp)
    for (int r = 0; r < ch; ++r)
      for (int k = 0; k < cw; ++k) {
        const int v = s.c(comp, r, k);
        if (c.ssub == c.dsub) {
          // Same grid on both sides: only the arrangement in memory can differ.
          d.setC(comp, r, k, v);
        } else if (c.ssub == Sub::S422 && c.dsub == Sub::S420) {  // keep the even rows
          // Source row 2 becomes row 1, and row 3 is dropped without averaging.
          if (r % 2 == 0) d.setC(comp, r / 2, k, v);
        } else if (c.ssub == Sub::S422 && c.dsub == Sub::S411) {  // keep the even columns
          // Source column 2 becomes column 1, and column 3 is dropped.
          if (k % 2 == 0) d.setC(comp, r, k / 2, v);
        } else if (c.ssub == Sub::S420 && c.dsub == Sub::S422) {  // repeat rows
          // Each source row fills two destination rows; this stays inside the plane because H was
          // rounded down to even for the S420 side.
          d.setC(comp, 2 * r, k, v), d.setC(comp, 2 * r + 1, k, v);
        } else if (c.ssub == Sub::S411 && c.dsub == Sub::S422) {  // repeat columns
          d.setC(comp, r, 2 * k, v), d.setC(comp, r, 2 * k + 1, v);
        } else if (c.ssub == Sub::S420 && c.dsub == Sub::S411) {  // the right sample moves down
          // Both grids hold the same number of samples, W * H / 8 a component, so nothing is lost:
          // a horizontal pair becomes a vertical one. Sample (row 1, column 3) goes to row 2 * 1 +
          // 1 = 3, column 1.
          d.setC(comp, 2 * r + k % 2, k / 2, v);
        } else if (c.ssub == Sub::S411 && c.dsub == Sub::S420) {  // the lower sample moves right
          // Exact inverse of the branch above: row 3, column 1 goes back to row 1, column 3.
          d.setC(comp, r / 2, 2 * k + r % 2, v);
        }
      }
}

// Expected result of the Kind::Res cases. It indexes the planes directly instead of through a
// view, which works because all of these cases have layout P3 on both sides; another layout would
// need views here. The branch is chosen by the coarse side, first as destination and then as
// source, and both chroma planes get the same treatment.
void resampleRef(const Case& c, const Img& src, Img& dst, int W, int H) {
  for (int r = 0; r < H; ++r)
    for (int x = 0; x < W; ++x) dst[0].at(r, x) = src[0].at(r, x);
  // Chroma width of the S411 or S1620 side; the S420 side has 2 * n samples a row.
  const int n = W / 4;
  for (int p = 1; p < 3; ++p) {
    const Plane& s = src[p];
    Plane& d = dst[p];
    // From S420 down to S1620: the upper left sample of each 2 x 2 block is kept, with no
    // averaging.
    if (c.dsub == Sub::S1620) {
      for (int i = 0; i < H / 4; ++i)
        for (int j = 0; j < n; ++j) d.at(i, j) = s.at(2 * i, 2 * j);
    } else if (c.dsub == Sub::S411) {
      // From S420 to S411: odd columns are dropped and the rows doubled. Even output rows copy a
      // source row, odd ones average it with the next, and the last row is repeated because there
      // is none below it. A column of 10, 13 becomes 10, 12, 13, 13.
      const int R = H / 2;
      for (int r = 0; r < R; ++r)
        for (int k = 0; k < n; ++k) {
          d.at(2 * r, k) = s.at(r, 2 * k);
          d.at(2 * r + 1, k) = uint8_t(r < R - 1 ? up(s.at(r, 2 * k), s.at(r + 1, 2 * k)) : s.at(r, 2 * k));
        }
    } else if (c.ssub == Sub::S411) {
      // From S411 to S420: odd rows are dropped and the columns doubled, odd columns averaging a
      // sample with its right neighbour. The last sample of a row is repeated, so nothing past
      // column n - 1 is read.
      for (int j = 0; j < H / 2; ++j)
        for (int k = 0; k < n; ++k) {
          const int a = s.at(2 * j, k);
          d.at(j, 2 * k) = uint8_t(a);
          d.at(j, 2 * k + 1) = uint8_t(k < n - 1 ? up(a, s.at(2 * j, k + 1)) : a);
        }
    } else {  // 1620 to 4:2:0
      // Both directions are doubled. Each source sample yields a 2 x 2 block: itself, the average
      // to the right, the average downwards, and the average of all four neighbours.
      const int R = H / 4;
      for (int r = 0; r < R; ++r)
        for (int k = 0; k < n; ++k) {
          const int a = s.at(r, k);
          const bool last = k == n - 1;
          d.at(2 * r, 2 * k) = uint8_t(a);
          d.at(2 * r, 2 * k + 1) = uint8_t(last ? a : up(a, s.at(r, k + 1)));
          // In the bottom row of blocks both lower samples take the source value itself, so the
          // lower right one is not a repeat of the average above it. With a = 10 and a right
          // neighbour of 20 the block is 10, 15 over 10, 10.
          if (r == R - 1) {
            d.at(2 * r + 1, 2 * k) = d.at(2 * r + 1, 2 * k + 1) = uint8_t(a);
          } else {
            const int cc = s.at(r + 1, k);
            d.at(2 * r + 1, 2 * k) = uint8_t(up(a, cc));
            // The two horizontal averages are formed first and then averaged, with rounding at
            // both stages: samples 0, 1 over 0, 0 give up(1, 0) = 1, where a single rounding of
            // the sum would give 0. In the last column only the vertical average remains.
            d.at(2 * r + 1, 2 * k + 1) =
                uint8_t(last ? up(a, cc) : up(up(a, s.at(r, k + 1)), up(cc, s.at(r + 1, k + 1))));
          }
        }
    }
  }
}

// Expected result of the interlaced cases, where even and odd rows belong to two separate fields.
// No chroma output mixes the parities: even destination rows are built from even source rows only,
// and odd from odd. H must be a multiple of 4 and at least 4, which rounded and the early return
// in reference provide.
void interlaceRef(const Case& c, const View& s, const View& d, int W, int H) {
  for (int r = 0; r < H; ++r)
    for (int x = 0; x < W; ++x) d.setY(r, x, s.y(r, x));
  for (int comp = 0; comp < 2; ++comp)
    for (int k = 0; k < W / 2; ++k) {
      auto S = [&](int r) { return s.c(comp, r, k); };
      if (c.ssub == Sub::S422) {
        for (int g = 0; g < H / 4; ++g) {
          // Four source rows give two. The even output weighs rows 0 and 2 of the group 3 : 1, so
          // 10 and 20 give (30 + 20 + 2) >> 2 = 13.
          d.setC(comp, 2 * g, k, (3 * S(4 * g) + S(4 * g + 2) + 2) >> 2);
          // The odd output weighs rows 1 and 3 the other way, 1 : 3, so 10 and 20 give (10 + 60 +
          // 2) >> 2 = 18.
          d.setC(comp, 2 * g + 1, k, (S(4 * g + 1) + 3 * S(4 * g + 3) + 2) >> 2);
        }
      } else {
        // Number of chroma rows in each field of the S420 source; the destination has 4 * m rows.
        const int m = H / 4;
        // The first row of each field has no earlier row to blend with and is copied.
        d.setC(comp, 0, k, S(0)), d.setC(comp, 1, k, S(1));
        // Each step fills rows 4t + 2 to 4t + 5 between two neighbouring rows of each field. With
        // m = 1 it does not run, and the copies before and after it cover all four rows.
        for (int t = 0; t + 1 < m; ++t) {
          // Weights sum to 8 and the added 4 rounds to nearest. If both fields step from 0 to 80,
          // the even rows get 30 and 70 and the odd rows 10 and 50; the positions differ because
          // the fields are offset from each other.
          d.setC(comp, 4 * t + 2, k, (5 * S(2 * t) + 3 * S(2 * t + 2) + 4) >> 3);
          d.setC(comp, 4 * t + 3, k, (7 * S(2 * t + 1) + S(2 * t + 3) + 4) >> 3);
          d.setC(comp, 4 * t + 4, k, (S(2 * t) + 7 * S(2 * t + 2) + 4) >> 3);
          d.setC(comp, 4 * t + 5, k, (3 * S(2 * t + 1) + 5 * S(2 * t + 3) + 4) >> 3);
        }
        // The last row of each field is copied too, completing the 4 * m rows. With m = 0 these
        // indices would be negative, so an empty region must not get this far.
        d.setC(comp, 4 * m - 2, k, S(2 * m - 2)), d.setC(comp, 4 * m - 1, k, S(2 * m - 1));
      }
    }
}

// Expected result of the Kind::Up cases: chroma rows are doubled, even output rows copying a
// source row and odd ones interpolating between two with weights -1, 9, 9, -1 over 16. Chroma
// columns are unchanged, as both sides have W / 2.
void upsampleRef(const View& s, const View& d, int W, int H) {
  for (int r = 0; r < H; ++r)
    for (int x = 0; x < W; ++x) d.setY(r, x, s.y(r, x));
  const int M = H / 2;
  for (int comp = 0; comp < 2; ++comp)
    for (int k = 0; k < W / 2; ++k) {
      // Rows outside the image are replaced by the nearest edge row, so the four-row filter needs
      // no special case at the top or bottom.
      auto S = [&](int m) { return s.c(comp, m < 0 ? 0 : m >= M ? M - 1 : m, k); };
      for (int m = 0; m < M; ++m) {
        // The weights add up to 16, so a flat area keeps its value; the 8 rounds to nearest.
        int v = 9 * (S(m) + S(m + 1)) - (S(m - 1) + S(m + 2)) + 8;
        // Plain C++ division would round towards zero: -1 / 16 is 0, while this gives -(16 / 16) =
        // -1, as an arithmetic shift would.
        v = v < 0 ? -((-v + 15) / 16) : v / 16;  // floor division by 16
        d.setC(comp, 2 * m, k, S(m));
        // The negative outer weights can leave the byte range, and setC only truncates, so the
        // clamp is needed. Two middle rows of 255 between rows of 0 give 4598 / 16 = 287, stored
        // as 255; the reverse gives -32, stored as 0.
        d.setC(comp, 2 * m + 1, k, v < 0 ? 0 : v > 255 ? 255 : v);
      }
    }
}

// The rows of a slice or whole image, one form per row kind, by the tables of the sliced conversions.
enum class F { Top, Y, YC, Bot };
// Expected result of the Kind::Slice cases. It first lists the output rows, with a filter form for
// each luma row and two source rows to average for each chroma row, and then evaluates the lists.
// A row can be filtered only once the one below it is known, so a slice that is not the last holds
// back its final two luma rows and the next slice writes them as rows -2 and -1.
void sliceRef(const Case& c, const View& s, const View& d, int W, int H, int32_t layout) {
  // The whole image needs the bits 1, 4 and 16 all set, and further bits do not matter. Otherwise
  // layout is compared with 1 and 4 exactly, and any other value takes the branch of the last
  // slice.
  const bool whole = (layout & 21) == 21, pk = packed(c.dst);
  // All forms weigh the row and its neighbours vertically; they differ in which neighbours exist
  // and in the order of rounding.
  auto luma = [&](F f, int r, int x) {
    const int b = s.y(r, x);
    switch (f) {
      // No row above: the row counts three times and the one below once.
      case F::Top: return up(b, up(b, s.y(r + 1, x)));
      // Counterpart of Top for the last row, reading only the row above.
      case F::Bot: return up(up(s.y(r - 1, x), b), b);
      // Weights 1 : 2 : 1, made from two averages that both include the middle row.
      case F::Y: return up(up(s.y(r - 1, x), b), up(b, s.y(r + 1, x)));
      // Same weights as Y but the outer rows are averaged first, which can round differently: 1,
      // 0, 3 from top to bottom gives up(2, 0) = 1 here and up(1, 2) = 2 in form Y.
      case F::YC: return up(up(s.y(r - 1, x), s.y(r + 1, x)), b);
    }
    return 0;
  };
  std::vector<std::pair<int, F>> lrows;  // output luma rows and forms
  std::vector<std::pair<int, std::pair<int, int>>> crows;  // chroma output rows (packed: per luma row), averaged rows
  // Inclusive at both ends; when b is less than a it adds nothing, which the two-row images rely
  // on.
  auto lumaRange = [&](int a, int b, F f) { for (int r = a; r <= b; ++r) lrows.push_back({r, f}); };
  // Complete set of rows from the top edge to the bottom edge. A packed first slice of only two
  // rows is handled like a whole image, so both its rows are written.
  if (whole || (pk && layout == 1 && H == 2)) {
    lrows.push_back({0, F::Top});
    lumaRange(1, H - 2, F::Y);
    lrows.push_back({H - 1, F::Bot});
  } else if (layout == 1) {
    lrows.push_back({0, F::Top});
    // Stops at H - 3 because the last two rows are left to the next slice. The inner rows use a
    // different rounding order for a planar destination than for a packed one.
    lumaRange(1, H - 3, pk ? F::Y : F::YC);
  } else if (layout == 4) {
    // Middle slice: H rows again, shifted up by two. Row -2 reads row -3, which is why the source
    // planes carry three luma rows above.
    lumaRange(-2, H - 3, F::Y);
  } else {
    // Last slice: the two rows held back, then everything down to the bottom edge, H + 2 rows in
    // all.
    lumaRange(-2, H - 2, F::Y);
    lrows.push_back({H - 1, F::Bot});
  }
  // Index of the last chroma row of the S420 source.
  const int last = H / 2 - 1;
  if (pk) {
    // A packed destination has chroma in every luma row, so each entry of lrows needs one. The
    // shift takes output row -1 to chroma row -1, where -1 / 2 would give 0 and miss the row above
    // the slice.
    for (auto& lr : lrows) {
      const int j = lr.first >> 1;  // floor
      // Normally a chroma row is averaged with the one below it.
      std::pair<int, int> a{j, j + 1};
      // With a single chroma row both indices are 0, and since up(a, a) is a, the row is copied.
      // At the bottom edge, where j + 1 does not exist, the pair moves up by one instead.
      if (H == 2 && (whole || layout == 1)) a = {0, 0};
      else if ((whole || layout == 16) && j == last) a = {j - 1, j};
      crows.push_back({lr.first, a});
    }
  } else if (whole && H == 2) {
    // One chroma row and no neighbour on either side: averaging it with itself copies it.
    crows.push_back({0, {0, 0}});
  } else {
    // Planar output has one chroma row for two luma rows, so one row is held back where luma holds
    // back two. Later slices start at -1 to write it, and only the whole image or the last slice
    // goes as far as last.
    const int i0 = (layout == 4 || layout == 16) ? -1 : 0, i1 = (whole || layout == 16) ? last : last - 1;
    // The last row has nothing below it and reuses the pair of the row before. A whole image with
    // H = 6 averages rows (0, 1), (1, 2) and (1, 2), so its last two chroma rows are equal.
    for (int i = i0; i <= i1; ++i) crows.push_back({i, i == last && (whole || layout == 16) ? std::pair<int, int>{i - 1, i} : std::pair<int, int>{i, i + 1}});
  }
  for (auto& lr : lrows)
    for (int x = 0; x < W; ++x) d.setY(lr.first, x, luma(lr.second, lr.first, x));
  // The first number is a luma row for a packed destination and a chroma row for a planar one, in
  // line with how setC counts rows for each layout.
  for (auto& cr : crows)
    for (int comp = 0; comp < 2; ++comp)
      for (int k = 0; k < W / 2; ++k)
        d.setC(comp, cr.first, k, up(s.c(comp, cr.second.first, k), s.c(comp, cr.second.second, k)));
}

}  // namespace

// Planes for the input, all zero until the caller fills them. Slices get three luma rows and one
// chroma row above row 0: the filter for output row -2 reads luma row -3, and the chroma averages
// reach row -1.
Img sourcePlanes(const Case& c, int w, int h) {
  const bool sl = c.kind == Kind::Slice;
  return planesOf(c.src, c.ssub, w, h, sl ? 3 : 0, sl ? 1 : 0);
}
// Planes for the output. Slices write luma from row -2 and chroma from row -1, so one luma row
// fewer is needed above than on the source side.
Img destinationPlanes(const Case& c, int w, int h) {
  const bool sl = c.kind == Kind::Slice;
  return planesOf(c.dst, c.dsub, w, h, sl ? 2 : 0, sl ? 1 : 0);
}

// Region that a conversion of w x h pixels is expected to write. Sizes are rounded down to whole
// blocks of the case, so the remaining columns and rows are not part of the expected output.
void rounded(const Case& c, int w, int h, int& W, int& H) {
  // One chroma sample covers four columns on at least one side, so a move must work on whole
  // groups of four.
  const bool quad = c.ssub == Sub::S411 || c.dsub == Sub::S411 || c.ssub == Sub::S1620 || c.dsub == Sub::S1620;
  // An S420 side shares a chroma row between two luma rows, so the height has to be even.
  const bool pairs = c.ssub == Sub::S420 || c.dsub == Sub::S420;
  switch (c.kind) {
    case Kind::Gray: W = w, H = h; return;
    // Not rounded here: luma covers the full size, while resampleRef drops partial chroma blocks
    // through its own divisions.
    case Kind::Res: W = w, H = h; return;
    // Four rows are two from each field, the smallest group the interlaced filters work on.
    case Kind::Int: W = w & ~1, H = h & ~3; return;
    // Heights go down to a multiple of 8, so 15 becomes 8 and anything below 8 leaves nothing to
    // do.
    case Kind::Up: W = w & ~1, H = h & ~7; return;
    case Kind::Slice: W = w & ~1, H = h & ~1; return;
    // A move from S420 to S411 of 10 x 7 pixels has both flags set and is cut to 8 x 6.
    case Kind::Move: W = w & (quad ? ~3 : ~1), H = pairs ? h & ~1 : h; return;
  }
}

// Entry point of the reference: rounds the size, wraps both images in views and runs the routine
// for the kind. Bytes of dst outside the rounded region keep the values the caller put there. For
// slices, src and dst must come with the rows above row 0 that sourcePlanes and destinationPlanes
// reserve.
void reference(const Case& c, const Img& src, Img& dst, int w, int h, int32_t layout) {
  int W, H;
  rounded(c, w, h, W, H);
  // Needed because some routines write edge rows without a loop over the height; interlaceRef, for
  // example, would write to rows -2 and -1 for H = 0. A width of 0 needs no check, since every
  // column loop is then empty.
  if (H < 1) return;
  // The source view has no writable image; the destination view uses dst for both of its pointers.
  const View s{c.src, nullptr, &src}, d{c.dst, &dst, &dst};
  switch (c.kind) {
    case Kind::Move:
    case Kind::Gray: moveRef(c, s, d, W, H); break;
    // Takes the images themselves, as it addresses the planes without a view.
    case Kind::Res: resampleRef(c, src, dst, W, H); break;
    case Kind::Int: interlaceRef(c, s, d, W, H); break;
    case Kind::Up: upsampleRef(s, d, W, H); break;
    // The only routine that depends on layout.
    case Kind::Slice: sliceRef(c, s, d, W, H, layout); break;
  }
}

}  // namespace lcr
