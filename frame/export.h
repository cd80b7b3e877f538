// Spelling of implementation names and build namespaces.
//
// Every build compiles the same sources with WYQ_CODE set to its two-character code (r8, j6, ...). The
// implementation of an exported name N is the hidden C function <code>_N; the public symbol N is an entry
// stub generated at link time that jumps to it through a cell of its own. Library code never calls N: it
// calls WYQ_FN(N) or an internal kernel directly.
#ifndef WYQ_FRAME_EXPORT_H
#define WYQ_FRAME_EXPORT_H

#ifndef WYQ_CODE
#error "WYQ_CODE must name the build (set by the build system)"
#endif

#define WYQ_CAT_(a, b) a##_##b
#define WYQ_CAT(a, b) WYQ_CAT_(a, b)

// The implementation symbol of exported name N in this build.
#define WYQ_FN(name) WYQ_CAT(WYQ_CODE, name)

// Internal code of each build lives in its own namespace so that no two builds share a symbol.
#define WYQ_NS_BEGIN namespace wyq { namespace WYQ_CODE {
#define WYQ_NS_END } }

#ifdef __cplusplus
#include <type_traits>
// Placed after an implementation: its signature must be the one the public header declares for N.
#define WYQ_CHECK_SIGNATURE(name)                                                             \
  static_assert(std::is_same<decltype(&name), decltype(&WYQ_FN(name))>::value,                \
                "implementation signature differs from the public declaration of " #name)
// Declares this build's implementation of exported name N, with the signature the public header gives
// N, for a family that calls another family's entry.
#define WYQ_DECLARE_ENTRY(name) extern "C" decltype(::name) WYQ_FN(name);
#endif

#endif
