# frame/version.cpp is compiled per deliverable (WyqBuild.cmake); the sets below are shared.
