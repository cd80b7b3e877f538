# Install layout: public headers, every deliverable of this word size with its SONAME links, wyqcore, one
# pkg-config file per deliverable and a CMake package (find_package(wyq)) with one imported target each.
#
# Libraries go to the multiarch folder of the word size (lib/x86_64-linux-gnu, lib/i386-linux-gnu), so an
# x64 and an ia32 tree can be installed into one prefix side by side; each folder holds its own pkg-config
# files and CMake package, and a consumer finds the one of its own word size.
if(WYQ_ARCH STREQUAL "ia32")
  set(_multiarch i386-linux-gnu)
else()
  set(_multiarch x86_64-linux-gnu)
endif()
if(NOT DEFINED CMAKE_INSTALL_LIBDIR)
  set(CMAKE_INSTALL_LIBDIR lib/${_multiarch} CACHE PATH "Object code libraries")
endif()
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(WYQ_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/wyq)

install(DIRECTORY ${WYQ_SOURCE_ROOT}/include/wyq DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# The platform library: its header is not public API, only the shared object deliverables need.
set_target_properties(wyqcore PROPERTIES EXPORT_NAME core)
target_include_directories(wyqcore INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
install(TARGETS wyqcore EXPORT wyqTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})

# The way back from <libdir>/pkgconfig to the prefix, one ".." per folder.
string(REGEX REPLACE "[^/]+" ".." WYQ_PC_PREFIX_FROM_PCDIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig")

get_property(_libs GLOBAL PROPERTY WYQ_DELIVERABLES)
foreach(lib IN LISTS _libs)
  string(REGEX REPLACE "^wyq" "" _export ${lib})
  # wyqcore stands beside every deliverable: $ORIGIN finds it wherever the folder is installed.
  set_target_properties(${lib} PROPERTIES EXPORT_NAME ${_export} INSTALL_RPATH "$ORIGIN")
  target_include_directories(${lib} INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  install(TARGETS ${lib} EXPORT wyqTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  set(WYQ_PC_NAME ${lib})
  configure_file(${WYQ_SOURCE_ROOT}/cmake/install/deliverable.pc.in ${CMAKE_BINARY_DIR}/pkgconfig/${lib}.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/pkgconfig/${lib}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
configure_file(${WYQ_SOURCE_ROOT}/cmake/install/wyqcore.pc.in ${CMAKE_BINARY_DIR}/pkgconfig/wyqcore.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/pkgconfig/wyqcore.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(EXPORT wyqTargets NAMESPACE wyq:: DESTINATION ${WYQ_CMAKEDIR})
configure_package_config_file(${WYQ_SOURCE_ROOT}/cmake/install/wyqConfig.cmake.in
  ${CMAKE_BINARY_DIR}/wyqConfig.cmake INSTALL_DESTINATION ${WYQ_CMAKEDIR})
# Same major version; the pointer size is checked too, so a 32-bit consumer never takes the x64 package.
write_basic_package_version_file(${CMAKE_BINARY_DIR}/wyqConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/wyqConfig.cmake ${CMAKE_BINARY_DIR}/wyqConfigVersion.cmake
  DESTINATION ${WYQ_CMAKEDIR})
