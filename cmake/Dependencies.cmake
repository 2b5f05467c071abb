# Every outside library is found here, once; targets only link the imported names.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(GIF REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(Boost REQUIRED)
find_package(OpenAL REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
# Nothing links a GL library: the device loads its entry points through SDL_GL_GetProcAddress, and
# SDL's offscreen driver opens EGL at run time. Only the core profile's header is needed.
find_path(GL_COREARB_INCLUDE_DIR GL/glcorearb.h REQUIRED)
find_package(jsoncpp CONFIG REQUIRED)
find_package(pugixml CONFIG REQUIRED)
find_package(cppzmq CONFIG REQUIRED)

pkg_check_modules(ZMQ REQUIRED IMPORTED_TARGET libzmq)
pkg_check_modules(OPENJP2 REQUIRED IMPORTED_TARGET libopenjp2)
pkg_check_modules(OGG REQUIRED IMPORTED_TARGET ogg)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbis)
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc)
pkg_check_modules(VPX REQUIRED IMPORTED_TARGET vpx)
pkg_check_modules(LZO REQUIRED IMPORTED_TARGET lzo2)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)

find_package(WebM REQUIRED)
find_package(Loki REQUIRED)

if(OB_BUILD_TESTS)
  find_package(GTest CONFIG REQUIRED)
endif()
if(OB_BUILD_BENCH)
  find_package(benchmark CONFIG REQUIRED)
endif()
