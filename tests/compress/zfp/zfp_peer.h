// libzfp's stream over a caller's bytes, for the peer tests and the benchmark (where the package is found:
// WYQ_HAVE_ZFP). The buffer is padded to whole 64-bit words, which libzfp's reader takes.
#ifndef WYQ_TESTS_COMPRESS_ZFP_PEER_H
#define WYQ_TESTS_COMPRESS_ZFP_PEER_H

#if defined(WYQ_HAVE_ZFP)
#include <zfp.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace wyq::test::zfp {

struct PeerStream {
  // minExp below libzfp's smallest exponent (-1074) is given as -1074: on our side every minExp of -182
  // or below codes the same.
  PeerStream(std::vector<uint8_t> bytes, int minBits, int maxBits, int maxPrec, int minExp) : buf(std::move(bytes)) {
    buf.resize((buf.size() + 7) / 8 * 8 + 8, 0);
    bits = stream_open(buf.data(), buf.size());
    zs = zfp_stream_open(bits);
    ok = zfp_stream_set_params(zs, static_cast<unsigned>(minBits), static_cast<unsigned>(maxBits),
                               static_cast<unsigned>(maxPrec), minExp < -1074 ? -1074 : minExp);
  }
  ~PeerStream() {
    zfp_stream_close(zs);
    stream_close(bits);
  }
  PeerStream(const PeerStream&) = delete;
  PeerStream& operator=(const PeerStream&) = delete;
  std::vector<uint8_t> buf;
  bitstream* bits;
  zfp_stream* zs;
  bool ok;
};

}  // namespace wyq::test::zfp

#endif
#endif
