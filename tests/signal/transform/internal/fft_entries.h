// This build's FFT entries that the kernel tests call (the object library carries them under their build
// names).
#ifndef WYQ_TESTS_SIGNAL_TRANSFORM_INTERNAL_FFT_ENTRIES_H
#define WYQ_TESTS_SIGNAL_TRANSFORM_INTERNAL_FFT_ENTRIES_H

#include "frame/export.h"
#include "wyq/wyqsignal.h"

#define WYQ_FFT_ENTRY(name) extern "C" decltype(name) WYQ_FN(name);
WYQ_FFT_ENTRY(wyqsFFTGetSize_C_64fc)
WYQ_FFT_ENTRY(wyqsFFTGetSize_C_32fc)
WYQ_FFT_ENTRY(wyqsFFTInit_C_64fc)
WYQ_FFT_ENTRY(wyqsFFTInit_C_32fc)
WYQ_FFT_ENTRY(wyqsFFTGetSize_R_64f)
WYQ_FFT_ENTRY(wyqsFFTGetSize_R_32f)
WYQ_FFT_ENTRY(wyqsFFTInit_R_64f)
WYQ_FFT_ENTRY(wyqsFFTInit_R_32f)
#undef WYQ_FFT_ENTRY

#endif
