# Compiler cache, warnings and sanitizers shared by every target of the game.

find_program(CRICKET_CCACHE ccache)
if(CRICKET_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER "${CRICKET_CCACHE}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CRICKET_CCACHE}")
endif()

add_library(cricket_options INTERFACE)
target_compile_options(cricket_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual
  -Wno-missing-field-initializers)
# gcc 12 reports impossible overlaps in std::string's inlined copies at -O2 (a known false positive of that
# release), on plain assignments of literals; the warning stays on for every other compiler.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(cricket_options INTERFACE -Wno-restrict)
endif()
if(CRICKET_SANITIZE)
  target_compile_options(cricket_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(cricket_options INTERFACE -fsanitize=address,undefined)
endif()
if(EMSCRIPTEN)
  target_compile_definitions(cricket_options INTERFACE CRICKET_WEB=1)
  # The web toolchain's libc++ has only the experimental coroutine header (see platform/coroutine.h).
  target_compile_options(cricket_options INTERFACE -Wno-deprecated-experimental-coroutine)
endif()

# Third-party headers are marked as system headers so their warnings stay out of ours.
find_package(glm CONFIG QUIET)
find_package(nlohmann_json CONFIG QUIET)
add_library(cricket_thirdparty_headers INTERFACE)
if(EMSCRIPTEN)
  # Emscripten must not see /usr/include; the header-only libraries are staged into a folder of their own.
  set(_stage "${CMAKE_BINARY_DIR}/staged-include")
  foreach(_dir glm nlohmann stb)
    if(NOT EXISTS "${_stage}/${_dir}" AND EXISTS "/usr/include/${_dir}")
      file(MAKE_DIRECTORY "${_stage}")
      file(CREATE_LINK "/usr/include/${_dir}" "${_stage}/${_dir}" SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(cricket_thirdparty_headers SYSTEM INTERFACE "${_stage}")
else()
  if(TARGET glm::glm)
    target_link_libraries(cricket_thirdparty_headers INTERFACE glm::glm)
  endif()
  if(TARGET nlohmann_json::nlohmann_json)
    target_link_libraries(cricket_thirdparty_headers INTERFACE nlohmann_json::nlohmann_json)
  endif()
endif()
target_compile_definitions(cricket_thirdparty_headers INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

# Helper: a static library of the game with the project's include root and options.
function(cricket_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE cricket_options)
endfunction()
