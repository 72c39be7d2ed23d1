# The browser build (Debian's emscripten): the libraries come from scripts/web/deps.sh's prefix,
# under the names the native build's find_package and pkg-config give them.
set(KESTRUNE_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Prefix of the browser build's libraries (scripts/web/deps.sh)")
if(NOT EXISTS "${KESTRUNE_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in ${KESTRUNE_WEB_DEPS}: run scripts/web/deps.sh")
endif()
set(web_lib "${KESTRUNE_WEB_DEPS}/lib")
set(web_inc "${KESTRUNE_WEB_DEPS}/include")

function(kestrune_web_import name)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_property(TARGET ${name} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${arg_INCLUDES})
  set_property(TARGET ${name} PROPERTY INTERFACE_LINK_LIBRARIES ${arg_LIBS})
  if(arg_OPTIONS)
    set_property(TARGET ${name} PROPERTY INTERFACE_LINK_OPTIONS ${arg_OPTIONS})
  endif()
endfunction()

kestrune_web_import(nlohmann_json::nlohmann_json INCLUDES ${web_inc})
kestrune_web_import(CLI11::CLI11 INCLUDES ${web_inc})
kestrune_web_import(ZLIB::ZLIB INCLUDES ${web_inc} LIBS ${web_lib}/libz.a)
kestrune_web_import(OpenSSL::Crypto INCLUDES ${web_inc} LIBS ${web_lib}/libcrypto.a)
# The browser has one thread; nothing to link for it.
kestrune_web_import(Threads::Threads)
# HTTP goes through the browser's fetch (engine/net/HttpClient.web.cpp).
kestrune_web_import(CURL::libcurl OPTIONS "-sFETCH=1")
kestrune_web_import(PkgConfig::SDL2 INCLUDES ${web_inc}/SDL2 ${web_inc}
  LIBS ${web_lib}/libSDL2_ttf.a ${web_lib}/libfreetype.a ${web_lib}/libSDL2_image.a ${web_lib}/libpng16.a
       ${web_lib}/libSDL2_mixer.a ${web_lib}/libSDL2.a ${web_lib}/libz.a)
kestrune_web_import(PkgConfig::CAIRO INCLUDES ${web_inc}/cairo ${web_inc}/pixman-1
  LIBS ${web_lib}/libcairo.a ${web_lib}/libpixman-1.a)

# libc++ 13 has no <coroutine>: a small header brings std::experimental's names into std.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/platform/web-include)
# The game reports and recovers from exceptions: the browser build must catch them too.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
# The programs built for the browser and for node; the others need the server's libraries.
set(KESTRUNE_WEB_PROGRAMS kestrune-web kestrune-sim kestrune-frames)
# -O2: measured against -Oz (wasm under node, kestrune-frames, 600 match frames at 540 x 960),
# -Oz saves 82 KB of the 2.77 MB gzipped first load (3 %) but takes 1.75 ms a frame against
# 0.95 ms (native: 0.53 ms). The first load is within its 3 MB either way; the frames are not
# worth trading for 3 %.
set(KESTRUNE_WEB_OPTIMISE "-O2" CACHE STRING "Optimisation level of the browser build")
set(CMAKE_CXX_FLAGS_RELEASE "${KESTRUNE_WEB_OPTIMISE} -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "${KESTRUNE_WEB_OPTIMISE} -DNDEBUG")
