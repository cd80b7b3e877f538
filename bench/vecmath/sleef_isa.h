// The SLEEF names of the build's instruction set and vector width: WYQ_SLEEF_D(f, u) and WYQ_SLEEF_F(f, u)
// name SLEEF's double and float vector function f at accuracy u (u05, u10, u35) for one register of the
// build (avx2 or avx with 4 doubles / 8 floats, sse4 or sse2 with 2 / 4), WYQ_SLEEF_ISA_TEXT(WYQ_SLEEF_ISA)
// the instruction set as text.
#ifndef WYQ_BENCH_VECMATH_SLEEF_ISA_H
#define WYQ_BENCH_VECMATH_SLEEF_ISA_H

#if defined(__AVX__)
#if defined(__AVX2__)
#define WYQ_SLEEF_ISA avx2
#else
#define WYQ_SLEEF_ISA avx
#endif
#define WYQ_SLEEF_D(f, u) WYQ_SLEEF_NAME(f, d4, u)
#define WYQ_SLEEF_F(f, u) WYQ_SLEEF_NAME(f, f8, u)
#elif defined(__SSE4_1__)
#define WYQ_SLEEF_ISA sse4
#define WYQ_SLEEF_D(f, u) WYQ_SLEEF_NAME(f, d2, u)
#define WYQ_SLEEF_F(f, u) WYQ_SLEEF_NAME(f, f4, u)
#else
#define WYQ_SLEEF_ISA sse2
#define WYQ_SLEEF_D(f, u) WYQ_SLEEF_NAME(f, d2, u)
#define WYQ_SLEEF_F(f, u) WYQ_SLEEF_NAME(f, f4, u)
#endif
#define WYQ_SLEEF_NAME3(f, w, u, isa) Sleef_##f##w##_##u##isa
#define WYQ_SLEEF_NAME2(f, w, u, isa) WYQ_SLEEF_NAME3(f, w, u, isa)
#define WYQ_SLEEF_NAME(f, w, u) WYQ_SLEEF_NAME2(f, w, u, WYQ_SLEEF_ISA)
#define WYQ_SLEEF_ISA_TEXT2(isa) #isa
#define WYQ_SLEEF_ISA_TEXT(isa) WYQ_SLEEF_ISA_TEXT2(isa)

#endif
