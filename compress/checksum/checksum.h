// Checksum kernels and their tables: Adler-32, CRC-32 (reflected 0xEDB88320), CRC-32C (reflected
// 0x82F63B78) and the bzip2 CRC (0x04C11DB7 most significant bit first).
//
// The tables follow from the polynomials and are computed at compile time. A slicing table set holds K
// tables of 256 entries: t[0] is the byte table (entry i is the register after i's eight bits went
// through a zero register) and t[k] is t[k - 1] advanced by one more zero byte, so t[k] serves the byte
// that lies k positions before the end of a K-byte group. The bzip2 tables hold the most-significant-
// bit-first table with every entry byte-swapped: its register is kept byte-swapped, which makes its update
// the same right-shifting step as that of the reflected CRCs.
#ifndef WYQ_COMPRESS_CHECKSUM_CHECKSUM_H
#define WYQ_COMPRESS_CHECKSUM_CHECKSUM_H

#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN
namespace crc {

constexpr uint32_t kPolyCrc32 = 0xEDB88320u;    // reflected form of 0x04C11DB7
constexpr uint32_t kPolyCrc32c = 0x82F63B78u;   // reflected form of 0x1EDC6F41
constexpr uint32_t kPolyMsbFirst = 0x04C11DB7u; // the bzip2 CRC, most significant bit first

constexpr uint32_t byteSwap(uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}
constexpr uint32_t bitReverse(uint32_t v) {
  uint32_t r = 0;
  for (int i = 0; i < 32; ++i) r |= ((v >> i) & 1u) << (31 - i);
  return r;
}

template <int K>
struct SliceTables {
  uint32_t t[K][256];
};

// Entry i of the byte table: of a reflected polynomial, or (msbFirst) byte-swapped, of a most-significant-
// bit-first one.
constexpr uint32_t byteEntry(uint32_t poly, bool msbFirst, uint32_t i) {
  uint32_t v = msbFirst ? i << 24 : i;
  for (int b = 0; b < 8; ++b) {
    if (msbFirst) v = (v << 1) ^ ((v >> 31) * poly);
    else v = (v >> 1) ^ ((v & 1u) * poly);
  }
  return msbFirst ? byteSwap(v) : v;
}

// The byte table and its K - 1 advances.
template <int K>
constexpr SliceTables<K> makeSlices(uint32_t poly, bool msbFirst) {
  SliceTables<K> s{};
  for (uint32_t i = 0; i < 256; ++i) s.t[0][i] = byteEntry(poly, msbFirst, i);
  for (int k = 1; k < K; ++k)
    for (int i = 0; i < 256; ++i) s.t[k][i] = (s.t[k - 1][i] >> 8) ^ s.t[0][s.t[k - 1][i] & 0xFF];
  return s;
}

inline constexpr SliceTables<8> kCrc32Slices = makeSlices<8>(kPolyCrc32, false);
inline constexpr SliceTables<8> kBz2Slices = makeSlices<8>(kPolyMsbFirst, true);
inline constexpr SliceTables<4> kCrc32cSlices = makeSlices<4>(kPolyCrc32c, false);

// The raw registers after n bytes (no complement on entry or exit): slicing by 8 for CRC-32 and the
// bzip2 CRC (whose register is byte-swapped), two slicing-by-4 steps a group for CRC-32C.
uint32_t crc32Slice(uint32_t reg, const uint8_t* p, size_t n);
uint32_t bz2Slice(uint32_t swappedReg, const uint8_t* p, size_t n);
uint32_t crc32cSlice(uint32_t reg, const uint8_t* p, size_t n);

// The same registers through the faster kernels the build offers (carry-less multiply folding where the
// processor has it, the CRC-32C instruction in three streams); they return what the slicing forms return.
uint32_t crc32Fast(uint32_t reg, const uint8_t* p, size_t n);
uint32_t bz2Fast(uint32_t swappedReg, const uint8_t* p, size_t n);
uint32_t crc32cFast(uint32_t reg, const uint8_t* p, size_t n);

}  // namespace crc

// The named tables of the slicing kernels: crc_table_il8_oNN serves the byte (NN - 32) / 8 positions
// before the end of an 8-byte group.
inline constexpr const uint32_t (&crc_table_il8_o32)[256] = crc::kCrc32Slices.t[0];
inline constexpr const uint32_t (&crc_table_il8_o40)[256] = crc::kCrc32Slices.t[1];
inline constexpr const uint32_t (&crc_table_il8_o48)[256] = crc::kCrc32Slices.t[2];
inline constexpr const uint32_t (&crc_table_il8_o56)[256] = crc::kCrc32Slices.t[3];
inline constexpr const uint32_t (&crc_table_il8_o64)[256] = crc::kCrc32Slices.t[4];
inline constexpr const uint32_t (&crc_table_il8_o72)[256] = crc::kCrc32Slices.t[5];
inline constexpr const uint32_t (&crc_table_il8_o80)[256] = crc::kCrc32Slices.t[6];
inline constexpr const uint32_t (&crc_table_il8_o88)[256] = crc::kCrc32Slices.t[7];
inline constexpr const uint32_t (&crc_table)[8][256] = crc::kBz2Slices.t;
inline constexpr const uint32_t (&CRC32CTable)[4][256] = crc::kCrc32cSlices.t;

// Kernels of the exported checksums: no checks, the cell read at entry and written at exit (see
// wyq/wyqcompress.h for what it holds). Adler-32 with a length of 0 or below only reduces the cell.
void ownsAdler32_8u(const Wyq8u* src, int32_t len, Wyq32u* adler);
void ownsCRC32_8u(const Wyq8u* src, int32_t len, Wyq32u* crc);
void ownsCRC32C_8u(const Wyq8u* src, Wyq32u len, Wyq32u* crc);
void ownsCRC32_BZ2_8u(const Wyq8u* src, int32_t len, Wyq32u* crc);

WYQ_NS_END

#endif
