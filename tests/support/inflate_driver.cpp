// The raw-deflate driver of inflate_driver.h.
#include "support/inflate_driver.h"

#include <cstring>
#include <memory>

namespace wyq::test {

namespace {

constexpr uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

class Driver {
 public:
  Driver(const InflateApi& api, const uint8_t* src, size_t n, const InflateOptions& opt)
      : api_(api), opt_(opt), begin_(src), end_(src + n), in_(src) {
    piece_ = opt.inputPiece ? (n < opt.inputPiece ? n : opt.inputPiece) : n;
    pieceEnd_ = src + piece_;
    chunkSize_ = opt.chunk ? opt.chunk : opt.maxOutput;
    if (opt.into && !opt.chunk) {
      buf_ = opt.into;
    } else {
      chunk_.reset(new uint8_t[chunkSize_ ? chunkSize_ : 1]);
      buf_ = chunk_.get();
    }
    std::memset(&state_, 0, sizeof state_);
    if (opt.chunk && opt.ringSize) {
      ring_.assign(opt.ringSize, 0);
      state_.window = ring_.data();
      state_.windowSize = static_cast<Wyq32u>(opt.ringSize);
    }
  }

  InflateRun run() {
    bool last = false;
    while (!last && fail_.empty() && run_.status == StatusOk) {
      uint32_t hdr;
      if (!bits(3, hdr)) break;
      last = hdr & 1;
      const uint32_t type = hdr >> 1;
      ++run_.blocks;
      if (type == 0) stored();
      else if (type == 1) body(true);
      else if (type == 2) body(false);
      else fail_ = "reserved block type";
    }
    if (buf_ == opt_.into) run_.produced = used_;
    else flush();
    run_.error = fail_;
    return std::move(run_);
  }

 private:
  // Makes the next input piece available; false at the end of the stream.
  bool moreInput() {
    if (pieceEnd_ == end_) return false;
    pieceEnd_ = static_cast<size_t>(end_ - pieceEnd_) > piece_ ? pieceEnd_ + piece_ : end_;
    return true;
  }

  bool bits(uint32_t k, uint32_t& v) {
    while (held_ < k) {
      if (in_ == pieceEnd_ && !moreInput()) {
        fail_ = "stream ends inside a header";
        return false;
      }
      bitBuf_ |= static_cast<uint32_t>(*in_++) << held_;
      held_ += 8;
    }
    v = k ? bitBuf_ & ((1u << k) - 1) : 0;
    bitBuf_ = k == 32 ? 0 : bitBuf_ >> k;
    held_ -= k;
    return true;
  }

  // Appends to the output: the current chunk, flushed into the result (and the ring) when full.
  uint8_t* chunkPos() { return buf_ + used_; }
  void flush() {
    if (!used_) return;
    run_.out.insert(run_.out.end(), buf_, buf_ + used_);
    run_.produced = run_.out.size();
    if (run_.out.size() > opt_.maxOutput && fail_.empty()) fail_ = "output limit reached";
    if (!ring_.empty()) {
      for (size_t i = 0; i < used_; ++i) {
        ring_[windowPos_] = buf_[i];
        windowPos_ = (windowPos_ + 1) % ring_.size();
      }
    }
    used_ = 0;
  }
  bool room() {
    if (used_ < chunkSize_) return true;
    if (!opt_.chunk) {
      fail_ = "output limit reached";
      return false;
    }
    flush();
    return fail_.empty();
  }

  void stored() {
    uint32_t v;
    if (!bits(held_ % 8, v)) return;
    uint32_t len, nlen;
    if (!bits(16, len) || !bits(16, nlen)) return;
    if ((len ^ 0xFFFF) != nlen) {
      fail_ = "stored block length check";
      return;
    }
    // Bytes still in the bit buffer first, then whole runs straight from the input.
    for (; len && held_; --len) {
      uint32_t b;
      if (!bits(8, b) || !room()) return;
      buf_[used_++] = static_cast<uint8_t>(b);
    }
    while (len) {
      if (in_ == pieceEnd_ && !moreInput()) {
        fail_ = "stream ends inside a header";
        return;
      }
      if (!room()) return;
      size_t k = static_cast<size_t>(pieceEnd_ - in_);
      if (k > len) k = len;
      if (k > chunkSize_ - used_) k = chunkSize_ - used_;
      std::memcpy(buf_ + used_, in_, k);
      in_ += k;
      used_ += k;
      len -= static_cast<uint32_t>(k);
    }
  }

  // The next up to k (at most 24) bits without consuming them; fewer at the end of the stream.
  uint32_t peek(uint32_t k) {
    while (held_ < k && (in_ < pieceEnd_ || moreInput())) {
      bitBuf_ |= static_cast<uint32_t>(*in_++) << held_;
      held_ += 8;
    }
    return bitBuf_ & ((1u << k) - 1);
  }

  // The code-length code (RFC 1951, 3.2.7) as a 7-bit lookup table: symbol and length per index of the
  // next 7 stream bits; length 0 where no code reaches.
  struct ClTable {
    uint8_t sym[128], len[128];
  };
  static void clTable(const uint16_t* lens, ClTable& t) {
    std::memset(&t, 0, sizeof t);
    uint32_t count[8] = {}, next[8] = {};
    for (int s = 0; s < 19; ++s) ++count[lens[s]];
    count[0] = 0;
    for (int l = 1, code = 0; l < 8; ++l) {
      code = (code + static_cast<int>(count[l - 1])) << 1;
      next[l] = static_cast<uint32_t>(code);
    }
    for (int s = 0; s < 19; ++s) {
      const int l = lens[s];
      if (!l) continue;
      const uint32_t c = next[l]++;
      uint32_t r = 0;
      for (int b = 0; b < l; ++b) r |= ((c >> b) & 1) << (l - 1 - b);
      for (uint32_t i = r; i < 128; i += 1u << l) {
        t.sym[i] = static_cast<uint8_t>(s);
        t.len[i] = static_cast<uint8_t>(l);
      }
    }
  }
  // The header readers dynamicLengths runs on. ByteBits takes input a byte at a time as a read needs it.
  // WideBits, where the piece holds more than any header can take (kWideHeaderInput), reads 8 bytes at a
  // time and at the end leaves the cells as ByteBits would have: the bytes taken are those the furthest
  // read reached, so the decoder calls that follow see the same input.
  struct ByteBits {
    Driver& d;
    bool bits(uint32_t k, uint32_t& v) { return d.bits(k, v); }
    uint32_t peek(uint32_t k) { return d.peek(k); }
    bool have(uint32_t k) const { return k <= d.held_; }
    void drop(uint32_t k) {
      d.bitBuf_ >>= k;
      d.held_ -= k;
    }
    void finish() {}
  };
  // A dynamic header is at most 14 + 19 * 3 + 320 * 14 bits (under 570 bytes); a read looks 8 bytes ahead.
  static constexpr size_t kWideHeaderInput = 1024;
  struct WideBits {
    Driver& d;
    const uint8_t* next;  // the byte after those in buf
    uint64_t buf;         // count bits held (the bits above them are the stream's next ones or zero)
    uint32_t count, held0, used = 0, reach = 0;  // bits: held at the start, consumed, furthest read
    explicit WideBits(Driver& driver)
        : d(driver), next(driver.in_), buf(driver.bitBuf_), count(driver.held_), held0(driver.held_) {}
    uint32_t peek(uint32_t k) {
      if (count < k) {
        uint64_t w;
        std::memcpy(&w, next, 8);
        buf |= w << count;
        next += (63 - count) >> 3;
        count |= 56;
      }
      if (used + k > reach) reach = used + k;
      return static_cast<uint32_t>(buf) & ((1u << k) - 1);
    }
    bool have(uint32_t) const { return true; }
    void drop(uint32_t k) {
      buf >>= k;
      count -= k;
      used += k;
    }
    bool bits(uint32_t k, uint32_t& v) {
      v = peek(k);
      drop(k);
      return true;
    }
    void finish() {
      const uint32_t taken = reach > held0 ? (reach - held0 + 7) / 8 : 0;
      d.in_ += taken;
      d.held_ = held0 + 8 * taken - used;
      d.bitBuf_ = static_cast<uint32_t>(buf & ((uint64_t{1} << d.held_) - 1));
    }
  };

  template <class Reader>
  bool decodeSymbol(Reader& r, const ClTable& t, int& sym) {
    const uint32_t i = r.peek(7);
    const uint32_t l = t.len[i];
    if (!l || !r.have(l)) {
      fail_ = l ? "stream ends inside a header" : "invalid code-length code";
      return false;
    }
    r.drop(l);
    sym = t.sym[i];
    return true;
  }

  bool dynamicLengths(std::vector<uint16_t>& lens, uint32_t& nlit, uint32_t& ndist) {
    if (static_cast<size_t>(pieceEnd_ - in_) >= kWideHeaderInput) {
      WideBits r{*this};
      return dynamicLengths(r, lens, nlit, ndist);
    }
    ByteBits r{*this};
    return dynamicLengths(r, lens, nlit, ndist);
  }
  template <class Reader>
  bool dynamicLengths(Reader& r, std::vector<uint16_t>& lens, uint32_t& nlit, uint32_t& ndist) {
    uint32_t hlit, hdist, hclen;
    if (!r.bits(5, hlit) || !r.bits(5, hdist) || !r.bits(4, hclen)) return false;
    nlit = hlit + 257;
    ndist = hdist + 1;
    uint16_t clLens[19] = {};
    for (uint32_t i = 0; i < hclen + 4; ++i) {
      uint32_t v;
      if (!r.bits(3, v)) return false;
      clLens[kCodeLengthOrder[i]] = static_cast<uint16_t>(v);
    }
    ClTable table;
    clTable(clLens, table);
    lens.assign(nlit + ndist, 0);
    for (uint32_t i = 0; i < nlit + ndist;) {
      int sym;
      if (!decodeSymbol(r, table, sym)) return false;
      if (sym < 16) {
        lens[i++] = static_cast<uint16_t>(sym);
        continue;
      }
      uint32_t rep, v;
      uint16_t value = 0;
      if (sym == 16) {
        if (i == 0) {
          fail_ = "repeat with no previous length";
          return false;
        }
        value = lens[i - 1];
        if (!r.bits(2, v)) return false;
        rep = 3 + v;
      } else if (sym == 17) {
        if (!r.bits(3, v)) return false;
        rep = 3 + v;
      } else {
        if (!r.bits(7, v)) return false;
        rep = 11 + v;
      }
      if (i + rep > nlit + ndist) {
        fail_ = "code lengths overrun";
        return false;
      }
      for (; rep; --rep) lens[i++] = value;
    }
    r.finish();
    return true;
  }

  void body(bool fixed) {
    if (fixed) {
      state_.tableKind = TablesFixed;
    } else {
      std::vector<uint16_t>& lens = lens_;  // kept from block to block, as a streaming caller keeps it
      uint32_t nlit, ndist;
      if (!dynamicLengths(lens, nlit, ndist)) return;
      const StatusCode st = api_.build(lens.data(), nlit, ndist, &state_);
      if (st != StatusOk) {
        run_.status = st;
        return;
      }
    }
    InflateMode mode = InflateBlockDone;
    for (;;) {
      if (!room()) return;
      size_t roomNow = chunkSize_ - used_;
      if (opt_.roomPerCall && roomNow > opt_.roomPerCall) roomNow = opt_.roomPerCall;
      const Wyq8u* src = in_;
      int32_t srcLen = static_cast<int32_t>(pieceEnd_ - in_);
      Wyq8u* dst = chunkPos();
      int32_t dstLen = static_cast<int32_t>(roomNow);
      Wyq32u bb = bitBuf_, held = held_;
      const InflateMode before = mode;
      const StatusCode st = api_.inflate(&src, &srcLen, &bb, &held, static_cast<int32_t>(windowPos_), &dst, &dstLen,
                                         static_cast<int32_t>(used_), &mode, &state_);
      // The cells must describe the same buffers, moved together.
      if (src < in_ || src + srcLen != pieceEnd_ || dst < chunkPos() || dst + dstLen != chunkPos() + roomNow ||
          held > 32) {
        fail_ = "inconsistent cells after a call";
        return;
      }
      const size_t took = static_cast<size_t>(src - in_), wrote = static_cast<size_t>(dst - chunkPos());
      const bool suspended = st == StatusOk && mode == InflateSuspended;
      const uint64_t record[] = {static_cast<uint64_t>(static_cast<int64_t>(st)), static_cast<uint64_t>(mode), took,
                                 wrote, held, held < 32 ? bb & ((1u << held) - 1) : bb,
                                 suspended ? static_cast<uint64_t>(state_.resumeStep) : 0,
                                 suspended ? static_cast<uint32_t>(state_.resumeA) : 0u,
                                 suspended ? static_cast<uint32_t>(state_.resumeB) : 0u,
                                 suspended ? static_cast<uint32_t>(state_.resumeC) : 0u};
      for (uint64_t v : record)
        for (int k = 0; k < 8; ++k) run_.trace = (run_.trace ^ ((v >> (8 * k)) & 0xFF)) * 0x100000001B3ull;
      in_ = src;
      bitBuf_ = held < 32 ? bb & ((1u << held) - 1) : bb;
      held_ = held;
      used_ += wrote;
      if (st != StatusOk) {
        run_.status = st;
        return;
      }
      if (mode == InflateBlockDone) return;
      if (mode != InflateNeedInput && mode != InflateSuspended) {
        fail_ = "mode outside the set";
        return;
      }
      if (took || wrote || mode != before) continue;
      // Nothing moved: the call lacks input or room.
      if (in_ == pieceEnd_) {
        if (!moreInput()) {
          fail_ = "stream ends inside a block";
          return;
        }
      } else if (dstLen != 0) {
        fail_ = "no progress with input and room";
        return;
      }
      // else: room ran out; the loop makes more.
      if (dstLen == 0 && used_ == chunkSize_ && !opt_.chunk) {
        fail_ = "output limit reached";
        return;
      }
    }
  }

  const InflateApi api_;
  const InflateOptions opt_;
  const uint8_t *begin_, *end_, *in_, *pieceEnd_;
  size_t piece_;
  uint32_t bitBuf_ = 0, held_ = 0;
  std::unique_ptr<uint8_t[]> chunk_;
  uint8_t* buf_;
  size_t chunkSize_, used_ = 0, windowPos_ = 0;
  std::vector<uint8_t> ring_;
  std::vector<uint16_t> lens_;
  InflateState state_;
  InflateRun run_;
  std::string fail_;
};

}  // namespace

InflateRun inflateRaw(const InflateApi& api, const uint8_t* src, size_t n, const InflateOptions& opt) {
  return Driver(api, src, n, opt).run();
}

}  // namespace wyq::test
