// The repacking conversions that are plain sample copies against libyuv, bit for bit at even sizes (its
// chroma planes are ceil(w/2) wide): merging 4:2:0 planes into pairs and back, packing 4:2:0 planes with
// each chroma row for both rows of its pair, and packing and unpacking 4:2:2. Its packed-to-4:2:0
// conversions average the two rows' chroma, where ours keep the even row: not compared.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/random.h"
#include "wyq/wyqcolor.h"

#ifdef WYQ_HAVE_LIBYUV
#include <libyuv.h>
#endif

namespace {

typedef std::vector<uint8_t> Bytes;

#ifdef WYQ_HAVE_LIBYUV
Bytes random(size_t n, uint64_t seed) {
  wyq::test::Rng rng(seed);
  Bytes b(n);
  for (uint8_t& v : b) v = uint8_t(rng.next());
  return b;
}
#endif

TEST(LumaChromaRepackPeer, SampleCopiesAgreeWithLibyuv) {
#ifndef WYQ_HAVE_LIBYUV
  GTEST_SKIP() << "libyuv not available";
#else
  for (Size2D z : {Size2D{2, 2}, Size2D{34, 6}, Size2D{64, 32}, Size2D{1920, 8}}) {
    const int w = z.width, h = z.height, cw = w / 2;
    const Bytes y = random(size_t(w) * h, 1), u = random(size_t(cw) * h, 2), v = random(size_t(cw) * h, 3),
                pk = random(size_t(2 * w) * h, 4), uv = random(size_t(w) * h / 2, 5);
    const Wyq8u* yuv[3] = {y.data(), u.data(), v.data()};
    const Wyq8u* yvu[3] = {y.data(), v.data(), u.data()};
    const int32_t st420[3] = {w, cw, cw};
    // 4:2:0 planes to pairs.
    Bytes oy(y.size()), ouv(uv.size()), ry(y.size()), ruv(uv.size());
    ASSERT_EQ(wyqiYCbCr420_8u_P3P2R(yuv, st420, oy.data(), w, ouv.data(), w, z), StatusOk);
    libyuv::I420ToNV12(y.data(), w, u.data(), cw, v.data(), cw, ry.data(), w, ruv.data(), w, w, h);
    EXPECT_EQ(oy, ry); EXPECT_EQ(ouv, ruv) << w;
    // Planes Y, Cr, Cb to Cb, Cr pairs is I420ToNV21 with the chroma planes given the other way round.
    ASSERT_EQ(wyqiYCrCb420ToYCbCr420_8u_P3P2R(yuv, st420, oy.data(), w, ouv.data(), w, z), StatusOk);
    libyuv::I420ToNV21(y.data(), w, u.data(), cw, v.data(), cw, ry.data(), w, ruv.data(), w, w, h);
    EXPECT_EQ(ouv, ruv) << w;
    // Pairs to planes.
    Bytes ou(size_t(cw) * h / 2), ov(ou.size()), ru(ou.size()), rv(ou.size());
    Wyq8u* dst[3] = {oy.data(), ou.data(), ov.data()};
    ASSERT_EQ(wyqiYCbCr420_8u_P2P3R(y.data(), w, uv.data(), w, dst, st420, z), StatusOk);
    libyuv::NV12ToI420(y.data(), w, uv.data(), w, ry.data(), w, ru.data(), cw, rv.data(), cw, w, h);
    EXPECT_EQ(oy, ry); EXPECT_EQ(ou, ru); EXPECT_EQ(ov, rv) << w;
    // 4:2:0 planes to packed 4:2:2, each chroma row for both rows of its pair.
    Bytes op(pk.size()), rp(pk.size());
    ASSERT_EQ(wyqiYCrCb420ToYCbCr422_8u_P3C2R(yvu, st420, op.data(), 2 * w, z), StatusOk);
    libyuv::I420ToYUY2(y.data(), w, u.data(), cw, v.data(), cw, rp.data(), 2 * w, w, h);
    EXPECT_EQ(op, rp) << w;
    ASSERT_EQ(wyqiYCrCb420ToCbYCr422_8u_P3C2R(yvu, st420, op.data(), 2 * w, z), StatusOk);
    libyuv::I420ToUYVY(y.data(), w, u.data(), cw, v.data(), cw, rp.data(), 2 * w, w, h);
    EXPECT_EQ(op, rp) << w;
    // 4:2:2 planes to packed and back.
    const int32_t st422[3] = {w, cw, cw};
    ASSERT_EQ(wyqiYCbCr422_8u_P3C2R(yuv, st422, op.data(), 2 * w, z), StatusOk);
    libyuv::I422ToYUY2(y.data(), w, u.data(), cw, v.data(), cw, rp.data(), 2 * w, w, h);
    EXPECT_EQ(op, rp) << w;
    ASSERT_EQ(wyqiYCbCr422ToCbYCr422_8u_P3C2R(yuv, st422, op.data(), 2 * w, z), StatusOk);
    libyuv::I422ToUYVY(y.data(), w, u.data(), cw, v.data(), cw, rp.data(), 2 * w, w, h);
    EXPECT_EQ(op, rp) << w;
    Bytes ou2(size_t(cw) * h), ov2(ou2.size()), ru2(ou2.size()), rv2(ou2.size());
    Wyq8u* dst422[3] = {oy.data(), ou2.data(), ov2.data()};
    ASSERT_EQ(wyqiYCbCr422_8u_C2P3R(pk.data(), 2 * w, dst422, st422, z), StatusOk);
    libyuv::YUY2ToI422(pk.data(), 2 * w, ry.data(), w, ru2.data(), cw, rv2.data(), cw, w, h);
    EXPECT_EQ(oy, ry); EXPECT_EQ(ou2, ru2); EXPECT_EQ(ov2, rv2) << w;
    ASSERT_EQ(wyqiCbYCr422ToYCbCr422_8u_C2P3R(pk.data(), 2 * w, dst422, st422, z), StatusOk);
    libyuv::UYVYToI422(pk.data(), 2 * w, ry.data(), w, ru2.data(), cw, rv2.data(), cw, w, h);
    EXPECT_EQ(oy, ry); EXPECT_EQ(ou2, ru2); EXPECT_EQ(ov2, rv2) << w;
  }
#endif
}

}  // namespace
