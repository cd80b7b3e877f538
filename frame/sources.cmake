# Frame source sets (frame/version.cpp is compiled per deliverable in WyqBuild.cmake):
#   frame_fp      floating-point environment and processor helpers (image, vision, signal, colour)
#   frame_ialloc  image allocation (image library)
#   frame_salloc  vector allocation (signal library)
# Register files with wyq_sources(<set> file...).
