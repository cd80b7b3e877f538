// The entry matrix, row by row: the tables of the rows that are built hold their kernels as the row's
// sharing code says, carry positive cost figures (equal where a kernel fills two slots), and every entry of
// such a row exists and reaches the kernel of its slot; a row that is not built has neither table nor
// entries. Rows and entries are taken from the generated description; tables and entries are referenced
// weakly, so that a row without kernels reads as absent instead of failing the link.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/random.h"
#include "vecmath/dispatch.h"

using namespace wyq::WYQ_CODE;

// Weak references to every table and entry of the matrix.
#define WEAK_KERNEL(id, k) __attribute__((weak)) WYQ_VM_FN(id) k;
#define WEAK_TABLE(id)                                                                                 \
  WYQ_VM_KERNELS_##id(WEAK_KERNEL) extern const vm::KernelTable<WYQ_VM_FN(id)> own_wyqs_##id##_R4_ttab \
      __attribute__((weak));
WYQ_NS_BEGIN
WYQ_VM_ALL_ROWS(WEAK_TABLE)
WYQ_NS_END
#define WEAK_ENTRY(id, name, slot) extern "C" __attribute__((weak)) WYQ_VM_FN(id) WYQ_FN(name);
#define WEAK_ENTRIES(id) WYQ_VM_ENTRIES_##id(WEAK_ENTRY)
WYQ_VM_ALL_ROWS(WEAK_ENTRIES)

namespace {

// Runs a kernel-shaped function on seeded random inputs (edge values included) and returns its outputs'
// bytes followed by its status.
template <class F>
struct Invoke;
template <class A, class B>
struct Invoke<StatusCode(const A*, B*, int32_t)> {
  static std::vector<uint8_t> run(StatusCode (*f)(const A*, B*, int32_t), int n, uint64_t seed) {
    auto a = wyq::test::randomVector<A>(n, seed, 0.1);
    std::vector<B> d(n);
    const StatusCode st = f(a.data(), d.data(), n);
    return bytes(d, st);
  }
  template <class T>
  static std::vector<uint8_t> bytes(const std::vector<T>& d, StatusCode st) {
    std::vector<uint8_t> r(d.size() * sizeof(T) + sizeof st);
    std::memcpy(r.data(), d.data(), d.size() * sizeof(T));
    std::memcpy(r.data() + d.size() * sizeof(T), &st, sizeof st);
    return r;
  }
};
template <class A>
struct Invoke<StatusCode(const A*, const A*, A*, int32_t)> {
  static std::vector<uint8_t> run(StatusCode (*f)(const A*, const A*, A*, int32_t), int n, uint64_t seed) {
    auto a = wyq::test::randomVector<A>(n, seed, 0.1), b = wyq::test::randomVector<A>(n, seed + 1, 0.1);
    std::vector<A> d(n);
    return Invoke<StatusCode(const A*, A*, int32_t)>::bytes(d, f(a.data(), b.data(), d.data(), n));
  }
};
template <class A>
struct Invoke<StatusCode(const A*, A*, A*, int32_t)> {
  static std::vector<uint8_t> run(StatusCode (*f)(const A*, A*, A*, int32_t), int n, uint64_t seed) {
    auto a = wyq::test::randomVector<A>(n, seed, 0.1);
    std::vector<A> d(2 * n);
    return Invoke<StatusCode(const A*, A*, int32_t)>::bytes(d, f(a.data(), d.data(), d.data() + n, n));
  }
};
template <class A>
struct Invoke<StatusCode(const A*, A, A*, int32_t)> {
  static std::vector<uint8_t> run(StatusCode (*f)(const A*, A, A*, int32_t), int n, uint64_t seed) {
    auto a = wyq::test::randomVector<A>(n, seed, 0.1), v = wyq::test::randomVector<A>(1, seed + 1);
    std::vector<A> d(n);
    return Invoke<StatusCode(const A*, A*, int32_t)>::bytes(d, f(a.data(), v[0], d.data(), n));
  }
};

uint32_t bitsOf(float x) {
  uint32_t u;
  std::memcpy(&u, &x, 4);
  return u;
}

struct RowResult {
  std::string id;
  bool built;
  int entries, present;
};

// The slots a sharing code gives, from the row's kernels in level order (LA, HA, EP where present).
template <class Fn>
std::vector<Fn*> expectedSlots(vm::Share share, const std::vector<Fn*>& k) {
  switch (share) {
    case vm::Share::S3:
      return {k.at(0), k.at(1), k.at(2)};
    case vm::Share::SH:
      return {k.at(0), k.at(0), k.at(0)};
    case vm::Share::SHE:
      return {k.at(0), k.at(0), k.at(1)};
    case vm::Share::SLL:
      return {k.at(0), k.at(1), k.at(0)};
  }
  return {};
}

std::vector<RowResult> g_rows;

template <class Fn>
struct Entry {
  Fn* fn;
  int slot;
  const char* name;
};

template <class Fn>
void checkRow(const char* id, const vm::KernelTable<Fn>* table, vm::Share share, std::vector<Fn*> kernels,
              std::vector<Entry<Fn>> entries) {
  SCOPED_TRACE(id);
  RowResult rr{id, table != nullptr, static_cast<int>(entries.size()), 0};
  for (const auto& e : entries) rr.present += e.fn != nullptr;
  g_rows.push_back(rr);
  if (!table) {
    EXPECT_EQ(rr.present, 0) << "entries exported without their table";
    return;
  }
  EXPECT_EQ(rr.present, rr.entries) << "a built row exports all of its entries";
  const std::vector<Fn*> want = expectedSlots(share, kernels);
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(table->kernel[s], want[s]) << "slot " << s;
    EXPECT_GT(table->cost[s], 0.0f);
    for (int u = 0; u < 3; ++u)
      if (table->kernel[s] == table->kernel[u]) {
        EXPECT_EQ(bitsOf(table->cost[s]), bitsOf(table->cost[u]));
      }
  }
  // Each entry reads the slot its suffix names and gives exactly what that slot's kernel gives.
  for (const auto& e : entries) {
    if (!e.fn) continue;
    SCOPED_TRACE(e.name);
    const std::string n = e.name;
    const std::string sfx = n.size() > 4 && n[n.size() - 4] == '_' ? n.substr(n.size() - 3) : "";
    const int slot = sfx == "A21" || sfx == "A50" ? 0 : sfx == "A11" || sfx == "A26" ? 2 : 1;
    EXPECT_EQ(e.slot, slot);
    for (int seed = 1; seed <= 3; ++seed)
      EXPECT_EQ(Invoke<Fn>::run(e.fn, 300, seed), Invoke<Fn>::run(table->kernel[slot], 300, seed));
  }
}

#define KERNEL_ADDR(id, k) static_cast<WYQ_VM_FN(id)*>(&k),
#define ENTRY_PAIR(id, name, slot) Entry<WYQ_VM_FN(id)>{&WYQ_FN(name), slot, #name},
#define CHECK_ROW_INFO(id, t, shape, T, R, share, k0, k1, k2, c0, c1, c2)                \
  checkRow<WYQ_VM_FN(id)>(#id, &own_wyqs_##id##_R4_ttab, vm::Share::share,               \
                          std::vector<WYQ_VM_FN(id)*>{WYQ_VM_KERNELS_##id(KERNEL_ADDR)}, \
                          std::vector<Entry<WYQ_VM_FN(id)>>{WYQ_VM_ENTRIES_##id(ENTRY_PAIR)});
#define CHECK_ROW(id) WYQ_VM_INFO_##id(CHECK_ROW_INFO)

TEST(VmEntries, EveryRowIsWiredByItsSharingCode) {
  g_rows.clear();
  WYQ_VM_ALL_ROWS(CHECK_ROW)
  ASSERT_EQ(g_rows.size(), 152u);
  int entries = 0, built = 0;
  for (const RowResult& r : g_rows) entries += r.entries, built += r.built;
  EXPECT_EQ(entries, 392);
  // The rows this library builds so far; each later family adds its own.
  for (const char* id : {"sAdd",  "sSub",  "sMul",       "sSqr",       "dAdd",   "dSub",   "dMul",   "dSqr",
                         "sDiv",  "dDiv",  "cAdd",       "cSub",       "zAdd",   "zSub",   "cConj",  "zConj",
                         "sCeil", "dCeil", "sFloor",     "dFloor",     "sTrunc", "dTrunc", "sRound", "dRound",
                         "sRint", "dRint", "sNearbyInt", "dNearbyInt", "sModf",  "dModf",  "sFrac",  "dFrac",
                         "cMul",  "zMul",  "cMulByConj", "zMulByConj", "cDiv",   "zDiv",   "sAbs",   "dAbs",
                         "cAbs",  "zAbs",  "cArg",       "zArg"}) {
    bool found = false;
    for (const RowResult& r : g_rows)
      if (r.id == id) found = r.built;
    EXPECT_TRUE(found) << id;
  }
}

TEST(VmEntries, TellingCostFigures) {
  const struct {
    const float* cost;
    uint32_t bits[3];
  } rows[] = {
      {own_wyqs_sAdd_R4_ttab.cost, {0x3F75C28F, 0x3F75C28F, 0x3F75C28F}},
      {own_wyqs_sSub_R4_ttab.cost, {0x3F75C28F, 0x3F75C28F, 0x3F75C28F}},
      {own_wyqs_sMul_R4_ttab.cost, {0x3F75C28F, 0x3F75C28F, 0x3F75C28F}},
      {own_wyqs_sSqr_R4_ttab.cost, {0x3ECCCCCD, 0x3ECCCCCD, 0x3ECCCCCD}},
      {own_wyqs_dAdd_R4_ttab.cost, {0x3FD0A3D7, 0x3FD0A3D7, 0x3FD0A3D7}},
      {own_wyqs_sDiv_R4_ttab.cost, {0x401D70A4, 0x408D70A4, 0x3FFC28F6}},
      {own_wyqs_dDiv_R4_ttab.cost, {0x411851EC, 0x417B5C29, 0x411828F6}},
  };
  for (const auto& r : rows)
    for (int s = 0; s < 3; ++s) EXPECT_EQ(bitsOf(r.cost[s]), r.bits[s]) << s;
}

}  // namespace
