# System libraries, all from Debian's packages (scripts/setup installs them).
# Every one is required: a missing package stops at configure, by name.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)

macro(zel_pkg target module)
  pkg_check_modules(${target} REQUIRED IMPORTED_TARGET ${module})
endmacro()

zel_pkg(PC_EGL egl)
zel_pkg(PC_GLES glesv1_cm)
zel_pkg(PC_SDL2 sdl2)
zel_pkg(PC_FREETYPE freetype2)
zel_pkg(PC_MINIZIP minizip)
zel_pkg(PC_PNG libpng)
zel_pkg(PC_WEBP libwebp)
zel_pkg(PC_OGG ogg)
zel_pkg(PC_TREMOR vorbisidec)
zel_pkg(PC_OPENAL openal)
zel_pkg(PC_MPG123 libmpg123)
zel_pkg(PC_PLIST libplist-2.0)
zel_pkg(PC_SQLITE sqlite3)
zel_pkg(PC_OPENSSL libcrypto)
zel_pkg(PC_LIBSSL libssl)
zel_pkg(PC_JSONCPP jsoncpp)
# Header-only: only its include folder is used.
zel_pkg(PC_STB stb)

if(ZEL_TESTS OR ZEL_BENCH)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
