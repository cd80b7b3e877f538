# Build-time pieces of the vecmath source set (included from cmake/WyqSources.cmake).
#
# The kernel tables and entries come from the entry matrix vecmath/entries.txt: a cmake -P step turns it
# into a header of preprocessor data in the build tree, which vecmath/dispatch.h expands. Listing the
# header in the set makes every object library of the set (and so every test linking one) wait for it.
# Only the library's objects and the kernel tests see the generated folder (wyq_build_options): the tests
# through the deliverables then compile with the same command line in every tree of a word size.
set(WYQ_VM_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(WYQ_VM_TABLES_HEADER ${WYQ_VM_GENERATED_DIR}/vecmath/tables_generated.h)
add_custom_command(
  OUTPUT ${WYQ_VM_TABLES_HEADER}
  COMMAND ${CMAKE_COMMAND} -DENTRIES=${WYQ_SOURCE_ROOT}/vecmath/entries.txt -DOUT=${WYQ_VM_TABLES_HEADER}
          -P ${WYQ_SOURCE_ROOT}/vecmath/gen_tables.cmake
  DEPENDS ${WYQ_SOURCE_ROOT}/vecmath/entries.txt ${WYQ_SOURCE_ROOT}/vecmath/gen_tables.cmake
  COMMENT "Generating the vector-math tables"
  VERBATIM)
set_property(GLOBAL APPEND PROPERTY WYQ_SET_vecmath ${WYQ_VM_TABLES_HEADER})
