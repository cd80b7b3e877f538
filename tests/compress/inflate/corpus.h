// The small corpus the inflate tests, the benchmarks and the fuzz seeds share: deterministic on every arch.
#ifndef WYQ_TESTS_COMPRESS_INFLATE_CORPUS_H
#define WYQ_TESTS_COMPRESS_INFLATE_CORPUS_H

#include <cstdint>
#include <string>
#include <vector>

#include "support/random.h"

namespace wyq::test {

struct CorpusItem {
  std::string name;
  std::vector<uint8_t> data;
};

// Text made of words, with punctuation and line breaks.
inline std::vector<uint8_t> corpusText(size_t n, uint64_t seed) {
  static const char* const kWords[] = {"the", "of", "and", "stream", "window", "block", "a", "code", "length",
                                       "distance", "to", "in", "huffman", "literal", "is", "that", "table",
                                       "which", "symbol", "bits", "deflate", "every", "output", "input"};
  Rng rng(seed);
  std::vector<uint8_t> v;
  while (v.size() < n) {
    const char* w = kWords[rng.below(sizeof kWords / sizeof kWords[0])];
    v.insert(v.end(), w, w + std::char_traits<char>::length(w));
    const uint64_t r = rng.below(16);
    v.push_back(r == 0 ? '\n' : r == 1 ? ',' : r == 2 ? '.' : ' ');
  }
  v.resize(n);
  return v;
}

// Runs of one byte and of short patterns (distances 1 to 8), of lengths up to a few hundred.
inline std::vector<uint8_t> corpusRuns(size_t n, uint64_t seed) {
  Rng rng(seed);
  std::vector<uint8_t> v;
  while (v.size() < n) {
    const size_t period = 1 + rng.below(8), len = 1 + rng.below(400);
    uint8_t pat[8];
    for (auto& b : pat) b = static_cast<uint8_t>(rng.next());
    for (size_t i = 0; i < len; ++i) v.push_back(pat[i % period]);
  }
  v.resize(n);
  return v;
}

// A mix of text, runs and random bytes, with pieces repeated from near and from further back than any
// deflate window (beyond 32 KiB).
inline std::vector<uint8_t> corpusMix(size_t n, uint64_t seed) {
  Rng rng(seed);
  std::vector<uint8_t> v;
  v.reserve(n + 8192);
  while (v.size() < n) {
    const uint64_t kind = rng.below(5);
    const size_t len = 64 + rng.below(4000);
    if (kind == 0) {
      const std::vector<uint8_t> t = corpusText(len, rng.next());
      v.insert(v.end(), t.begin(), t.end());
    } else if (kind == 1) {
      const std::vector<uint8_t> t = corpusRuns(len, rng.next());
      v.insert(v.end(), t.begin(), t.end());
    } else if (kind == 2) {
      for (size_t i = 0; i < len; ++i) v.push_back(static_cast<uint8_t>(rng.next()));
    } else if (v.size() > 70000) {
      // A repeat from far back (more than any window) or from close by.
      const size_t back = kind == 3 ? 40000 + rng.below(v.size() - 40000) : 1 + rng.below(30000);
      const size_t from = v.size() - back;
      for (size_t i = 0; i < len; ++i) {
        const uint8_t b = v[from + i];
        v.push_back(b);
      }
    }
  }
  v.resize(n);
  return v;
}

inline std::vector<CorpusItem> inflateCorpus() {
  std::vector<CorpusItem> c;
  c.push_back({"empty", {}});
  c.push_back({"one-byte", {0x5A}});
  c.push_back({"text", corpusText(20000, 1)});
  c.push_back({"random", randomVector<uint8_t>(20000, 2)});
  c.push_back({"runs", corpusRuns(20000, 3)});
  c.push_back({"mix-1MiB", corpusMix(size_t{1} << 20, 4)});
  return c;
}

}  // namespace wyq::test

#endif
