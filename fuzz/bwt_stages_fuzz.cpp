// Fuzz target: the single inverse stages on fuzz bytes, each source and destination against a guard page:
// the zero-run decoder (bytes read as 16-bit symbols, room from the first byte), move-to-front decoding
// (from an identity state and from a state taken from the input), and the inverse transform (index from the
// input); the inverse must undo the forward transform of the same bytes.
#include <cstdint>
#include <cstring>
#include <vector>

#include "frame/export.h"
#include "support/buffers.h"
#include "wyq/wyqcompress.h"

extern "C" decltype(wyqsDecodeZ1Z2_BZ2_16u8u) WYQ_FN(wyqsDecodeZ1Z2_BZ2_16u8u);
extern "C" decltype(wyqsMTFInv_8u) WYQ_FN(wyqsMTFInv_8u);
extern "C" decltype(wyqsMTFInit_8u) WYQ_FN(wyqsMTFInit_8u);
extern "C" decltype(wyqsBWTInv_8u) WYQ_FN(wyqsBWTInv_8u);
extern "C" decltype(wyqsBWTFwd_8u) WYQ_FN(wyqsBWTFwd_8u);
extern "C" decltype(wyqsBWTFwdGetSize_8u) WYQ_FN(wyqsBWTFwdGetSize_8u);

using namespace wyq::test;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t choice = data[0];
  ++data;
  --size;
  const int32_t n = static_cast<int32_t>(size);

  // Zero runs.
  const size_t nsym = size / 2 ? size / 2 : 1;
  GuardedBuffer<Wyq16u> sym(nsym, Guard::After);
  std::memset(sym.data(), 0, nsym * 2);
  std::memcpy(sym.data(), data, size / 2 * 2);
  const int32_t room = 1 + choice * 37;
  GuardedBuffer<Wyq8u> zout(room, Guard::After);
  const Wyq16u* p = sym.data();
  int32_t left = static_cast<int32_t>(nsym), len = room;
  WYQ_FN(wyqsDecodeZ1Z2_BZ2_16u8u)(&p, &left, zout.data(), &len);
  if (len < 0 || len > room || left < 0 || p + left != sym.data() + nsym) __builtin_trap();

  // Move-to-front decoding from the identity and from input bytes as the state.
  GuardedBuffer<Wyq8u> src(size, Guard::After), dst(size, Guard::After);
  std::memcpy(src.data(), data, size);
  MtfState st;
  WYQ_FN(wyqsMTFInit_8u)(&st);
  WYQ_FN(wyqsMTFInv_8u)(src.data(), dst.data(), n, &st);
  for (int i = 0; i < 256; ++i) st.table[i] = data[i % size];
  WYQ_FN(wyqsMTFInv_8u)(src.data(), dst.data(), n, &st);

  // The inverse transform with any index, and undoing the forward transform.
  GuardedBuffer<Wyq8u> work(4 * size + 1024, Guard::After);
  const int32_t index = static_cast<int32_t>((choice * 2654435761u) % size);
  WYQ_FN(wyqsBWTInv_8u)(src.data(), dst.data(), n, index, work.data());
  int32_t fsize = 0;
  WYQ_FN(wyqsBWTFwdGetSize_8u)(n, &fsize);
  GuardedBuffer<Wyq8u> fwork(fsize, Guard::After), last(size, Guard::After);
  int32_t primary = -1;
  if (WYQ_FN(wyqsBWTFwd_8u)(src.data(), last.data(), n, &primary, fwork.data()) != StatusOk) __builtin_trap();
  if (WYQ_FN(wyqsBWTInv_8u)(last.data(), dst.data(), n, primary, work.data()) != StatusOk) __builtin_trap();
  if (std::memcmp(dst.data(), src.data(), size) != 0) __builtin_trap();
  return 0;
}
