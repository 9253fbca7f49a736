# Helpers shared by the CMake files of the project.

# tz58_library(<name> SOURCES <files...> LIBS <libs...>): a static library of the listed files of
# the calling folder. Its users include its headers as "<folder>/<file>.h" from src/.
function(tz58_library name)
  cmake_parse_arguments(L "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${L_LIBS})
endfunction()

# tz58_add_qtest(<source> LIBS <libs...> LABEL <label> [TIMEOUT <s>]): one QtTest executable, one CTest test.
function(tz58_add_qtest source)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT" "LIBS" ${ARGN})
  get_filename_component(name "${source}" NAME_WE)
  get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  set(target "${folder}_${name}")
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${target} "${source}")
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  target_link_libraries(${target} PRIVATE ${T_LIBS} Qt6::Test)
  target_compile_definitions(${target} PRIVATE
    TZ58_BIN_DIR="${CMAKE_BINARY_DIR}/bin" TZ58_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${T_LABEL}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1")
endfunction()

# tz58_add_qtests(<dir-glob> LIBS ... LABEL ...): one test per tst_*.cpp file of this folder.
function(tz58_add_qtests)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp")
  foreach(t IN LISTS tests)
    tz58_add_qtest("${t}" LIBS ${T_LIBS} LABEL ${T_LABEL} TIMEOUT ${T_TIMEOUT})
  endforeach()
endfunction()
