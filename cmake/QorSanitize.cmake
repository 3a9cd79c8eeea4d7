# Checking builds (build-asan/, run by scripts/check.sh):
#   QOR_SANITIZE  every program and library with AddressSanitizer and UndefinedBehaviorSanitizer;
#                 any finding stops the program, so the test that ran it fails.
#   QOR_FUZZ      the fuzz targets under fuzz/ run by libFuzzer (Clang only); the rest of the code
#                 carries libFuzzer's coverage hooks so that one build serves both.
# Every program of such a build has the runtimes' defaults built in, among them the path of the
# leak suppressions for Qt and system libraries (cmake/sanitizers/lsan.supp), so a test started
# by hand checks exactly as CTest does.
include_guard(GLOBAL)

option(QOR_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(QOR_FUZZ "Build the fuzz targets with libFuzzer (Clang; sanitizers included)" OFF)

if(QOR_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "QOR_FUZZ needs Clang (-DCMAKE_CXX_COMPILER=clang++)")
endif()
if((QOR_SANITIZE OR QOR_FUZZ) AND MSVC)
  message(FATAL_ERROR "QOR_SANITIZE and QOR_FUZZ are for GCC and Clang")
endif()

if(QOR_SANITIZE OR QOR_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  if(QOR_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
  set(QOR_LSAN_SUPPRESSIONS ${CMAKE_CURRENT_LIST_DIR}/sanitizers/lsan.supp)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/sanitizers/SanitizerDefaults.cpp.in
                 ${CMAKE_BINARY_DIR}/SanitizerDefaults.cpp @ONLY)
  add_library(qor_sanitizer_defaults OBJECT ${CMAKE_BINARY_DIR}/SanitizerDefaults.cpp)
endif()

# Gives every executable below dir the built-in defaults; called once all folders are added.
function(qor_sanitize_executables dir)
  if(NOT TARGET qor_sanitizer_defaults)
    return()
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_libraries(${target} PRIVATE qor_sanitizer_defaults)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    qor_sanitize_executables(${subdir})
  endforeach()
endfunction()
