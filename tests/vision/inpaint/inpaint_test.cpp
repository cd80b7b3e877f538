// Inpainting against a plain model written from the definition: the box, the band and ring gradients, the
// distance gradient, the fill order, the point updates and both estimates in their stated precisions,
// bit for bit; the worked cases, the check orders and the layouts.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/test_code.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

// One test input, shared by model() and run(). The arrays are tightly packed in row order with
// interleaved channels, and run() copies them into rows with padding. A nonzero mask byte marks a
// damaged pixel, and dist sets when it is filled. method 0 weights by the distance gradient,
// method 1 by the image gradients.
struct Case {
  int w, h, ch;
  std::vector<Wyq8u> src;   // w*h*ch
  std::vector<Wyq8u> mask;  // w*h
  std::vector<float> dist;  // w*h
  float radius;
  int method;
};

// ---- the model ----

int comp(int self, int prev, int next, bool hp, bool hn, bool absolute) {
  // With both neighbours the signed form is twice their difference, while the absolute form adds
  // the two one-sided steps. For prev 4, self 10, next 13 that gives 18 and 9. With only next
  // present the results are 3 and 6, so the doubling moves to the absolute form.
  if (hp && hn) return absolute ? std::abs(self - prev) + std::abs(next - self) : 2 * (next - prev);
  if (hn) return absolute ? 2 * std::abs(next - self) : next - self;
  if (hp) return absolute ? 2 * std::abs(self - prev) : self - prev;
  return 0;
}

// Truncates toward zero to 32 bits and keeps the low 16, so a large value wraps: 40000 becomes
// -25536.
int16_t low16(double v) {
  // The negated test also catches NaN, which fails both comparisons and gives 0. The lower bound
  // sits one below the 32-bit minimum because -2147483648.5 still truncates into range.
  if (!(v > -2147483649.0 && v < 2147483648.0)) return 0;
  return static_cast<int16_t>(static_cast<int32_t>(v));
}

// Computes the expected destination. It starts as a copy of the source, and just the pixels in the
// fill order are overwritten, so a masked pixel whose distance is not above 0 keeps its damaged
// value.
std::vector<Wyq8u> model(const Case& k) {
  const int W = k.w, H = k.h, C = k.ch;
  std::vector<Wyq8u> out = k.src;
  // The bounds start inverted, so x1 stays -1 when no mask byte is set.
  int x0 = W, x1 = -1, y0 = H, y1 = -1;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (k.mask[y * W + x]) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  if (x1 < 0) return out;
  // The window uses the truncated radius, but the disc test uses the full one. Radius 1.5 gives r
  // = 1 and r2 = 2.25, which admits the diagonals (squared distance 2); radius 1 has the same
  // window and leaves them out.
  const int r = static_cast<int>(k.radius);
  const float r2 = k.radius * k.radius;
  // The masked bounds grow by r for the window and by one more, so that the outermost window
  // pixels still have both neighbours for their gradients. A mask spanning x 3 to 6 with radius 1
  // gives bx = 1 and bw = 8.
  const int bx = std::max(0, x0 - r - 1), by = std::max(0, y0 - r - 1);
  const int bw = std::min(x1 + r + 2, W) - bx, bh = std::min(y1 + r + 2, H) - by;
  const bool absolute = k.method == 1;
  auto inBox = [&](int x, int y) { return x >= 0 && y >= 0 && x < bw && y < bh; };
  auto masked = [&](int x, int y) { return k.mask[(y + by) * W + x + bx] != 0; };
  // S reads the untouched source and V the destination being filled. Gradients prepared before the
  // fill come from S; estimates and point updates must use V to see pixels already filled.
  auto S = [&](int x, int y, int c) { return static_cast<int>(k.src[((y + by) * W + x + bx) * C + c]); };
  auto V = [&](int x, int y, int c) -> Wyq8u& { return out[((y + by) * W + x + bx) * C + c]; };
  auto T = [&](int x, int y) { return k.dist[(y + by) * W + x + bx]; };
  // G holds two components per channel, horizontal then vertical. Masked pixels start at 0 and are
  // skipped by the band and ring passes.
  std::vector<int> G(bw * bh * C * 2, 0), DG(bw * bh * 2, 0);
  // pending starts as the mask and is cleared pixel by pixel during the fill, while masked() keeps
  // answering for the original mask.
  std::vector<char> pending(bw * bh);
  for (int y = 0; y < bh; ++y)
    for (int x = 0; x < bw; ++x) pending[y * bw + x] = masked(x, y);
  auto pend = [&](int x, int y) { return pending[y * bw + x] != 0; };
  auto g = [&](int x, int y, int c, int axis) -> int& { return G[((y * bw + x) * C + c) * 2 + axis]; };

  // Band gradients of the source.
  for (int y = 0; y < bh; ++y)
    for (int x = 0; x < bw; ++x) {
      // The band is the set of known pixels with a masked one in the square of side 2r + 1 around
      // them, which covers every unmasked pixel a fill window can reach.
      if (masked(x, y)) continue;
      bool near = false;
      for (int dy = -r; dy <= r && !near; ++dy)
        for (int dx = -r; dx <= r; ++dx)
          if (inBox(x + dx, y + dy) && masked(x + dx, y + dy)) near = true;
      if (!near) continue;
      for (int c = 0; c < C; ++c) {
        // Presence is judged against the box, not the image, so a pixel on the box edge gets a
        // one-sided difference even where the image continues. A masked neighbour's damaged value
        // may enter here; the ring pass replaces those components.
        g(x, y, c, 0) = comp(S(x, y, c), x > 0 ? S(x - 1, y, c) : 0, x + 1 < bw ? S(x + 1, y, c) : 0, x > 0, x + 1 < bw, absolute);
        g(x, y, c, 1) = comp(S(x, y, c), y > 0 ? S(x, y - 1, c) : 0, y + 1 < bh ? S(x, y + 1, c) : 0, y > 0, y + 1 < bh, absolute);
      }
    }
  // Ring: known 4-neighbours of masked pixels; a pending neighbour drops out, outside counts as known.
  for (int y = 0; y < bh; ++y)
    for (int x = 0; x < bw; ++x) {
      // This must run after the band pass, whose results it overwrites. It rewrites just the axis
      // that has a masked neighbour and leaves the other axis as the band pass set it.
      if (masked(x, y)) continue;
      const bool l = x > 0 && masked(x - 1, y), rr = x + 1 < bw && masked(x + 1, y);
      const bool u = y > 0 && masked(x, y - 1), d = y + 1 < bh && masked(x, y + 1);
      if (!(l || rr || u || d)) continue;
      for (int c = 0; c < C; ++c) {
        const int s = S(x, y, c);
        // A position outside the box is given the pixel's own value and flagged as present. At x =
        // 0 with a masked right neighbour the result is therefore s - s = 0. With both neighbours
        // masked, comp also returns 0.
        if (l || rr) g(x, y, c, 0) = comp(s, x > 0 ? S(x - 1, y, c) : s, x + 1 < bw ? S(x + 1, y, c) : s, !l, !rr, absolute);
        if (u || d) g(x, y, c, 1) = comp(s, y > 0 ? S(x, y - 1, c) : s, y + 1 < bh ? S(x, y + 1, c) : s, !u, !d, absolute);
      }
    }
  // Distance gradient at the masked pixels.
  if (k.method == 0)
    for (int y = 0; y < bh; ++y)
      for (int x = 0; x < bw; ++x) {
        if (!masked(x, y)) continue;
        int h = 0, v = 0;
        // A box one pixel wide has no horizontal neighbour, so h stays 0; the same holds for v and
        // a height of one.
        if (bw > 1) {
          // Edges use a one-pixel difference times 4096, inner pixels a two-pixel difference times
          // 2048, so a slope of one per pixel gives 4096 either way. A slope of 8 gives 32768,
          // which low16 wraps to -32768.
          if (x == 0) h = low16(static_cast<double>((T(1, y) - T(0, y)) * 4096.0f));
          else if (x == bw - 1) h = low16(static_cast<double>((T(x, y) - T(x - 1, y)) * 4096.0f));
          else h = low16(static_cast<double>(T(x + 1, y) - T(x - 1, y)) * 2048.0);
        }
        if (bh > 1) {
          if (y == 0) v = low16(static_cast<double>((T(x, 1) - T(x, 0)) * 4096.0f));
          else if (y == bh - 1) v = low16(static_cast<double>((T(x, y) - T(x, y - 1)) * 4096.0f));
          else v = low16(static_cast<double>((T(x, y + 1) - T(x, y - 1)) * 2048.0f));
        }
        DG[(y * bw + x) * 2] = h;
        DG[(y * bw + x) * 2 + 1] = v;
      }
  // The fill order: masked pixels with distance above 0, by distance, then raster order of the box.
  std::vector<std::pair<float, int>> order;
  // The test against 0 also drops NaN distances, which would break the ordering std::sort relies
  // on.
  for (int y = 0; y < bh; ++y)
    for (int x = 0; x < bw; ++x)
      if (masked(x, y) && T(x, y) > 0.0f) order.push_back({T(x, y), y * bw + x});
  // Pairs compare by distance and then by index, which gives equal distances their raster order.
  // The order matters because each filled pixel feeds the ones after it.
  std::sort(order.begin(), order.end());

  for (auto [unused, idx] : order) {
    (void)unused;
    const int x = idx % bw, y = idx / bw;
    // True when the whole window lies inside the box. Since the box already reaches r + 1 past the
    // mask, this is false only where the image edge clipped it. The two branches round
    // differently, so a bit-exact comparison needs the right one.
    const bool interior = x - r >= 0 && x + r < bw && y - r >= 0 && y + r < bh;
    // The tiny starting weight keeps the later divisions away from 0/0. A pixel with no known
    // neighbour at all ends as 0 divided by 1e-30, and so is filled with 0.
    float Wc[3] = {1e-30f, 1e-30f, 1e-30f}, I[3] = {}, Sh[3] = {}, Sv[3] = {};
    const int Th = DG[idx * 2], Tv = DG[idx * 2 + 1];
    for (int qy = y - r; qy <= y + r; ++qy)
      for (int qx = x - r; qx <= x + r; ++qx) {
        // Pending pixels, including p itself, contribute nothing; pixels filled earlier in the
        // order do.
        if (!inBox(qx, qy) || pend(qx, qy)) continue;
        const int dx = x - qx, dy = y - qy, n = dx * dx + dy * dy;
        if (n == 0 || !(static_cast<float>(n) <= r2)) continue;
        const float fn = static_cast<float>(n), rn = std::sqrt(fn);
        if (k.method == 0) {
          // The dot product of the offset from q to p with the scaled distance gradient at p.
          // Pixels lying along the gradient get the most weight.
          float dir = static_cast<float>(dx * Th + dy * Tv);
          // dir comes from an integer, so this replaces just an exact 0. The weight stays nonzero
          // but far too small to lift the sum to the 1e-4 threshold by itself.
          if (std::fabs(dir) < 2.5e-25f) dir = 2.5e-25f;
          // The factor 1/4096 undoes the scale of Th and Tv, and the division favours pixels whose
          // distance is close to that of p. With dx = 1, dy = 0, Th = 4096 and distances differing
          // by 1, lev is 1/8192 and the weight is 0.5.
          const float lev = (1.0f / 4096.0f) / (std::fabs(T(qx, qy) - T(x, y)) + 1.0f);
          // Both forms are the same quantity, but one multiplies by a reciprocal and the other
          // divides, and the last bit can differ. Do not merge them or reorder the factors.
          const float w = interior ? std::fabs(lev * (1.0f / (fn * rn)) * dir) : std::fabs(lev / (rn * fn) * dir);
          // Method 0 has one weight for all channels, so only Wc[0] is used; method 1 keeps a
          // separate sum per channel because its weights depend on each channel's gradient.
          Wc[0] += w;
          for (int c = 0; c < C; ++c) {
            I[c] += static_cast<float>(V(qx, qy, c)) * w;
            Sh[c] -= static_cast<float>(g(qx, qy, c, 0) * dx) * w;
            Sv[c] -= static_cast<float>(g(qx, qy, c, 1) * dy) * w;
          }
        } else {
          for (int c = 0; c < C; ++c) {
            // The cross product of the offset and the gradient: largest when q lies across the
            // gradient from p, zero when it lies along it.
            const int gh = g(qx, qy, c, 0), gv = g(qx, qy, c, 1), cc = std::abs(dx * -gv + dy * gh);
            float w;
            if (interior) {
              // The constant for cc == 0 also covers a zero gradient, where the quotient would be
              // 0/0.
              const float f = cc == 0 ? 1e-6f : static_cast<float>(cc) / std::sqrt(static_cast<float>(gh * gh + gv * gv));
              w = (1.0f / (rn * (fn * fn + 1.0f))) * f;
            } else {
              // Here n sits under the root instead of dividing by rn later. For cc == 0 that
              // division is absent altogether, so at n = 4 the weight is 1e-6/17, twice the
              // interior branch's 1e-6/34.
              const float f = cc == 0 ? 1e-6f : static_cast<float>(cc) / std::sqrt(static_cast<float>((gh * gh + gv * gv) * n));
              w = f / static_cast<float>(n * n + 1);
            }
            Wc[c] += w;
            I[c] += static_cast<float>(V(qx, qy, c)) * w;
          }
        }
      }
    auto fallback = [&](float& Wr, int cFirst, int cLast) {
      const int nx[4] = {x, x - 1, x + 1, x}, ny[4] = {y - 1, y, y, y + 1};
      // No box test is needed here: with r at least 1, an interior pixel has all four neighbours
      // in the box.
      if (interior) {
        int known = 0, sum[3] = {};
        for (int j = 0; j < 4; ++j)
          if (!pend(nx[j], ny[j])) {
            ++known;
            for (int c = cFirst; c < cLast; ++c) sum[c] += V(nx[j], ny[j], c);
          }
        Wr += static_cast<float>(255 * known);
        for (int c = cFirst; c < cLast; ++c) I[c] = static_cast<float>(255 * sum[c]);
      } else {
        for (int j = 0; j < 4; ++j)
          if (inBox(nx[j], ny[j]) && !pend(nx[j], ny[j])) {
            Wr += 1.0f;
            for (int c = cFirst; c < cLast; ++c) I[c] += static_cast<float>(V(nx[j], ny[j], c));
          }
      }
    };
    if (k.method == 0) {
      // The fallback also clears the gradient sums, so the estimate becomes the plain mean without
      // a correction term.
      if (Wc[0] < 1e-4f) {
        fallback(Wc[0], 0, C);
        for (int c = 0; c < C; ++c) Sh[c] = Sv[c] = 0.0f;
      }
      for (int c = 0; c < C; ++c) {
        // The precisions matter: the sums are floats widened to double, and the root is rounded
        // back to float before the division. The 1e-20 turns a zero gradient into a term of 0
        // instead of 0/0.
        const double sh = Sh[c], sv = Sv[c];
        const double rt = static_cast<float>(std::sqrt(sh * sh + sv * sv));
        // The gradient term is at most about 1.41 in size, as it is a sum of two components over
        // their length. For sh = 3, sv = 4 and a mean of 50, it is 7/5, and 50 + 1.4 + 0.5
        // truncates to 51. The clamp is needed because the term can push past either end of the
        // byte range.
        const double e = std::trunc((sh + sv) / (rt + 1e-20) + 0.5 + static_cast<double>(I[c]) / Wc[0]);
        V(x, y, c) = static_cast<Wyq8u>(std::clamp(e, 0.0, 255.0));
      }
    } else {
      for (int c = 0; c < C; ++c) {
        if (Wc[c] < 1e-4f) fallback(Wc[c], c, c + 1);
        // No clamp is needed here: the quotient is a weighted mean of bytes with positive weights,
        // and adding 0.5 before truncation rounds it.
        V(x, y, c) = static_cast<Wyq8u>(static_cast<int>(I[c] / Wc[c] + 0.5f));
      }
    }
    // Point update of p and its four neighbours, on the destination.
    pending[idx] = 0;
    for (int c = 0; c < C; ++c) {
      auto D = [&](int xx, int yy) { return static_cast<int>(V(xx, yy, c)); };
      const int s = D(x, y);
      // The gradient of p itself uses just the neighbours known by now. If an axis has none, its
      // component is left alone.
      const bool ku = y > 0 && !pend(x, y - 1), kd = y + 1 < bh && !pend(x, y + 1);
      if (ku || kd) g(x, y, c, 1) = comp(s, ku ? D(x, y - 1) : 0, kd ? D(x, y + 1) : 0, ku, kd, absolute);
      const bool kl = x > 0 && !pend(x - 1, y), kr = x + 1 < bw && !pend(x + 1, y);
      if (kl || kr) g(x, y, c, 0) = comp(s, kl ? D(x - 1, y) : 0, kr ? D(x + 1, y) : 0, kl, kr, absolute);
      if (y >= 1) {
        // For each neighbour, just the axis pointing at p changes. The first branch tests the
        // pixel beyond, not the neighbour, so a pending neighbour may receive a value too. It is
        // not read while pending, and it is recomputed when that neighbour is filled, since p is
        // then known on that axis.
        if (y >= 2 && !pend(x, y - 2)) g(x, y - 1, c, 1) = comp(D(x, y - 1), D(x, y - 2), s, true, true, absolute);
        else if (!pend(x, y - 1)) g(x, y - 1, c, 1) = comp(D(x, y - 1), 0, s, false, true, absolute);
      }
      if (y + 1 < bh) {
        if (y + 2 < bh && !pend(x, y + 2)) g(x, y + 1, c, 1) = comp(D(x, y + 1), s, D(x, y + 2), true, true, absolute);
        else if (!pend(x, y + 1)) g(x, y + 1, c, 1) = comp(D(x, y + 1), s, 0, true, false, absolute);
      }
      if (x >= 1) {
        if (x >= 2 && !pend(x - 2, y)) g(x - 1, y, c, 0) = comp(D(x - 1, y), D(x - 2, y), s, true, true, absolute);
        else if (!pend(x - 1, y)) g(x - 1, y, c, 0) = comp(D(x - 1, y), 0, s, false, true, absolute);
      }
      if (x + 1 < bw) {
        if (x + 2 < bw && !pend(x + 2, y)) g(x + 1, y, c, 0) = comp(D(x + 1, y), s, D(x + 2, y), true, true, absolute);
        else if (!pend(x + 1, y)) g(x + 1, y, c, 0) = comp(D(x + 1, y), s, 0, true, false, absolute);
      }
    }
  }
  return out;
}

// ---- running the library ----

struct Fns {
  // The defaults are the functions linked into the test; BuildsAgree replaces them with the
  // exports of each build.
  decltype(&wyqiInpaintGetSize) getSize = wyqiInpaintGetSize;
  decltype(&wyqiInpaintInit_8u_C1R) init1 = wyqiInpaintInit_8u_C1R, init3 = wyqiInpaintInit_8u_C3R;
  decltype(&wyqiInpaint_8u_C1R) apply1 = wyqiInpaint_8u_C1R, apply3 = wyqiInpaint_8u_C3R;
};

// Runs size query, initialisation (state and buffer at exactly the reported sizes, against guard pages)
// and apply into a sentinel destination; returns the destination pixels.
std::vector<Wyq8u> run(const Case& k, const Fns& f = Fns{}, int applies = 1) {
  // The guard side follows the parity of w + h. The shapes in MatchesModel include both parities,
  // so accesses past either end are exercised.
  GuardedImage<Wyq8u> s(k.w * k.ch, k.h, k.w * k.ch + 5, (k.w + k.h) % 2 ? Guard::After : Guard::Before);
  SentinelImage<Wyq8u> m(k.w, k.h, 3), d(k.w * k.ch, k.h, 7);
  SentinelImage<Wyq32f> t(k.w, k.h, 12);
  for (int y = 0; y < k.h; ++y) {
    std::memcpy(s.row(y), &k.src[y * k.w * k.ch], k.w * k.ch);
    std::memcpy(m.row(y), &k.mask[y * k.w], k.w);
    std::memcpy(t.row(y), &k.dist[y * k.w], 4 * k.w);
  }
  int32_t stateSize = -1, bufSize = -1;
  // These are EXPECT checks because the function returns a value, and the fatal ASSERT forms
  // compile only in functions returning void.
  EXPECT_EQ(f.getSize(m.data(), m.step(), {k.w, k.h}, k.radius, k.method, k.ch, &stateSize, &bufSize), StatusOk);
  GuardedBuffer<Wyq8u> state(stateSize, Guard::After);
  GuardedBuffer<Wyq8u> buf(std::max(bufSize, 1), Guard::After);
  // A reported buffer size of 0 is passed on as a null pointer, which the library must accept in
  // that case.
  Wyq8u* bp = bufSize ? buf.data() : nullptr;
  InpaintState* st = nullptr;
  EXPECT_EQ((k.ch == 1 ? f.init1 : f.init3)(&st, t.data(), t.step(), m.data(), m.step(), {k.w, k.h}, k.radius, k.method,
                                             state.data(), bp),
            StatusOk);
  // The state has to start at the first byte of the caller's memory.
  EXPECT_EQ(static_cast<void*>(st), static_cast<void*>(state.data()));
  // Repeated calls reuse one state and one destination, so an apply that left its work map changed
  // would show up in the result.
  for (int i = 0; i < applies; ++i)
    EXPECT_EQ((k.ch == 1 ? f.apply1 : f.apply3)(s.data(), s.step(), d.data(), d.step(), {k.w, k.h}, st, bp), StatusOk);
  EXPECT_TRUE(d.intact());
  EXPECT_TRUE(m.intact());
  EXPECT_TRUE(t.intact());
  std::vector<Wyq8u> out(k.w * k.h * k.ch);
  for (int y = 0; y < k.h; ++y) std::memcpy(&out[y * k.w * k.ch], d.row(y), k.w * k.ch);
  return out;
}

// A random image whose mask is a blob of about `pixels` pixels around (cx, cy), with a distance map that
// grows into the blob from its edge (city-block steps from the nearest unmasked pixel).
Case randomCase(Rng& rng, int w, int h, int ch, int pixels, int cx, int cy, float radius, int method, bool smooth) {
  Case k{w, h, ch, std::vector<Wyq8u>(w * h * ch), std::vector<Wyq8u>(w * h, 0), std::vector<float>(w * h, 0.0f), radius,
         method};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < ch; ++c)
        k.src[(y * w + x) * ch + c] =
            smooth ? static_cast<Wyq8u>((x * 11 + y * 7 + c * 50 + rng.below(9)) & 255) : static_cast<Wyq8u>(rng.below(256));
  // The blob is a random walk clamped to the image. Revisited pixels do not count as placed, and
  // the step limit ends the walk even if it cannot place them all.
  int placed = 0, px = cx, py = cy;
  for (int guard = 0; placed < pixels && guard < 100 * pixels; ++guard) {
    // Masked pixels get random values from 1 to 255, since any nonzero byte must count as masked.
    if (!k.mask[py * w + px]) k.mask[py * w + px] = static_cast<Wyq8u>(1 + rng.below(255)), ++placed;
    px = std::clamp(px + static_cast<int>(rng.below(3)) - 1, 0, w - 1);
    py = std::clamp(py + static_cast<int>(rng.below(3)) - 1, 0, h - 1);
  }
  // 1 << 20 stands for "not reached yet" and is larger than any real path in these images.
  std::vector<int> dd(w * h, 1 << 20);
  for (int i = 0; i < w * h; ++i)
    if (!k.mask[i]) dd[i] = 0;
  // Each pass carries distances at least one step further, and no path is longer than w + h - 2,
  // so the passes suffice.
  for (int pass = 0; pass < 2 * (w + h); ++pass)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int& v = dd[y * w + x];
        if (x > 0) v = std::min(v, dd[y * w + x - 1] + 1);
        if (x + 1 < w) v = std::min(v, dd[y * w + x + 1] + 1);
        if (y > 0) v = std::min(v, dd[(y - 1) * w + x] + 1);
        if (y + 1 < h) v = std::min(v, dd[(y + 1) * w + x] + 1);
      }
  // The added 0, 0.25 or 0.5 gives both ties and distinct values while keeping each step below the
  // next: 1.5 stays under 2. The value 1 applies when nothing is unmasked and no distance could be
  // found.
  for (int i = 0; i < w * h; ++i)
    if (k.mask[i]) k.dist[i] = dd[i] == (1 << 20) ? 1.0f : static_cast<float>(dd[i]) + 0.25f * static_cast<float>(rng.below(3));
  return k;
}

TEST(Inpaint, MatchesModel) {
  Rng rng(11);
  struct Shape {
    int w, h, pixels, cx, cy;
  };
  // Masks of 1, 9 and 40 pixels inside, at the region's edges and corners, and covering a tiny region.
  const Shape shapes[] = {{16, 12, 1, 8, 6}, {16, 12, 9, 7, 5}, {21, 17, 40, 10, 8}, {16, 12, 9, 0, 5},
                          {16, 12, 9, 15, 11}, {12, 9, 40, 0, 0}, {5, 4, 12, 2, 2}, {1, 9, 3, 0, 4}, {9, 1, 3, 4, 0}};
  for (const Shape& s : shapes)
    for (float radius : {1.0f, 1.5f, 3.0f})
      for (int method : {0, 1})
        for (int ch : {1, 3})
          for (bool smooth : {true, false}) {
            const Case k = randomCase(rng, s.w, s.h, ch, s.pixels, s.cx, s.cy, radius, method, smooth);
            ASSERT_EQ(run(k), model(k)) << s.w << "x" << s.h << " mask " << s.pixels << " at " << s.cx << "," << s.cy
                                        << " radius " << radius << " method " << method << " C" << ch;
          }
}

TEST(Inpaint, StateAppliedAgainGivesTheSameResult) {
  Rng rng(5);
  for (int method : {0, 1}) {
    const Case k = randomCase(rng, 20, 14, 3, 30, 9, 7, 2.0f, method, true);
    // The second apply writes over an already filled destination and must still match a single
    // model run.
    EXPECT_EQ(run(k, Fns{}, 2), model(k));
  }
}

// A 9 by 9 image with a 5 by 5 hole. Distances run from 1 on the hole's rim to 3 at its centre.
Case constantCase(int ch, int method, Wyq8u value) {
  Case k{9, 9, ch, std::vector<Wyq8u>(81 * ch, value), std::vector<Wyq8u>(81, 0), std::vector<float>(81, 0.0f), 1.0f,
         method};
  for (int y = 2; y <= 6; ++y)
    for (int x = 2; x <= 6; ++x) {
      k.mask[y * 9 + x] = 1;
      k.dist[y * 9 + x] = static_cast<float>(1 + std::min({x - 2, 6 - x, y - 2, 6 - y}));
      // The hole holds 3, 20 and 37, unlike the constants used around it, so reading a damaged
      // value would change the result.
      for (int c = 0; c < ch; ++c) k.src[(y * 9 + x) * ch + c] = static_cast<Wyq8u>(17 * c + 3);  // damaged values
    }
  return k;
}

TEST(Inpaint, ConstantImagesStayConstant) {
  for (int method : {0, 1})
    for (int ch : {1, 3}) {
      // All gradients of known pixels are 0 here, because the ring pass removes the steps into the
      // hole. Both methods therefore reduce to averages of equal values.
      const std::vector<Wyq8u> out = run(constantCase(ch, method, 140));
      EXPECT_EQ(out, std::vector<Wyq8u>(81 * ch, 140)) << "method " << method << " C" << ch;
    }
  // Three channels, distance-weighted: the constant channel 1 keeps its constant among textured ones.
  Case k = constantCase(3, 0, 90);
  // Texture goes into channels 0 and 2 outside the hole. The weights are shared between channels,
  // but the sums are not, so channel 1 must stay at 90.
  for (int i = 0; i < 81; ++i)
    if (!k.mask[i]) k.src[i * 3] = static_cast<Wyq8u>(i * 3), k.src[i * 3 + 2] = static_cast<Wyq8u>(255 - i);
  const std::vector<Wyq8u> out = run(k);
  for (int i = 0; i < 81; ++i) EXPECT_EQ(out[i * 3 + 1], 90) << i;
  EXPECT_EQ(out, model(k));
}

TEST(Inpaint, FillOrderAndFallback) {
  // One row, two masked pixels of equal distance: every gradient is 0, so both take the border fallback
  // (the mean of their known 4-neighbours). Raster order fills the left one first (from 10 alone), and
  // the right one then counts it as known: 10, 10, 50, 90; the reverse order would give 10, 50, 90, 90.
  for (int method : {0, 1}) {
    Case k{4, 1, 1, {10, 0, 0, 90}, {0, 1, 1, 0}, {0.0f, 1.0f, 1.0f, 0.0f}, 1.0f, method};
    const std::vector<Wyq8u> out = run(k);
    EXPECT_EQ(out, model(k));
    // The literal is checked for method 1 alone. In method 0 the distance gradient is not 0, so
    // the right pixel gets weights 0.5 and 0.25 and becomes (0.5 * 10 + 0.25 * 90) / 0.75, which
    // rounds to 37.
    if (method == 1) EXPECT_EQ(out, (std::vector<Wyq8u>{10, 10, 50, 90}));
  }
}

TEST(Inpaint, OnlyListedMaskedPixelsAreWritten) {
  // The distance map is positive at an unmasked pixel and 0 at a masked one: the unmasked pixel keeps its
  // value, the masked one with distance 0 is not filled, the others are.
  Rng rng(2);
  for (int method : {0, 1}) {
    Case k = randomCase(rng, 14, 10, 1, 12, 7, 5, 1.5f, method, true);
    int unmasked = -1, zeroed = -1;
    for (int i = 0; i < 140; ++i) {
      if (!k.mask[i] && unmasked < 0 && i > 20) unmasked = i;
      if (k.mask[i] && zeroed < 0) zeroed = i;
    }
    k.dist[unmasked] = 2.0f;
    // The zeroed pixel stays pending throughout, so its neighbours must also leave it out of their
    // estimates.
    k.dist[zeroed] = 0.0f;
    const std::vector<Wyq8u> out = run(k), want = model(k);
    EXPECT_EQ(out, want);
    EXPECT_EQ(out[unmasked], k.src[unmasked]);
    EXPECT_EQ(out[zeroed], k.src[zeroed]);
    for (int i = 0; i < 140; ++i)
      if (!k.mask[i]) EXPECT_EQ(out[i], k.src[i]) << i;
  }
}

TEST(Inpaint, EmptyMask) {
  const int W = 7, H = 4;
  std::vector<Wyq8u> mask(W * H, 0), src(W * H * 3);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<Wyq8u>(i * 5);
  // Distances are positive everywhere, so it is the empty mask alone that must prevent filling.
  std::vector<float> dist(W * H, 1.0f);
  int32_t ss = -1, bs = -1;
  ASSERT_EQ(wyqiInpaintGetSize(mask.data(), W, {W, H}, 2.0f, 0, 3, &ss, &bs), StatusOk);
  EXPECT_EQ(ss, sizeof(void*) == 4 ? 128 : 144);
  EXPECT_EQ(bs, 0);
  GuardedBuffer<Wyq8u> state(ss, Guard::After);
  InpaintState* st = nullptr;
  for (int ch : {1, 3}) {
    // The state was sized for three channels, and the same memory is initialised again for each
    // channel count. A null buffer is valid because the reported size is 0.
    ASSERT_EQ((ch == 1 ? wyqiInpaintInit_8u_C1R : wyqiInpaintInit_8u_C3R)(&st, dist.data(), 4 * W, mask.data(), W, {W, H},
                                                                           2.0f, 0, state.data(), nullptr),
              StatusOk);
    SentinelImage<Wyq8u> d(W * ch, H, 4);
    ASSERT_EQ((ch == 1 ? wyqiInpaint_8u_C1R : wyqiInpaint_8u_C3R)(src.data(), W * ch, d.data(), d.step(), {W, H}, st, nullptr),
              StatusOk);
    EXPECT_TRUE(d.intact());
    for (int y = 0; y < H; ++y) EXPECT_EQ(std::memcmp(d.row(y), &src[y * W * ch], W * ch), 0);
  }
}

TEST(Inpaint, Checks) {
  const int W = 6, H = 5;
  std::vector<Wyq8u> mask(W * H, 0), img(W * H * 3, 7), out(W * H * 3);
  // One masked pixel makes the library need a work buffer, so the null-buffer rows below must
  // fail, unlike in EmptyMask.
  mask[14] = 1;
  std::vector<float> dist(W * H, 0.0f);
  dist[14] = 1.0f;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  int32_t ss = 0, bs = 0;
  struct SizeCase {
    const Wyq8u* m;
    int32_t step;
    Size2D roi;
    float radius;
    int32_t method, ch;
    int32_t* ps;
    int32_t* pb;
    StatusCode want;
  };
  // Rows break one argument, except radius 0.5 with two channels, which shows that the radius is
  // checked before the channel count. For radius 20000 the window count 40001 * 40001 still fits
  // in 32 bits, but at 28 bytes per entry the table does not.
  const SizeCase sizes[] = {
      {nullptr, W, {W, H}, 1.0f, 0, 1, &ss, &bs, ErrNullPointer},
      {mask.data(), W - 1, {W, H}, 1.0f, 0, 1, &ss, &bs, ErrStep},
      {mask.data(), W, {0, H}, 1.0f, 0, 1, &ss, &bs, ErrSize},
      {mask.data(), W, {W, 0}, 1.0f, 0, 1, &ss, &bs, ErrSize},
      {mask.data(), W, {W, H}, 1.0f, 0, 1, nullptr, &bs, ErrNullPointer},
      {mask.data(), W, {W, H}, 1.0f, 0, 1, &ss, nullptr, ErrNullPointer},
      {mask.data(), W, {W, H}, 0.99f, 0, 1, &ss, &bs, ErrBadArgument},
      {mask.data(), W, {W, H}, nan, 0, 1, &ss, &bs, ErrBadArgument},
      {mask.data(), W, {W, H}, 1.0f, 2, 1, &ss, &bs, ErrBadArgument},
      {mask.data(), W, {W, H}, 0.5f, 0, 2, &ss, &bs, ErrBadArgument},
      {mask.data(), W, {W, H}, 1.0f, 0, 2, &ss, &bs, ErrChannelCode},
      {mask.data(), W, {W, H}, 40000.0f, 0, 1, &ss, &bs, ErrSizeOverflow},
      {mask.data(), W, {W, H}, 20000.0f, 0, 1, &ss, &bs, ErrSizeOverflow},
      {mask.data(), W, {W, H}, std::numeric_limits<float>::infinity(), 0, 1, &ss, &bs, ErrSizeOverflow},
  };
  for (const SizeCase& c : sizes)
    EXPECT_EQ(wyqiInpaintGetSize(c.m, c.step, c.roi, c.radius, c.method, c.ch, c.ps, c.pb), c.want)
        << c.radius << " " << c.method << " " << c.ch;

  ASSERT_EQ(wyqiInpaintGetSize(mask.data(), W, {W, H}, 1.0f, 1, 1, &ss, &bs), StatusOk);
  std::vector<Wyq8u> state(ss + 64), buf(bs);
  InpaintState* st = nullptr;
  struct InitCase {
    InpaintState** pp;
    const float* d;
    int32_t dstep;
    const Wyq8u* m;
    int32_t mstep;
    Size2D roi;
    float radius;
    int32_t method;
    Wyq8u* mem;
    Wyq8u* b;
    StatusCode want;
  };
  // Each row breaks one argument. The distance step 4 * W - 1 is both too short and misaligned and
  // must report ErrStep, so the length is tested first; 4 * W + 2 is long enough and reports the
  // alignment.
  const InitCase inits[] = {
      {&st, dist.data(), 4 * W, nullptr, W, {W, H}, 1.0f, 1, state.data(), buf.data(), ErrNullPointer},
      {&st, dist.data(), 4 * W, mask.data(), W, {0, H}, 1.0f, 1, state.data(), buf.data(), ErrSize},
      {&st, dist.data(), 4 * W, mask.data(), W - 1, {W, H}, 1.0f, 1, state.data(), buf.data(), ErrStep},
      {&st, nullptr, 4 * W, mask.data(), W, {W, H}, 1.0f, 1, state.data(), buf.data(), ErrNullPointer},
      {nullptr, dist.data(), 4 * W, mask.data(), W, {W, H}, 1.0f, 1, state.data(), buf.data(), ErrNullPointer},
      {&st, dist.data(), 4 * W - 1, mask.data(), W, {W, H}, 1.0f, 1, state.data(), buf.data(), ErrStep},
      {&st, dist.data(), 4 * W + 2, mask.data(), W, {W, H}, 1.0f, 1, state.data(), buf.data(), ErrStepAlign},
      {&st, dist.data(), 4 * W, mask.data(), W, {W, H}, 1.0f, 1, nullptr, buf.data(), ErrNullPointer},
      {&st, dist.data(), 4 * W, mask.data(), W, {W, H}, 1.0f, 1, state.data(), nullptr, ErrNullPointer},
      {&st, dist.data(), 4 * W, mask.data(), W, {W, H}, 0.99f, 1, state.data(), buf.data(), ErrBadArgument},
      {&st, dist.data(), 4 * W, mask.data(), W, {W, H}, nan, 1, state.data(), buf.data(), ErrBadArgument},
      {&st, dist.data(), 4 * W, mask.data(), W, {W, H}, 1.0f, 2, state.data(), buf.data(), ErrBadArgument},
      {&st, dist.data(), 4 * W, mask.data(), W, {W, H}, 30000.0f, 1, state.data(), buf.data(), ErrSizeOverflow},
  };
  for (const InitCase& c : inits)
    EXPECT_EQ(wyqiInpaintInit_8u_C1R(c.pp, c.d, c.dstep, c.m, c.mstep, c.roi, c.radius, c.method, c.mem, c.b), c.want);

  ASSERT_EQ(wyqiInpaintInit_8u_C1R(&st, dist.data(), 4 * W, mask.data(), W, {W, H}, 1.0f, 1, state.data(), buf.data()),
            StatusOk);
  struct ApplyCase {
    const Wyq8u* s;
    int32_t sstep;
    Wyq8u* d;
    int32_t dstep;
    Size2D roi;
    InpaintState* st;
    Wyq8u* b;
    StatusCode want;
  };
  // The size must equal the one the state was initialised with, so a smaller region is refused
  // even though it would fit.
  const ApplyCase applies[] = {
      {nullptr, W, out.data(), W, {W, H}, st, buf.data(), ErrNullPointer},
      {img.data(), W, nullptr, W, {W, H}, st, buf.data(), ErrNullPointer},
      {img.data(), W, out.data(), W, {W, H}, nullptr, buf.data(), ErrNullPointer},
      {img.data(), W, out.data(), W, {0, H}, st, buf.data(), ErrSize},
      {img.data(), W, out.data(), W, {W - 1, H}, st, buf.data(), ErrSize},
      {img.data(), W, out.data(), W, {W, H - 1}, st, buf.data(), ErrSize},
      {img.data(), W - 1, out.data(), W, {W, H}, st, buf.data(), ErrStep},
      {img.data(), W, out.data(), W - 1, {W, H}, st, buf.data(), ErrStep},
      {img.data(), W, out.data(), W, {W, H}, st, nullptr, ErrNullPointer},
  };
  for (const ApplyCase& c : applies) EXPECT_EQ(wyqiInpaint_8u_C1R(c.s, c.sstep, c.d, c.dstep, c.roi, c.st, c.b), c.want);
  // A one-channel state given to the three-channel apply, and the reverse.
  EXPECT_EQ(wyqiInpaint_8u_C3R(img.data(), 3 * W, out.data(), 3 * W, {W, H}, st, buf.data()), ErrChannelCode);
  // The state still has one channel here, so getting ErrStep shows that the step is checked before
  // the channel count.
  EXPECT_EQ(wyqiInpaint_8u_C3R(img.data(), 3 * W - 1, out.data(), 3 * W, {W, H}, st, buf.data()), ErrStep);
  ASSERT_EQ(wyqiInpaintGetSize(mask.data(), W, {W, H}, 1.0f, 1, 3, &ss, &bs), StatusOk);
  // Resizing may move the memory, which leaves st pointing at the old block until the next
  // initialisation sets it again.
  state.resize(ss);
  buf.resize(bs);
  ASSERT_EQ(wyqiInpaintInit_8u_C3R(&st, dist.data(), 4 * W, mask.data(), W, {W, H}, 1.0f, 1, state.data(), buf.data()),
            StatusOk);
  EXPECT_EQ(wyqiInpaint_8u_C1R(img.data(), W, out.data(), W, {W, H}, st, buf.data()), ErrChannelCode);
  EXPECT_EQ(wyqiInpaint_8u_C3R(img.data(), 3 * W, out.data(), 3 * W, {W, H}, st, buf.data()), StatusOk);
}

// The state header as laid out: nine pointers, then seventeen 32-bit fields (104 bytes on ia32, 144 with
// 8-byte pointers).
struct Header {
  // The pointer order differs from the order in memory, which runs band, ring, table, fill list,
  // mask map, work map, distance copy, gradient, distance gradient.
  void* ptr[9];  // mask map, work map, gradient, distance gradient, distance copy, fill list, table, band, ring
  // With 8-byte pointers the fields take 72 + 68 = 140 bytes, and alignment pads the structure to
  // 144.
  int32_t roiW, roiH, boxW, boxH, channels, method, count, boxX, boxY, boxW2, boxH2;
  float radius;
  int32_t entries, maskRowStep, distRowStep, gradRowStep, distGradRowStep;
};

TEST(Inpaint, StateLayout) {
  const int W = 40, H = 30;
  std::vector<Wyq8u> mask(W * H, 0);
  std::vector<float> dist(W * H, 0.0f);
  for (int y = 10; y < 13; ++y)
    for (int x = 3; x < 7; ++x) mask[y * W + x] = 9, dist[y * W + x] = 1.0f;
  struct LayoutCase {
    float radius;
    int method, ch, entries;
  };
  // The entry counts are the offsets within the radius, centre excluded: 4 direct neighbours for
  // radius 1, 8 with the diagonals for 1.5, and 12 for 2, which adds the four at distance 2.
  for (const LayoutCase& c : {LayoutCase{1.0f, 0, 1, 4}, LayoutCase{1.5f, 1, 3, 8}, LayoutCase{2.0f, 0, 3, 12}}) {
    int32_t ss = 0, bs = 0;
    ASSERT_EQ(wyqiInpaintGetSize(mask.data(), W, {W, H}, c.radius, c.method, c.ch, &ss, &bs), StatusOk);
    const int r = static_cast<int>(c.radius), S = 2 * r + 1;
    // Box: (3, 10, 4, 3) grown by r + 1, clipped at the left.
    const int bx = std::max(0, 3 - r - 1), by = 10 - r - 1, bw = 7 + r + 1 - bx, bh = 13 + r + 1 - by;
    int32_t bandSpec = 0, bandBuf = 0, ringSpec = 0, ringBuf = 0;
    ASSERT_EQ(wyqiMorphologyBorderGetSize_8u_C1R({bw, bh}, {S, S}, &bandSpec, &bandBuf), StatusOk);
    ASSERT_EQ(wyqiMorphologyBorderGetSize_8u_C1R({bw, bh}, {3, 3}, &ringSpec, &ringBuf), StatusOk);
    // Both round up to a multiple, so a64(65) is 128 and a64(64) stays 64.
    auto a64 = [](int64_t v) { return (v + 63) & ~int64_t{63}; };
    auto a16 = [](int64_t v) { return (v + 15) & ~int64_t{15}; };
    // Rows are padded to 64 bytes. Method 1 has no distance gradient, so its row step is 0 and the
    // plane takes no space.
    const int64_t hdr = sizeof(Header), mrs = a64(bw), drs = a64(4 * bw), grs = a64(4 * c.ch * bw), dgrs = c.method ? 0 : drs;
    EXPECT_EQ(sizeof(Header), sizeof(void*) == 4 ? 104u : 144u);
    const int64_t lead = a64(hdr + a16(bandSpec) + a16(ringSpec));
    // The table is reserved for all S * S window positions, more than h.entries uses, and the fill
    // list takes 8 bytes for each of the 12 masked pixels. The last 64 bytes are slack that lets
    // the table be aligned wherever the block starts.
    EXPECT_EQ(ss, lead + a64(28 * S * S) + a64(8 * 12) + bh * (2 * mrs + drs + grs) + bh * dgrs + 64);
    EXPECT_EQ(bs, bandBuf + ringBuf + S * S);
    // The offsets give block starts of differing alignment; the table must still land on a 64-byte
    // boundary.
    for (size_t off : {0, 1, 40}) {
      std::vector<Wyq8u> block(ss + off), buf(bs);
      Wyq8u* base = block.data() + off;
      InpaintState* st = nullptr;
      ASSERT_EQ((c.ch == 1 ? wyqiInpaintInit_8u_C1R : wyqiInpaintInit_8u_C3R)(&st, dist.data(), 4 * W, mask.data(), W, {W, H},
                                                                               c.radius, c.method, base, buf.data()),
                StatusOk);
      Header h;
      // Copied out because base may be misaligned for a Header.
      std::memcpy(&h, base, sizeof h);
      auto at = [&](int i) { return static_cast<Wyq8u*>(h.ptr[i]) - base; };
      EXPECT_EQ(at(7), hdr);                    // band spec
      EXPECT_EQ(at(8), hdr + a16(bandSpec));   // ring spec
      const int64_t table = at(6);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(h.ptr[6]) % 64, 0u);
      EXPECT_GE(table, lead);
      // Alignment may move the table by up to 63 bytes; the planes after it are placed relative to
      // it and shift along.
      EXPECT_LT(table, lead + 64);
      EXPECT_EQ(at(5), table + a64(28 * S * S));  // fill list
      EXPECT_EQ(at(0), at(5) + a64(8 * 12));      // mask map
      EXPECT_EQ(at(1), at(0) + bh * mrs);         // work map
      EXPECT_EQ(at(4), at(1) + bh * mrs);         // distance copy
      EXPECT_EQ(at(2), at(4) + bh * drs);         // image gradient
      EXPECT_EQ(at(3), at(2) + bh * grs);         // distance gradient
      EXPECT_LE(at(3) + bh * dgrs, ss);
      EXPECT_EQ(h.roiW, W);
      EXPECT_EQ(h.roiH, H);
      EXPECT_EQ(h.boxW, bw);
      EXPECT_EQ(h.boxH, bh);
      EXPECT_EQ(h.boxW2, bw);
      EXPECT_EQ(h.boxH2, bh);
      EXPECT_EQ(h.boxX, bx);
      EXPECT_EQ(h.boxY, by);
      EXPECT_EQ(h.channels, c.ch);
      EXPECT_EQ(h.method, c.method);
      EXPECT_EQ(h.count, 12);
      EXPECT_EQ(h.radius, c.radius);
      EXPECT_EQ(h.entries, c.entries);
      EXPECT_EQ(h.maskRowStep, mrs);
      EXPECT_EQ(h.distRowStep, drs);
      EXPECT_EQ(h.gradRowStep, grs);
      EXPECT_EQ(h.distGradRowStep, dgrs);
    }
  }
}

// A box of 2^28 pixels cannot carry its raster index in the fill keys. The mask is a lazily mapped zero
// region (one page touched), scanned in one build only.
TEST(Inpaint, BoxTooLargeForTheFillKeys) {
  const std::string code = WYQ_TEST_CODE;
  if (code != "j8" && code != "r8") GTEST_SKIP() << "large-region check runs in one build per word size";
  const int side = 1 << 14;
  const size_t bytes = static_cast<size_t>(side) * side;
  // Untouched pages read as zero and need no reserved memory, so the 256 MiB mask is cheap to
  // scan.
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) GTEST_SKIP() << "cannot map the mask";
  Wyq8u* m = static_cast<Wyq8u*>(p);
  // A single centre pixel with radius 8192 grows to the full 16384 by 16384 region, which is 2^28
  // pixels.
  m[static_cast<size_t>(side / 2) * side + side / 2] = 1;
  int32_t ss = 0, bs = 0;
  EXPECT_EQ(wyqiInpaintGetSize(m, side, {side, side}, 8192.0f, 0, 1, &ss, &bs), ErrSizeOverflow);
  // Opposite corners span the whole region even with radius 1, where the table is small, so the
  // refusal has to come from the box.
  m[0] = 1;
  m[bytes - 1] = 1;
  EXPECT_EQ(wyqiInpaintGetSize(m, side, {side, side}, 1.0f, 0, 1, &ss, &bs), ErrSizeOverflow);
  munmap(p, bytes);
}

TEST(Inpaint, BuildsAgree) {
  Rng rng(9);
  std::string error;
  const std::vector<Build> builds = runnableBuilds("wyqvision", &error);
  ASSERT_TRUE(error.empty()) << error;
  for (int method : {0, 1})
    for (int ch : {1, 3}) {
      const Case k = randomCase(rng, 23, 19, ch, 40, 11, 9, 2.5f, method, false);
      std::vector<Wyq8u> first;
      for (const Build& b : builds) {
        Fns f;
        // Exports are looked up by name and cast to the type of the declared function, so the
        // declarations must match in each build.
        f.getSize = reinterpret_cast<decltype(f.getSize)>(exportOf(b, "wyqiInpaintGetSize", &error));
        f.init1 = reinterpret_cast<decltype(f.init1)>(exportOf(b, "wyqiInpaintInit_8u_C1R", &error));
        f.init3 = reinterpret_cast<decltype(f.init3)>(exportOf(b, "wyqiInpaintInit_8u_C3R", &error));
        f.apply1 = reinterpret_cast<decltype(f.apply1)>(exportOf(b, "wyqiInpaint_8u_C1R", &error));
        f.apply3 = reinterpret_cast<decltype(f.apply3)>(exportOf(b, "wyqiInpaint_8u_C3R", &error));
        ASSERT_TRUE(f.getSize && f.init1 && f.init3 && f.apply1 && f.apply3) << error;
        const std::vector<Wyq8u> got = run(k, f);
        // The first build's result becomes the reference, and the others must equal it bit for
        // bit.
        if (first.empty()) first = got;
        EXPECT_EQ(got, first) << b.name << " method " << method << " C" << ch;
      }
    }
}

}  // namespace
}  // namespace wyq::test
