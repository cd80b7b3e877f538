// UTF-8 to UTF-16 and back, piecewise over caller buffers.
//
// Runs of ASCII move a register of bytes at a time while both sides have a register's worth left: bytes
// below 0x80 are zero-extended to units (into their high bytes for swapped units), and units below 0x80
// are packed to bytes. Sixteen UTF-8 bytes that hold only ASCII and valid sequences of two and three bytes
// are decoded together, their units packed to the front by a byte shuffle; eight UTF-16 units without a
// surrogate (characters of up to three bytes) are encoded together, their forms made side by side and
// packed by a byte shuffle. Everything else goes one character at a time: the valid forms of up to three
// bytes (UTF-8) or of one unit (UTF-16) in line, the rest through the codecs of utf8.h. After a register
// that is not all ASCII (nor such a group), the characters of that register's span are converted one by
// one before the next register is tried, so text with few ASCII runs pays one test per register, not per
// character. Nothing past the units or bytes written is stored to: the shuffled groups store whole
// registers only where the output that follows overwrites what they leave past their own.
#include <type_traits>

#include "simd/held.h"
#include "string/bytes.h"
#include "string/utf/utf8.h"
#include "wyq/wyqstring.h"

WYQ_NS_BEGIN

namespace {

using namespace bytes;
using VU16 = simd::VU16;

WYQ_SIMD_INLINE Wyq16u unitOf(uint32_t v, bool swap) {
  const Wyq16u u = static_cast<Wyq16u>(v);
  return swap ? static_cast<Wyq16u>((u >> 8) | (u << 8)) : u;
}
WYQ_SIMD_INLINE VU16 swapUnits(VU16 u) { return (u >> 8) | (u << 8); }

// One UTF-8 character at src[i], of which n - i >= 1 bytes remain, to dst[o] (one unit, or two when the
// room allows); advances i and o. Returns false, consuming nothing, when a pair does not fit. Valid forms
// of up to three bytes are decoded in line (Checked: with the bounds tests that a character near the end
// of the source needs), the rest by the codec.
template <bool Swap, bool Checked>
WYQ_SIMD_INLINE bool decodeOne(const Wyq8u* src, size_t n, size_t& i, Wyq16u* dst, size_t room, size_t& o) {
  const uint32_t b = src[i];
  if (b < 0x80) {
    dst[o++] = unitOf(b, Swap);
    ++i;
    return true;
  }
  if (b >= 0xC2 && b < 0xE0 && (!Checked || n - i >= 2) && (src[i + 1] & 0xC0) == 0x80) {
    dst[o++] = unitOf(((b & 0x1F) << 6) | (src[i + 1] & 0x3F), Swap);
    i += 2;
    return true;
  }
  if ((b & 0xF0) == 0xE0 && (!Checked || n - i >= 3) && (src[i + 1] & 0xC0) == 0x80 && (src[i + 2] & 0xC0) == 0x80) {
    const uint32_t v = ((b & 0x0F) << 12) | ((src[i + 1] & 0x3F) << 6) | (src[i + 2] & 0x3F);
    if (v >= 0x800) {
      dst[o++] = unitOf(v, Swap);
      i += 3;
      return true;
    }
  }
  Wyq32u v;
  int32_t r = ownsUTF8ToUnicode(src + i, n - i, &v);
  if (r < 1) {  // an invalid byte stands for itself
    v = b;
    r = 1;
  }
  if (v <= 0xFFFF) {
    dst[o++] = unitOf(v, Swap);
  } else {
    if (room - o < 2) return false;  // the pair does not fit: the character stays for the next call
    const uint32_t w = v - 0x10000;
    dst[o] = unitOf(0xD800 + ((w >> 10) & 0x3FF), Swap);
    dst[o + 1] = unitOf(0xDC00 + (w & 0x3FF), Swap);
    o += 2;
  }
  i += static_cast<size_t>(r);
  return true;
}

// A table of 256 byte shuffles of a 16-byte register, each packing chosen bytes to the front (0x80 zeroes
// the rest), and how many lanes (of the table's kind) each packs.
struct Packing {
  alignas(16) uint8_t idx[256][16];
  uint8_t count[256];
};

// Row m moves the 16-bit lanes named by the bits of m (0 to 255) to the front in order; count[m] is their
// number.
constexpr Packing makeUnitPacking() {
  Packing t{};
  for (int m = 0; m < 256; ++m) {
    int j = 0;
    for (int lane = 0; lane < 8; ++lane)
      if ((m >> lane) & 1) {
        t.idx[m][2 * j] = static_cast<uint8_t>(2 * lane);
        t.idx[m][2 * j + 1] = static_cast<uint8_t>(2 * lane + 1);
        ++j;
      }
    t.count[m] = static_cast<uint8_t>(j);
    for (; j < 8; ++j) t.idx[m][2 * j] = t.idx[m][2 * j + 1] = 0x80;
  }
  return t;
}
constexpr Packing kUnitPacking = makeUnitPacking();

// The output of a group converted side by side: two registers of na and nb bytes packed to the front.
struct Halves {
  V16 a, b;
  size_t na, nb;
};

// The bytes [0, k) of buf to dst, 2 <= k <= 16, nothing past them written: two copies that overlap.
WYQ_SIMD_INLINE void copyExact(Wyq8u* dst, const Wyq8u* buf, size_t k) {
  if (k >= 16) {
    const V16 a = load<V16>(buf), b = load<V16>(buf + k - 16);
    store(dst, a);
    store(dst + k - 16, b);
  } else if (k >= 8) {
    const uint64_t a = ld<uint64_t>(buf), b = ld<uint64_t>(buf + k - 8);
    st(dst, a);
    st(dst + k - 8, b);
  } else if (k >= 4) {
    const uint32_t a = ld<uint32_t>(buf), b = ld<uint32_t>(buf + k - 4);
    st(dst, a);
    st(dst + k - 4, b);
  } else {
    const uint16_t a = ld<uint16_t>(buf), b = ld<uint16_t>(buf + k - 2);
    st(dst, a);
    st(dst + k - 2, b);
  }
}

// A group's output stored as two whole registers: reaches 16 - nb bytes past its last.
WYQ_SIMD_INLINE void storeHalves(uint8_t* dst, const Halves& h) {
  store(dst, h.a);
  store(dst + h.na, h.b);
}
// A group's output with nothing past it written: each half through a slot of its own (so that every copy
// loads from one store), as two overlapping copies.
WYQ_SIMD_INLINE void storeHalvesExact(uint8_t* dst, const Halves& h) {
  alignas(16) uint8_t buf[32];
  store(buf, h.a);
  store(buf + 16, h.b);
  copyExact(dst, buf, h.na);
  copyExact(dst + h.na, buf + 16, h.nb);
}

// The constants of shortRun, made once before a conversion's loop (see EightConstants).
struct RunConstants {
  using S8 = simd::Vec<int8_t, 16>;
  using S16 = simd::Vec<int16_t, 16>;
  S8 c64, c42, c98, cF0, cE0, c96;
  S16 w1F, w3F, wBF, wDF;
  WYQ_SIMD_INLINE static RunConstants make() {
    return {simd::held(S8{} - 64),   simd::held(S8{} + 0x42),  simd::held(S8{} - 98),   simd::held(S8{} - 16),
            simd::held(S8{} - 32),   simd::held(S8{} - 96),    simd::held(S16{} + 0x1F), simd::held(S16{} + 0x3F),
            simd::held(S16{} + 0xBF), simd::held(S16{} + 0xDF)};
  }
};

// The 16 bytes at src (src[16] readable too, and src[17] with Three) when they hold only ASCII and the
// sequences of two bytes (with Three, and of three) that decodeOne takes in line (lead 0xC2 to 0xDF, then
// a continuation byte; lead 0xE0 to 0xEF, then two, the value from 0x800 on: after 0xE0 the second byte
// from 0xA0), a sequence that the 16 bytes cut left for later: the units of bytes 0-7 and 8-15 in the
// halves of out (1 to 8 units each), and the bytes taken (14 to 16). False, with nothing taken, for any
// other byte: a lead of another form, 0xC0, 0xC1, an overlong three-byte form, a continuation byte that
// no lead precedes, a lead that too few continuation bytes follow.
template <bool Swap, bool Three>
WYQ_SIMD_INLINE bool shortRun(const Wyq8u* src, Halves& out, size_t& taken, const RunConstants& k) {
  using S8 = simd::Vec<int8_t, 16>;
  using S16 = simd::Vec<int16_t, 16>;
  using U16 = simd::Vec<uint16_t, 16>;
  const V16 x = load<V16>(src), next = load<V16>(src + 1);
  const S8 sx = simd::as<S8>(x);
  const uint32_t ascii = ~byteSignBits(x) & 0xFFFF;
  const uint32_t cont = byteSignBits(sx < k.c64);  // 0x80 to 0xBF
  // 0xC2 to 0xDF moved to the bottom of the signed range (-128 to -99) by subtracting 0x42 (in unsigned
  // lanes, which wrap).
  const uint32_t lead2 = byteSignBits(simd::as<S8>(V16(x - simd::as<V16>(k.c42))) < k.c98);
  const uint32_t lead3 = Three ? byteSignBits((sx & k.cF0) == k.cE0) : 0;
  if ((ascii | cont | lead2 | lead3) != 0xFFFF) return false;
  const uint32_t leads = lead2 | lead3;
  if (cont != (((leads << 1) | (lead3 << 2)) & 0xFFFF)) return false;
  // Sequences that run past byte 15, and 0xE0 followed by 0x80 to 0x9F (signed below -96).
  const uint32_t cut = (leads & 0x8000) | (lead3 & 0x4000);
  if (Three && (byteSignBits((sx == k.cE0) & (simd::as<S8>(next) < k.c96)) & ~cut)) return false;
  // A cut at 14 (a three-byte lead, byte 15 its continuation) or at 15, never both. The next run's address
  // depends on taken: it is found from the two bytes loaded as such (a lead from 0xC0 on, of three bytes
  // from 0xE0 on among the bytes passed), a shorter chain than through the lane masks, and without a
  // branch, which text of random letters would mispredict.
  taken = 16 - (src[15] >= 0xC0) - (Three ? 2 * (src[14] >= 0xE0) : 0);
  const uint32_t keep = ~cont & ((1u << taken) - 1);
  const V16 zero{};
  for (int h = 0; h < 2; ++h) {
    const S16 b = simd::as<S16>(h ? simd::zipHi(x, zero) : simd::zipLo(x, zero));
    const S16 c = simd::as<S16>(h ? simd::zipHi(next, zero) : simd::zipLo(next, zero));
    // A lead's lane takes its sequence's value, an ASCII lane its byte (continuation lanes are dropped).
    // The two-byte value of a three-byte lead (whose bit 4 is clear) is its first 10 bits: times 64, with
    // the third byte's 6 bits, the three-byte value (one multiply for a select).
    S16 v = ((b & k.w1F) << 6) | (c & k.w3F);
    if constexpr (Three) {
      const V16 after = load<V16>(src + 2);
      const S16 d = simd::as<S16>(h ? simd::zipHi(after, zero) : simd::zipLo(after, zero));
      const S16 three = b > k.wDF;
      // In unsigned lanes: a three-byte value reaches 0xFFFF.
      v = simd::as<S16>(U16(simd::as<U16>(v) * simd::as<U16>((three & k.w3F) + 1)) | simd::as<U16>(d & k.w3F & three));
    }
    U16 u = simd::as<U16>(simd::select(b > k.wBF, v, b));
    if (Swap) u = (u >> 8) | (u << 8);
    const uint32_t m = (keep >> (8 * h)) & 0xFF;
    (h ? out.b : out.a) = simd::lookupBytes(simd::as<V16>(u), load<V16>(kUnitPacking.idx[m]));
    (h ? out.nb : out.na) = 2 * size_t{kUnitPacking.count[m]};
  }
  return true;
}

// shortRun of the bytes at src, of which left >= 17 remain: the form without three-byte sequences first
// (alphabetic scripts pay for no more), the full one when 18 bytes remain.
template <bool Swap>
WYQ_SIMD_INLINE bool anyShortRun(const Wyq8u* src, size_t left, Halves& out, size_t& taken, const RunConstants& k) {
  return shortRun<Swap, false>(src, out, taken, k) || (left >= 18 && shortRun<Swap, true>(src, out, taken, k));
}

// Converts while source and room remain. Where a register of source bytes and of room remain but the
// register is not all ASCII, the characters that start in its first W - 3 bytes are converted without
// bounds tests: each of up to three bytes lies inside the source, and fewer units than bytes have been
// written since the register's start, so a pair still fits. Runs of 16 bytes that shortRun takes are also
// taken at the ends, while 17 bytes (18 with three-byte sequences) and room for 16 units remain, their
// units stored exactly there.
template <bool Swap>
void utf8ToUtf16(const Wyq8u* src, size_t n, Wyq16u* dst, size_t room, size_t* consumed, size_t* written) {
  size_t i = 0, o = 0;
  const V zero{};
  const RunConstants k3 = RunConstants::make();
  while (i < n && o < room) {
    if (n - i >= kW && room - o >= kW) {
      const V v = load<V>(src + i);
      if (byteSignBits(v) == 0) {
        store(dst + o, Swap ? simd::zipLo(zero, v) : simd::zipLo(v, zero));
        store(dst + o + kW / 2, Swap ? simd::zipHi(zero, v) : simd::zipHi(v, zero));
        i += kW;
        o += kW;
        continue;
      }
      Halves h;
      size_t taken;
      if (n - i >= 17 && anyShortRun<Swap>(src + i, n - i, h, taken, k3)) {
        // The stores reach up to 7 units past the run's (its second half holds one at least): direct while
        // 21 bytes follow (7 units at least, a unit taking at most 3 bytes) and room for 8 units after the
        // run's 16 (no pair left out before the 7th), which overwrite those.
        Wyq8u* const d = reinterpret_cast<Wyq8u*>(dst + o);
        if (n - i >= 16 + 21 && room - o >= 24) storeHalves(d, h);
        else storeHalvesExact(d, h);
        i += taken;
        o += (h.na + h.nb) / 2;
        continue;
      }
      for (const size_t safeEnd = i + kW - 3; i < safeEnd;) decodeOne<Swap, false>(src, n, i, dst, room, o);
      continue;
    }
    if (n - i >= 17 && room - o >= 16) {  // a run at the end of the source or the room
      Halves h;
      size_t taken;
      if (anyShortRun<Swap>(src + i, n - i, h, taken, k3)) {
        storeHalvesExact(reinterpret_cast<Wyq8u*>(dst + o), h);
        i += taken;
        o += (h.na + h.nb) / 2;
        continue;
      }
    }
    if (!decodeOne<Swap, true>(src, n, i, dst, room, o)) break;
  }
  *consumed = i;
  *written = o;
}

// One character from the units at src[i], of which n - i >= 1 remain, to dst[o]; advances i and o.
// Returns false, consuming nothing, when its bytes do not fit the room (Checked: the room and the unit
// after a high surrogate are tested).
template <bool Swap, bool Checked>
WYQ_SIMD_INLINE bool encodeOne(const Wyq16u* src, size_t n, size_t& i, Wyq8u* dst, size_t room, size_t& o) {
  const uint32_t u = unitOf(src[i], Swap);
  if (u < 0x80) {
    dst[o++] = static_cast<Wyq8u>(u);
    ++i;
    return true;
  }
  uint32_t v = u;
  size_t units = 1;
  if (u >= 0xD800 && u <= 0xDBFF && (!Checked || i + 1 < n)) {  // a high surrogate with a unit after it
    const uint32_t w = unitOf(src[i + 1], Swap);
    if (w >= 0xDC00 && w <= 0xDFFF) {
      v = (((u & 0x3FF) << 10) | (w & 0x3FF)) + 0x10000;
      units = 2;
    }
  }
  const size_t len = v < 0x800 ? 2 : v < 0x10000 ? 3 : 4;
  if (Checked && room - o < len) return false;  // stays whole for the next call
  if (len == 2) {
    dst[o] = static_cast<Wyq8u>(0xC0 | (v >> 6));
    dst[o + 1] = static_cast<Wyq8u>(0x80 | (v & 0x3F));
  } else {
    ownCnvrtToUTF8(v, dst + o);
  }
  o += len;
  i += units;
  return true;
}

// Row k of the shuffle that packs the UTF-8 forms of four units to the front, given their 4-byte slots
// [first byte of a one- or two-byte form, the two-byte form's second byte (the three-byte form's last),
// three-byte lead, three-byte middle]; two bits a unit in k (unit j in bits 2j, 2j + 1): bit 0 set from
// 0x80 on, bit 1 from 0x800 on (so 2 never occurs). count[k] is the bytes packed.
constexpr Packing makeUtf8Packing() {
  Packing t{};
  for (int k = 0; k < 256; ++k) {
    int o = 0;
    for (int j = 0; j < 4; ++j) {
      const int c = (k >> (2 * j)) & 3, b = 4 * j;
      if (c == 0) {
        t.idx[k][o++] = static_cast<uint8_t>(b);
      } else if (c == 1) {
        t.idx[k][o++] = static_cast<uint8_t>(b);
        t.idx[k][o++] = static_cast<uint8_t>(b + 1);
      } else {
        t.idx[k][o++] = static_cast<uint8_t>(b + 2);
        t.idx[k][o++] = static_cast<uint8_t>(b + 3);
        t.idx[k][o++] = static_cast<uint8_t>(b + 1);
      }
    }
    t.count[k] = static_cast<uint8_t>(o);
    for (; o < 16; ++o) t.idx[k][o] = 0x80;
  }
  return t;
}
constexpr Packing kUtf8Packing = makeUtf8Packing();

// The constants of encodeEight, made once before a conversion's loop: held, GCC would build each again from
// a general register in every group.
struct EightConstants {
  using U16 = simd::Vec<uint16_t, 16>;
  U16 top, surrogate, upper, low6, low5, two, three;
  WYQ_SIMD_INLINE static EightConstants make() {
    return {simd::held(U16{} + 0xF800), simd::held(U16{} + 0xD800), simd::held(U16{} + 0xFF80),
            simd::held(U16{} + 0x3F00), simd::held(U16{} + 0x1F),   simd::held(U16{} + 0x80C0),
            simd::held(U16{} + 0x80E0)};
  }
};

// The 8 units at src when none is a surrogate (0xD800 to 0xDFFF): their UTF-8 forms (one to three bytes
// each, as encodeOne does), those of units 0-3 and 4-7 in the halves of out (4 to 12 bytes each). False
// when a unit is a surrogate.
template <bool Swap>
WYQ_SIMD_INLINE bool encodeEight(const Wyq16u* src, Halves& out, const EightConstants& k) {
  using U16 = simd::Vec<uint16_t, 16>;
  U16 u = load<U16>(src);
  if (Swap) u = (u >> 8) | (u << 8);
  const U16 top = u & k.top;
  if (byteSignBits(simd::as<V16>(top == k.surrogate))) return false;
  const auto ascii = (u & k.upper) == 0;
  // [byte, -] for ASCII, [0xC0 | u >> 6, 0x80 | (u & 0x3F)] for two bytes (u >> 6 masked to 5 bits, or
  // the bits of units from 0x4000 on would reach the second byte, which three-byte forms end with too);
  // [0xE0 | u >> 12, 0x80 | (u >> 6 & 0x3F)] for three bytes.
  const U16 two = ((u << 8) & k.low6) | ((u >> 6) & k.low5) | k.two;
  const U16 one = simd::select(ascii, u, two);
  const U16 three = (u >> 12) | ((u << 2) & k.low6) | k.three;
  const uint32_t code =
      (~byteSignBits(simd::as<V16>(ascii)) & 0x5555) | (~byteSignBits(simd::as<V16>(top == 0)) & 0xAAAA);
  const uint32_t k0 = code & 0xFF, k1 = code >> 8;
  const V16 lo = simd::as<V16>(simd::interleaveLo(one, three)), hi = simd::as<V16>(simd::interleaveHi(one, three));
  out.a = simd::lookupBytes(lo, load<V16>(kUtf8Packing.idx[k0]));
  out.b = simd::lookupBytes(hi, load<V16>(kUtf8Packing.idx[k1]));
  out.na = kUtf8Packing.count[k0];
  out.nb = kUtf8Packing.count[k1];
  return true;
}

// Converts while source and room remain. Where a register of units and three registers of room remain but
// the units are not all ASCII, groups of 8 units without a surrogate are encoded side by side; the
// characters of other groups are converted one by one without tests of the room (at most three bytes a
// unit) or of the unit after a high surrogate (inside the register), the last unit of the register left
// to the next step; groups of 8 units that fit the room are taken at the ends too. Bytes past the end of
// what is written stay as the caller left them: a group's whole-register stores reach past its forms, and
// are made only where the output that follows overwrites those bytes.
template <bool Swap>
void utf16ToUtf8(const Wyq16u* src, size_t n, Wyq8u* dst, size_t room, size_t* consumed, size_t* written) {
  size_t i = 0, o = 0;
  constexpr int kUnits = kW / 2;  // units of one register
  const EightConstants k8 = EightConstants::make();
  while (i < n && o < room) {
    if (n - i >= kW && room - o >= kW) {
      VU16 a = load<VU16>(src + i), c = load<VU16>(src + i + kUnits);
      if (Swap) {
        a = swapUnits(a);
        c = swapUnits(c);
      }
      if (byteSignBits((a | c) > 0x7F) == 0) {
        store(dst + o, simd::packSat<uint8_t>(simd::as<simd::VS16>(a), simd::as<simd::VS16>(c)));
        i += kW;
        o += kW;
        continue;
      }
      if (room - o >= 3 * kW) {
        const size_t stepEnd = i + kW;
        // Direct stores for the groups that start before here: a group's reach 12 bytes past its forms
        // at most (its second half holds 4 bytes at least), so 12 units must follow it, and room for their
        // forms (36 bytes at most) after its own 24 (with at most 3 bytes a unit before it).
        const size_t directEnd = room - o >= 3 * kW + 36 ? (n - stepEnd >= 12 ? stepEnd : n - 12) : 0;
        while (i + 8 <= stepEnd) {
          Halves h;
          if (encodeEight<Swap>(src + i, h, k8)) {
            if (i + 8 <= directEnd) storeHalves(dst + o, h);
            else storeHalvesExact(dst + o, h);
            i += 8;
            o += h.na + h.nb;
            continue;
          }
          const size_t groupEnd = i + 8 == stepEnd ? stepEnd - 1 : i + 8;
          while (i < groupEnd) encodeOne<Swap, false>(src, n, i, dst, room, o);
        }
        continue;
      }
    }
    if (n - i >= 8 && room - o >= 24) {  // a group at the end of the source or the room
      Halves h;
      if (encodeEight<Swap>(src + i, h, k8)) {
        storeHalvesExact(dst + o, h);
        i += 8;
        o += h.na + h.nb;
        continue;
      }
    }
    if (!encodeOne<Swap, true>(src, n, i, dst, room, o)) break;
  }
  *consumed = i;
  *written = o;
}

template <class C>
inline void byOrder(bool swap, const C& convert) {
  if (swap) convert(std::true_type{});
  else convert(std::false_type{});
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsConvertUTF_8u16u)(const Wyq8u* src, Wyq32u* srcLen, Wyq16u* dst, Wyq32u* dstLen,
                                                  int32_t bigEndian) {
  if (!src || !srcLen || !dst || !dstLen) return ErrNullPointer;
  size_t consumed, written;
  byOrder(bigEndian != 0, [&](auto swap) { utf8ToUtf16<swap()>(src, *srcLen, dst, *dstLen, &consumed, &written); });
  *srcLen = static_cast<Wyq32u>(consumed);
  *dstLen = static_cast<Wyq32u>(written);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsConvertUTF_8u16u);

extern "C" StatusCode WYQ_FN(wyqsConvertUTF_16u8u)(const Wyq16u* src, Wyq32u* srcLen, Wyq8u* dst, Wyq32u* dstLen,
                                                  int32_t bigEndian) {
  if (!src || !srcLen || !dst || !dstLen) return ErrNullPointer;
  size_t consumed, written;
  byOrder(bigEndian != 0, [&](auto swap) { utf16ToUtf8<swap()>(src, *srcLen, dst, *dstLen, &consumed, &written); });
  *srcLen = static_cast<Wyq32u>(consumed);
  *dstLen = static_cast<Wyq32u>(written);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsConvertUTF_16u8u);
