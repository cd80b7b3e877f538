// Accuracy dispatch: kernel tables and exported entries of the vector-math library.
//
// The matrix of functions, types, sharing codes and cost figures is vecmath/entries.txt; the build turns
// it into vecmath/tables_generated.h (preprocessor data, see vecmath/gen_tables.cmake), expanded here.
//
// Every kernel own_wyqs_<t><Func>_<tag><level><ending> has two forms:
//   StatusCode K(const vm::ErrorSink& sink, args...)   the kernel, written by its family's source
//   StatusCode K(args...)                              the form a table holds: K with its type's no-op sink
// Both are declared here for every kernel of the matrix. A family source defines the first form of its
// kernels and then writes WYQ_VM_EXPORT(<t><Func>) once per row, which defines the second forms, the table
// own_wyqs_<t><Func>_R4_ttab and the row's exported entries. A row is thus exported only where all of its
// kernels exist (a missing one fails the link), and the export binding sees exactly those entries.
//
// An entry reads the kernel address of its slot and transfers control with the caller's arguments
// unchanged; being a call in tail position with the same arguments, it compiles to a jump (the table-held
// forms are kept out of line so that the entry stays that one jump). The 64fc Powx
// entries take their exponent by value like every other shape; the call passes it on unchanged.
#ifndef WYQ_VECMATH_DISPATCH_H
#define WYQ_VECMATH_DISPATCH_H

#include <stdint.h>

#include "frame/export.h"
#include "vecmath/harness.h"
#include "vecmath/tables_generated.h"
#include "wyq/wyqtypes.h"
#include "wyq/wyqvecmath.h"

WYQ_NS_BEGIN
namespace vm {

// Argument shapes (T the element type, R its real type).
template <class T, class R>
struct ShapeOne {
  using Fn = StatusCode(const T *, T *, int32_t);
};
template <class T, class R>
struct ShapeC2r {
  using Fn = StatusCode(const T *, R *, int32_t);
};
template <class T, class R>
struct ShapeR2c {
  using Fn = StatusCode(const R *, T *, int32_t);
};
template <class T, class R>
struct ShapeTwo {
  using Fn = StatusCode(const T *, const T *, T *, int32_t);
};
template <class T, class R>
struct ShapeTwodst {
  using Fn = StatusCode(const T *, T *, T *, int32_t);
};
template <class T, class R>
struct ShapeConst {
  using Fn = StatusCode(const T *, T, T *, int32_t);
};

// The same shapes with the sink in front: the kernel form tests call.
template <class F>
struct WithSink;
template <class... A>
struct WithSink<StatusCode(A...)> {
  using Fn = StatusCode(const ErrorSink &, A...);
};

// How the slots of a table are filled (entries.txt): S3 LA HA EP, SH HA HA HA, SHE HA HA EP, SLL LA HA LA.
enum class Share { S3, SH, SHE, SLL };

// The layout of a table: the kernels of slots 0 (LA), 1 (HA), 2 (EP), then their cost figures.
template <class Fn>
struct KernelTable {
  Fn *kernel[3];
  float cost[3];
};

}  // namespace vm
WYQ_NS_END

// Parameter and argument lists of each shape.
#define WYQ_VM_PARAMS_one(T, R) const T *src, T *dst, int32_t len
#define WYQ_VM_ARGS_one src, dst, len
#define WYQ_VM_PARAMS_c2r(T, R) const T *src, R *dst, int32_t len
#define WYQ_VM_ARGS_c2r src, dst, len
#define WYQ_VM_PARAMS_r2c(T, R) const R *src, T *dst, int32_t len
#define WYQ_VM_ARGS_r2c src, dst, len
#define WYQ_VM_PARAMS_two(T, R) const T *src1, const T *src2, T *dst, int32_t len
#define WYQ_VM_ARGS_two src1, src2, dst, len
#define WYQ_VM_PARAMS_twodst(T, R) const T *src, T *dst1, T *dst2, int32_t len
#define WYQ_VM_ARGS_twodst src, dst1, dst2, len
#define WYQ_VM_PARAMS_const(T, R) const T *src, T value, T *dst, int32_t len
#define WYQ_VM_ARGS_const src, value, dst, len
#define WYQ_VM_SHAPE_T_one ShapeOne
#define WYQ_VM_SHAPE_T_c2r ShapeC2r
#define WYQ_VM_SHAPE_T_r2c ShapeR2c
#define WYQ_VM_SHAPE_T_two ShapeTwo
#define WYQ_VM_SHAPE_T_twodst ShapeTwodst
#define WYQ_VM_SHAPE_T_const ShapeConst

#define WYQ_VM_CAT_(a, b) a##b
#define WYQ_VM_CAT(a, b) WYQ_VM_CAT_(a, b)
#define WYQ_VM_PARAMS_(shape, T, R) WYQ_VM_PARAMS_##shape(T, R)
#define WYQ_VM_PARAMS(shape, T, R) WYQ_VM_PARAMS_(shape, T, R)
#define WYQ_VM_ARGS_(shape) WYQ_VM_ARGS_##shape
#define WYQ_VM_ARGS(shape) WYQ_VM_ARGS_(shape)

// The kernel function type of a row, and its form with a sink.
#define WYQ_VM_FN(id) \
  ::wyq::WYQ_CODE::vm::WYQ_VM_CAT(WYQ_VM_SHAPE_T_, WYQ_VM_SHAPE_##id)<WYQ_VM_T_##id, WYQ_VM_R_##id>::Fn
#define WYQ_VM_SINK_FN(id) ::wyq::WYQ_CODE::vm::WithSink<WYQ_VM_FN(id)>::Fn

// Declarations of every kernel (both forms) and every table of the matrix.
#define WYQ_VM_DECLARE_KERNEL(id, k) \
  WYQ_VM_FN(id) k;                   \
  WYQ_VM_SINK_FN(id) k;
#define WYQ_VM_DECLARE_ROW(id) \
  WYQ_VM_KERNELS_##id(WYQ_VM_DECLARE_KERNEL) extern const vm::KernelTable<WYQ_VM_FN(id)> own_wyqs_##id##_R4_ttab;

WYQ_NS_BEGIN
WYQ_VM_ALL_ROWS(WYQ_VM_DECLARE_ROW)
WYQ_NS_END

// ---- WYQ_VM_EXPORT(id): the table-held kernel forms, the table and the entries of one row ------------------

#define WYQ_VM_DEFINE_PLAIN(id, k)                                                                               \
  __attribute__((noinline)) StatusCode k(WYQ_VM_PARAMS(WYQ_VM_SHAPE_##id, WYQ_VM_T_##id, WYQ_VM_R_##id)) {       \
    return k(vm::sinkOf<WYQ_VM_CAT(WYQ_VM_LETTER_CHAR_, WYQ_VM_LETTER_##id)>(), WYQ_VM_ARGS(WYQ_VM_SHAPE_##id)); \
  }
#define WYQ_VM_LETTER_CHAR_s 's'
#define WYQ_VM_LETTER_CHAR_d 'd'
#define WYQ_VM_LETTER_CHAR_c 'c'
#define WYQ_VM_LETTER_CHAR_z 'z'

#define WYQ_VM_DEFINE_TABLE(id, t, shape, T, R, share, k0, k1, k2, c0, c1, c2) \
  extern const vm::KernelTable<WYQ_VM_FN(id)> own_wyqs_##id##_R4_ttab;         \
  const vm::KernelTable<WYQ_VM_FN(id)> own_wyqs_##id##_R4_ttab = {{&k0, &k1, &k2}, {c0, c1, c2}};

#define WYQ_VM_DEFINE_ENTRY(id, name, slot)                                                            \
  extern "C" StatusCode WYQ_FN(name)(WYQ_VM_PARAMS(WYQ_VM_SHAPE_##id, WYQ_VM_T_##id, WYQ_VM_R_##id)) { \
    return ::wyq::WYQ_CODE::own_wyqs_##id##_R4_ttab.kernel[slot](WYQ_VM_ARGS(WYQ_VM_SHAPE_##id));      \
  }                                                                                                    \
  WYQ_CHECK_SIGNATURE(name);

#define WYQ_VM_EXPORT(id)                                                        \
  WYQ_NS_BEGIN                                                                   \
  WYQ_VM_KERNELS_##id(WYQ_VM_DEFINE_PLAIN) WYQ_VM_INFO_##id(WYQ_VM_DEFINE_TABLE) \
      WYQ_NS_END WYQ_VM_ENTRIES_##id(WYQ_VM_DEFINE_ENTRY)

#endif
