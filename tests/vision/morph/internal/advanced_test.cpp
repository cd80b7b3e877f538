// The composite border-word parse: the three parts, the first-pass flags of in-memory sides dropped, a kind
// outside 1, 3, 5, 6 accepted only with all four sides in memory (then the default kind).
#include <gtest/gtest.h>

#include "vision/morph/advanced.h"

namespace wyq::WYQ_CODE::morph {
namespace {

TEST(MorphCompositeParse, SplitsTheWord) {
  struct Case {
    uint32_t word;
    StatusCode want;
    uint32_t kind, inMem, firstPass;
  };
  const Case cases[] = {
      {0x1, StatusOk, 1, 0, 0},           {0xF0, StatusOk, 5, 0xF0, 0},        {0x301, StatusOk, 1, 0, 0x300},
      {0x311, StatusOk, 1, 0x10, 0x200},  {0xFF6, StatusOk, 6, 0xF0, 0},       {0xC46, StatusOk, 6, 0x40, 0x800},
      {0x32, ErrBorder, 2, 0x30, 0},      {0x1000, ErrBorder, 7, 7, 7},        {0xFFF, StatusOk, 5, 0xF0, 0},
  };
  for (const Case& c : cases) {
    uint32_t k = 7, f = 7, x = 7;
    EXPECT_EQ(CV_BORDER_CHECK_PARSE_FLAGS_NEW(c.word, &k, &f, &x, BorderExtreme), c.want) << std::hex << c.word;
    EXPECT_EQ(k, c.kind) << std::hex << c.word;
    EXPECT_EQ(f, c.inMem) << std::hex << c.word;
    EXPECT_EQ(x, c.firstPass) << std::hex << c.word;
  }
}

}  // namespace
}  // namespace wyq::WYQ_CODE::morph
