# Target helpers: one library per folder, its tests in <folder>/tests, shared warnings and includes.

set(OB_WARNINGS -Wall -Wextra)
# The dev and release presets turn this on, so that a new warning in the project's own code fails
# the build (and with it the test command). Debian's headers are included as system headers.
option(OB_WERROR "Treat warnings in the project's own targets as errors" OFF)
if(OB_WERROR)
  list(APPEND OB_WARNINGS -Werror)
endif()

if(OB_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz preset: every library carries libFuzzer's coverage hooks; only fuzz/ links the fuzzer.
option(OB_FUZZ "Build the libFuzzer targets of fuzz/ (clang)" OFF)
if(OB_FUZZ)
  if(OB_SANITIZE)
    message(FATAL_ERROR "OB_FUZZ brings its own sanitizers; turn OB_SANITIZE off")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

option(OB_TSAN "Build with ThreadSanitizer (not together with OB_SANITIZE)" OFF)
if(OB_TSAN)
  if(OB_SANITIZE)
    message(FATAL_ERROR "OB_TSAN and OB_SANITIZE cannot be combined")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# A sanitizer build's test programs each link most of the game, and unchecked they outgrow a CI
# machine's disk. Two things make them big: with AddressSanitizer beside UBSan, every one of UBSan's
# check descriptors (a global) gets a red zone, several times its size; and a position-independent
# program needs a dynamic relocation per descriptor. Global red zones are therefore off (the fuzz
# preset's build still checks globals of the readers of outside data), the programs are linked at
# fixed addresses, and their debug information is compressed (gdb and the symbolizer read it as is).
# The release build keeps the hardened default.
if(OB_SANITIZE)
  add_compile_options(--param=asan-globals=0)
endif()
if(OB_SANITIZE OR OB_TSAN)
  add_compile_options(-gz=zlib)
  add_link_options(-gz=zlib "$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>")
endif()

# Environment of every test program: headless video and audio, sanitizer settings. ThreadSanitizer's
# lock-order detector is on; a test program whose report is understood turns it off itself (ENV with
# OB_TSAN_NO_DEADLOCK_DETECTION) and says why.
set(OB_TSAN_BASE halt_on_error=1:suppressions=${PROJECT_SOURCE_DIR}/testing/tsan.supp)
set(OB_TSAN_NO_DEADLOCK_DETECTION TSAN_OPTIONS=${OB_TSAN_BASE}:detect_deadlocks=0)
set(OB_TEST_ENV
  SDL_VIDEODRIVER=offscreen
  ALSOFT_DRIVERS=null
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
  LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/testing/lsan.supp:print_suppressions=0
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  TSAN_OPTIONS=${OB_TSAN_BASE}:detect_deadlocks=1)

function(ob_defaults target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
  else()
    target_compile_options(${target} PRIVATE ${OB_WARNINGS})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  endif()
endfunction()

# ob_library(<name> [DIRS <dir>...] [SOURCES <file>...] [PUBLIC <lib>...] [PRIVATE <lib>...])
# Sources are the .cpp/.c files of the calling folder and of each DIRS entry (not recursive).
function(ob_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;SOURCES;PUBLIC;PRIVATE" ${ARGN})
  set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(d IN LISTS ARG_DIRS)
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.c)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  list(APPEND sources ${ARG_SOURCES})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC} ${ARG_PRIVATE})
  endif()
  ob_defaults(${name})
endfunction()

# ob_program(<name> [DIRS ...] [SOURCES ...] [LINKS <lib>...])
function(ob_program name)
  cmake_parse_arguments(ARG "" "" "DIRS;SOURCES;LINKS" ${ARGN})
  set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(d IN LISTS ARG_DIRS)
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  add_executable(${name} ${sources} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  ob_defaults(${name})
endfunction()

# ob_tests(<library> [DIR <dir>] [NAME <name>] [LINKS <lib>...] [LABELS <label>...] [ENV <VAR=value>...])
# Builds <library>_tests (with NAME: <library>_<name>_tests) from <DIR, default tests>/*.cpp and
# registers each test case with CTest.
function(ob_tests library)
  if(NOT OB_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "DIR;NAME" "LINKS;LABELS;ENV" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR tests)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target ${library}_tests)
  if(ARG_NAME)
    set(target ${library}_${ARG_NAME}_tests)
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${library} ob_testing ${ARG_LINKS} GTest::gmock_main)
  # The game's libraries ask each other through the services registry; their tests answer with the
  # test doubles (testing/services) wherever a test installs nothing.
  if(library MATCHES "^game_")
    target_link_libraries(${target} PRIVATE game_service_doubles_at_start)
  endif()
  ob_defaults(${target})
  target_compile_definitions(${target} PRIVATE
    OB_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/data")
  # CTest 3.25 keeps only the first ENVIRONMENT entry for discovered tests; an env wrapper carries all.
  set(env ${OB_TEST_ENV} ${ARG_ENV})
  set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${env}")
  set(labels ${ARG_LABELS})
  if(NOT labels)
    set(labels unit)
  endif()
  # The discovery script of CMake 3.25 splits list values, which breaks the properties after them, so
  # several labels become one, "gl,slow"; `ctest -L gl` still selects it, as -L is a regex search.
  list(JOIN labels "," labels)
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 120
    PROPERTIES LABELS "${labels}" TIMEOUT 300)
endfunction()

# ob_bench(<name> [LINKS <lib>...]): a Google Benchmark program from bench/<name>.cpp.
function(ob_bench name)
  if(NOT OB_BUILD_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark)
  ob_defaults(${name})
endfunction()
