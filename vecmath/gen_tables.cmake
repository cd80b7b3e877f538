# Generates the vector-math table header from the entry matrix (cmake -P, at build time).
#
# Inputs: ENTRIES (vecmath/entries.txt), OUT (the header to write).
# Output: one header of preprocessor data, read by vecmath/dispatch.h:
#   WYQ_VM_ALL_ROWS(X)        X(id) for every row, id = <type letter><function> (sAdd, zLn, ...)
#   WYQ_VM_INFO_<id>(M)       M(id, letter, shape, T, R, share, slot0, slot1, slot2, cost0, cost1, cost2)
#   WYQ_VM_KERNELS_<id>(K)    K(id, kernel) for every distinct kernel of the row
#   WYQ_VM_ENTRIES_<id>(E)    E(id, exported name, slot) for every exported entry of the row
#   WYQ_VM_SHAPE_<id>, WYQ_VM_T_<id>, WYQ_VM_R_<id>, WYQ_VM_LETTER_<id>
# The file is checked as it is read: known types, shapes, sharing codes and suffixes, kernel tags present
# exactly for the levels the sharing code names, one row per function and type.
cmake_minimum_required(VERSION 3.25)

foreach(v ENTRIES OUT)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "gen_tables: ${v} is not set")
  endif()
endforeach()

set(TYPE_32f_letter s)
set(TYPE_32f_T Wyq32f)
set(TYPE_32f_R Wyq32f)
set(TYPE_32f_suffixes "A21;A24;A11")
set(TYPE_64f_letter d)
set(TYPE_64f_T Wyq64f)
set(TYPE_64f_R Wyq64f)
set(TYPE_64f_suffixes "A50;A53;A26")
set(TYPE_32fc_letter c)
set(TYPE_32fc_T Wyq32fc)
set(TYPE_32fc_R Wyq32f)
set(TYPE_32fc_suffixes "A21;A24;A11")
set(TYPE_64fc_letter z)
set(TYPE_64fc_T Wyq64fc)
set(TYPE_64fc_R Wyq64f)
set(TYPE_64fc_suffixes "A50;A53;A26")

# Sharing code: its token and the level of the kernel in each slot.
set(SHARE_3_token S3)
set(SHARE_3_slots "LA;HA;EP")
set(SHARE_H_token SH)
set(SHARE_H_slots "HA;HA;HA")
set(SHARE_H/E_token SHE)
set(SHARE_H/E_slots "HA;HA;EP")
set(SHARE_L/L_token SLL)
set(SHARE_L/L_slots "LA;HA;LA")

set(SHAPES one c2r r2c two twodst const)

file(STRINGS ${ENTRIES} lines)
set(rows "")
set(body "")
set(nentries 0)
set(lineno 0)
foreach(line IN LISTS lines)
  math(EXPR lineno "${lineno} + 1")
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  string(REGEX REPLACE "[ \t]+" ";" f "${line}")
  list(LENGTH f n)
  if(NOT n EQUAL 11)
    message(FATAL_ERROR "gen_tables: ${ENTRIES}:${lineno}: 11 columns expected, found ${n}")
  endif()
  list(GET f 0 func)
  list(GET f 1 type)
  list(GET f 2 entries)
  list(GET f 3 share)
  list(GET f 4 shape)
  list(SUBLIST f 5 3 tags)
  list(SUBLIST f 8 3 costs)
  if(NOT DEFINED TYPE_${type}_letter)
    message(FATAL_ERROR "gen_tables: ${ENTRIES}:${lineno}: unknown type '${type}'")
  endif()
  if(NOT DEFINED SHARE_${share}_token)
    message(FATAL_ERROR "gen_tables: ${ENTRIES}:${lineno}: unknown sharing code '${share}'")
  endif()
  if(NOT shape IN_LIST SHAPES)
    message(FATAL_ERROR "gen_tables: ${ENTRIES}:${lineno}: unknown shape '${shape}'")
  endif()
  set(t ${TYPE_${type}_letter})
  set(id ${t}${func})
  if(id IN_LIST rows)
    message(FATAL_ERROR "gen_tables: ${ENTRIES}:${lineno}: second row for ${func} ${type}")
  endif()
  list(APPEND rows ${id})

  # Kernel name and cost of each level; a level has a kernel exactly when the sharing code uses it.
  set(slots ${SHARE_${share}_slots})
  set(i 0)
  foreach(level LA HA EP)
    list(GET tags ${i} tag)
    list(GET costs ${i} cost)
    math(EXPR i "${i} + 1")
    if(level IN_LIST slots)
      if(NOT tag MATCHES "^(R2|R3|R4|Q0)$" OR NOT cost MATCHES "^[0-9]+(\\.[0-9]+)?$" OR cost MATCHES "^0+(\\.0+)?$")
        message(FATAL_ERROR "gen_tables: ${ENTRIES}:${lineno}: ${level} needs a tag and a positive cost")
      endif()
      if(level STREQUAL "EP")
        set(K_${level} own_wyqs_${id}_${tag}${level}nnn)
      else()
        set(K_${level} own_wyqs_${id}_${tag}${level}ynn)
      endif()
      set(C_${level} ${cost}f)
    elseif(NOT tag STREQUAL "-" OR NOT cost STREQUAL "-")
      message(FATAL_ERROR "gen_tables: ${ENTRIES}:${lineno}: sharing code ${share} holds no ${level} kernel")
    endif()
  endforeach()
  list(GET slots 0 l0)
  list(GET slots 1 l1)
  list(GET slots 2 l2)
  set(kernels "")
  foreach(level LA HA EP)
    if(level IN_LIST slots)
      string(APPEND kernels " K(${id}, ${K_${level}})")
    endif()
  endforeach()

  # Exported entries and the slot each one reads.
  set(suffixes ${TYPE_${type}_suffixes})
  if(entries STREQUAL "all")
    set(want ${suffixes})
  elseif(entries STREQUAL "none")
    set(want "")
  elseif(entries IN_LIST suffixes)
    set(want ${entries})
  else()
    message(FATAL_ERROR "gen_tables: ${ENTRIES}:${lineno}: '${entries}' is no suffix of ${type}")
  endif()
  set(elist "")
  if(entries STREQUAL "none")
    string(APPEND elist " E(${id}, wyqs${func}_${type}, 1)")
    math(EXPR nentries "${nentries} + 1")
  else()
    foreach(sfx IN LISTS want)
      list(FIND suffixes ${sfx} slot)
      string(APPEND elist " E(${id}, wyqs${func}_${type}_${sfx}, ${slot})")
      math(EXPR nentries "${nentries} + 1")
    endforeach()
  endif()

  string(APPEND body
    "#define WYQ_VM_INFO_${id}(M) M(${id}, ${t}, ${shape}, ${TYPE_${type}_T}, ${TYPE_${type}_R}, "
    "${SHARE_${share}_token}, ${K_${l0}}, ${K_${l1}}, ${K_${l2}}, ${C_${l0}}, ${C_${l1}}, ${C_${l2}})\n"
    "#define WYQ_VM_KERNELS_${id}(K)${kernels}\n"
    "#define WYQ_VM_ENTRIES_${id}(E)${elist}\n"
    "#define WYQ_VM_SHAPE_${id} ${shape}\n"
    "#define WYQ_VM_T_${id} ${TYPE_${type}_T}\n"
    "#define WYQ_VM_R_${id} ${TYPE_${type}_R}\n"
    "#define WYQ_VM_LETTER_${id} ${t}\n")
endforeach()

list(LENGTH rows nrows)
set(all "")
foreach(id IN LISTS rows)
  string(APPEND all " \\\n  X(${id})")
endforeach()

set(text "// Generated from vecmath/entries.txt by vecmath/gen_tables.cmake. Do not edit.
// ${nrows} tables, ${nentries} entries.
#ifndef WYQ_VECMATH_TABLES_GENERATED_H
#define WYQ_VECMATH_TABLES_GENERATED_H

#define WYQ_VM_ROW_COUNT ${nrows}
#define WYQ_VM_ENTRY_COUNT ${nentries}
#define WYQ_VM_ALL_ROWS(X)${all}

${body}
#endif
")
# Write only on change, so that a rebuild of the matrix file alone does not recompile every kernel.
if(EXISTS ${OUT})
  file(READ ${OUT} old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE ${OUT} "${text}")
