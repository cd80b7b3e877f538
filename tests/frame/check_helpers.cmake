# Checks which internal helper functions one image carries (cmake -P): the floating-point set and the
# processor queries are local symbols of the image, vision, signal and colour libraries (colour without
# the selector and the XMM scrubber), and absent from the others. Inputs: NM, LIB, DOMAIN.
cmake_minimum_required(VERSION 3.25)

set(fp ps_get_cw_fpu ps_set_cw_fpu ps_get_sw_fpu ps_clear_fpu ps_get_ssx ps_set_ssx wyq_clear_ssx
    wyq_set_rc_ssx wyq_set_cw_ssx wyq_set_rcpc_fpu wyq_set_cw_fpu wyq_control87 wyq_status87 wyq_clear87
    wyq_isnan wyq_finite wyq_tst_daz_ssx)
set(fpsel wyqFpuSsx4TS ps_destroy_ssx)
set(cpu wyq_has_cpuid wyq_has_rdtsc wyq_is_mmx_extension wyq_is_ssx_extension wyq_is_hzd_extension
    wyq_is_qmv_extension wyq_is_vqe_extension wyq_is_zvk_extension wyq_is_sse41_extension
    wyq_is_sse42_extension wyq_is_movbe wyq_is_avx_extension wyq_is_avx512_extension wyq_get_cores_on_die
    wyq_is_xq64z_extension wyq_get_quorvex_ident wyq_get_quorvex_counter wyqStartTsc wyqStopTsc
    wyqStartTscp wyqStopTscp wyq_is_Torqualisnex ownGetCacheSize)

if(DOMAIN MATCHES "^(image|vision|signal)$")
  set(want ${fp} ${fpsel} ${cpu})
  set(absent "")
elseif(DOMAIN STREQUAL "color")
  set(want ${fp} ${cpu})
  set(absent ${fpsel})
else()
  set(want "")
  set(absent ${fp} ${fpsel} ${cpu})
endif()

execute_process(COMMAND ${NM} ${LIB} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIB}")
endif()
set(fail "")
foreach(n IN LISTS want)
  if(NOT out MATCHES "\n[0-9a-f]+ t ${n}\n")
    string(APPEND fail " missing or not local: ${n}\n")
  endif()
endforeach()
foreach(n IN LISTS absent)
  if(out MATCHES "[0-9a-f]+ [A-Za-z] ${n}\n")
    string(APPEND fail " carried but must not be: ${n}\n")
  endif()
endforeach()
if(fail)
  message(FATAL_ERROR "${LIB}:\n${fail}")
endif()
