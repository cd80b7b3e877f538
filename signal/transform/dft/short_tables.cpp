// The sixteen-slot tables of the short DFTs. The power-of-two slots reach the FFT's short kernels through
// its tables (their kernels are private to the FFT's sources); the forwarders are one indirect jump.
#include "signal/transform/dft/short_kernels.h"

// Builds, for float and for double, one constant set of function-pointer tables through which a
// caller reaches a short transform by its length, length N at index N - 1. Make<T> wraps candidate
// kernels as compile-time pointers, and fill places them slot by slot, once for each mix of data
// layout, direction and scaling. A call through a power-of-two slot lands in a forwarder, which
// looks up the FFT's own table at that moment; the other filled slots point straight at ShortDft
// members.
WYQ_NS_BEGIN
namespace dft {

namespace {

template <class T, bool Inv, int Order>
void fftC(const T* src, T* dst) {
  // Looked up on each call, so building the tables here needs only this forwarder's address, not
  // the FFT's table contents. Inv picks the row (false is 0) and Order is the base-2 logarithm of
  // the length.
  fft::shortTables<T>().c[Inv][Order](src, dst);
}
template <class T, bool Inv, int Order>
void fftCScale(const T* src, T* dst, T s) {
  // The factor s is handed on untouched; no scaling happens here.
  fft::shortTables<T>().cScale[Inv][Order](src, dst, s);
}
template <class T, bool Inv, int Order>
void fftSplit(const T* sr, const T* si, T* dr, T* di) {
  fft::shortTables<T>().split[Inv][Order](sr, si, dr, di);
}
template <class T, bool Inv, int Order>
void fftSplitScale(const T* sr, const T* si, T* dr, T* di, T s) {
  fft::shortTables<T>().splitScale[Inv][Order](sr, si, dr, di, s);
}
template <class T, bool Inv, int Order>
void fftReal(const T* src, T* dst) {
  fft::shortTables<T>().real[Inv][Order](src, dst);
}
template <class T, bool Inv, int Order>
void fftRealScale(const T* src, T* dst, T s) {
  fft::shortTables<T>().realScale[Inv][Order](src, dst, s);
}

// One table: the FFT forwarders at 1, 2, 4, 8, 16 (the lengths 1 and 2 the forward ones in both
// directions), the short DFT member Pick<N> elsewhere.
template <class Fn, template <bool, int> class Fft, template <int> class Pick, bool Inv>
constexpr void fill(Fn (&t)[16]) {
  // A DFT of length 1 or 2 has only the factors 1 and -1, so both directions compute the same
  // sums.
  t[0] = Fft<false, 0>::f;
  t[1] = Fft<false, 1>::f;
  t[3] = Fft<Inv, 2>::f;
  t[7] = Fft<Inv, 3>::f;
  t[15] = Fft<Inv, 4>::f;
// Length 3 goes to t[2]. These assignments run last, so a power of two in the list would replace
// its forwarder.
#define WYQ_DFT_SLOT(N) t[N - 1] = Pick<N>::f;
  WYQ_DFT_SHORT_LENGTHS(WYQ_DFT_SLOT)
#undef WYQ_DFT_SLOT
}

template <class T>
struct Make {
  // A function template cannot be a template template argument, so these structs carry the
  // pointers into fill, with T already bound.
  template <bool I, int O> struct C { static constexpr ShortC<T> f = &fftC<T, I, O>; };
  template <bool I, int O> struct CS { static constexpr ShortCScale<T> f = &fftCScale<T, I, O>; };
  template <bool I, int O> struct S { static constexpr ShortSplit<T> f = &fftSplit<T, I, O>; };
  template <bool I, int O> struct SS { static constexpr ShortSplitScale<T> f = &fftSplitScale<T, I, O>; };
  template <bool I, int O> struct R { static constexpr ShortC<T> f = &fftReal<T, I, O>; };
  template <bool I, int O> struct RS { static constexpr ShortCScale<T> f = &fftRealScale<T, I, O>; };
  template <int N> struct cF { static constexpr ShortC<T> f = &ShortDft<T, N>::cFwd; };
  template <int N> struct cFS { static constexpr ShortCScale<T> f = &ShortDft<T, N>::cFwdScale; };
  template <int N> struct cI { static constexpr ShortC<T> f = &ShortDft<T, N>::cInv; };
  template <int N> struct cIS { static constexpr ShortCScale<T> f = &ShortDft<T, N>::cInvScale; };
  template <int N> struct crF { static constexpr ShortSplit<T> f = &ShortDft<T, N>::crFwd; };
  template <int N> struct crFS { static constexpr ShortSplitScale<T> f = &ShortDft<T, N>::crFwdScale; };
  template <int N> struct crI { static constexpr ShortSplit<T> f = &ShortDft<T, N>::crInv; };
  template <int N> struct crIS { static constexpr ShortSplitScale<T> f = &ShortDft<T, N>::crInvScale; };
  template <int N> struct rF { static constexpr ShortC<T> f = &ShortDft<T, N>::rFwd; };
  template <int N> struct rFS { static constexpr ShortCScale<T> f = &ShortDft<T, N>::rFwdScale; };
  template <int N> struct rI { static constexpr ShortC<T> f = &ShortDft<T, N>::rInv; };
  template <int N> struct rIS { static constexpr ShortCScale<T> f = &ShortDft<T, N>::rInvScale; };

  static constexpr SmallDftTables<T> tables() {
    // The braces null the pointers first, so a slot that fill skips stays null.
    SmallDftTables<T> t{};
    // The compiler catches a scaled kernel in an unscaled table, but not a swapped direction, nor
    // real for complex: those share a pointer type. The wrapper, the member and the flag must
    // agree.
    fill<ShortC<T>, C, cF, false>(t.tbl_cDFTfwd_small);
    fill<ShortCScale<T>, CS, cFS, false>(t.tbl_cDFTfwd_small_scale);
    fill<ShortC<T>, C, cI, true>(t.tbl_cDFTinv_small);
    fill<ShortCScale<T>, CS, cIS, true>(t.tbl_cDFTinv_small_scale);
    fill<ShortSplit<T>, S, crF, false>(t.tbl_crDFTfwd_small);
    fill<ShortSplitScale<T>, SS, crFS, false>(t.tbl_crDFTfwd_small_scale);
    fill<ShortSplit<T>, S, crI, true>(t.tbl_crDFTinv_small);
    fill<ShortSplitScale<T>, SS, crIS, true>(t.tbl_crDFTinv_small_scale);
    fill<ShortC<T>, R, rF, false>(t.tbl_rDFTfwd_small);
    fill<ShortCScale<T>, RS, rFS, false>(t.tbl_rDFTfwd_small_scale);
    fill<ShortC<T>, R, rI, true>(t.tbl_rDFTinv_small);
    fill<ShortCScale<T>, RS, rIS, true>(t.tbl_rDFTinv_small_scale);
    return t;
  }
};

}  // namespace

const SmallDftTables<float> kSmallDft32 = Make<float>::tables();
const SmallDftTables<double> kSmallDft64 = Make<double>::tables();

}  // namespace dft
WYQ_NS_END
