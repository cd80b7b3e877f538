// A caller-side raw-deflate decoder (RFC 1951) over the library's inflate interface: it reads block
// headers, copies stored blocks, decodes the code-length code, then builds tables with
// wyqsInflateBuildHuffTable (or selects the fixed table) and runs wyqsInflate_8u on each block body.
//
// The input can be handed over whole or in pieces of a few bytes; the output can go to one buffer (no
// window: every back-reference lies in it) or into chunks of a fixed size with the older output kept in a
// ring window, as a streaming caller does; the room of each call can be limited (down to one byte). After
// every call the driver checks that the cells are consistent (pointers and counts moved together, at most
// 32 bits held) and that some progress was made, so a decoder that loops or loses track fails here.
//
//   InflateApi api{wyqsInflate_8u, wyqsInflateBuildHuffTable};
//   InflateRun r = inflateRaw(api, stream.data(), stream.size(), {.inputPiece = 13, .chunk = 3000});
//   EXPECT_EQ(r.status, StatusOk); EXPECT_EQ(r.out, original);
#ifndef WYQ_TESTS_SUPPORT_INFLATE_DRIVER_H
#define WYQ_TESTS_SUPPORT_INFLATE_DRIVER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "wyq/wyqcompress.h"

namespace wyq::test {

struct InflateApi {
  decltype(&wyqsInflate_8u) inflate;
  decltype(&wyqsInflateBuildHuffTable) build;
};

struct InflateOptions {
  size_t inputPiece = 0;      // bytes made available at a time; 0: the whole stream at once
  size_t chunk = 0;           // output chunk size with a ring window; 0: one buffer of maxOutput bytes
  size_t ringSize = 32768;    // ring window size in chunk mode (0: no window)
  size_t roomPerCall = 0;     // room of each call; 0: what the buffer or chunk has left
  size_t maxOutput = size_t{64} << 20;  // in chunk mode too: decoding stops past it
  uint8_t* into = nullptr;  // without chunks: decode into this buffer of maxOutput bytes instead of out
};

struct InflateRun {
  StatusCode status = StatusOk;  // the library's first failure, or StatusOk
  std::string error;             // empty, or what went wrong on the driver's side (malformed or truncated
                                 // stream, inconsistent cells, no progress, output limit)
  std::vector<uint8_t> out;  // empty when decoded into InflateOptions::into
  size_t produced = 0;       // bytes decoded
  size_t blocks = 0;
  // FNV-1a over what every wyqsInflate_8u call returned: status, mode, bytes taken and written, the bits
  // held and their value, and the saved step of a suspended call. Two decoders with the same trace behave
  // the same to any streaming caller.
  uint64_t trace = 0xCBF29CE484222325ull;
  bool ok() const { return status == StatusOk && error.empty(); }
  // A failure that no stream, however malformed, may cause: the decoder broke its own interface.
  bool interfaceBroken() const {
    return error == "inconsistent cells after a call" || error == "no progress with input and room" ||
           error == "mode outside the set";
  }
};

InflateRun inflateRaw(const InflateApi& api, const uint8_t* src, size_t n, const InflateOptions& opt = {});

}  // namespace wyq::test

#endif
