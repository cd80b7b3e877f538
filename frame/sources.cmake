# Frame source sets (frame/version.cpp is compiled per deliverable in WyqBuild.cmake):
#   frame_fp      floating-point environment and processor helpers (image, vision, signal, colour)
#   frame_fpsel   the two floating-point helpers the colour library lacks (image, vision, signal)
#   frame_ialloc  image allocation (image library)
#   frame_salloc  vector allocation (signal library)
# Register files with wyq_sources(<set> file...).
wyq_sources(frame_fp fpenv.cpp cpu.cpp)
wyq_sources(frame_fpsel fpselect.cpp)
wyq_sources(frame_ialloc image_alloc.cpp)
wyq_sources(frame_salloc signal_alloc.cpp)
