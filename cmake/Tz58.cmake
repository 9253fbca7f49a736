# Helpers shared by the CMake files of the project.
#
# Every folder below src/ holds logic files and widget files side by side. A file whose name ends
# in _window, _dialog, _widget or _panel holds a widget; everything else is logic that must build
# against QtCore (and QtNetwork/QtSerialPort) alone.

set(TZ58_WIDGET_PATTERN "_(window|dialog|widget|panel)\\.(h|cpp)$")

# tz58_sources(<out-logic> <out-widgets> <dir>): the .h/.cpp files of <dir>, split into logic and widgets.
function(tz58_sources out_logic out_widgets dir)
  file(GLOB all CONFIGURE_DEPENDS "${dir}/*.h" "${dir}/*.cpp")
  set(logic "")
  set(widgets "")
  foreach(f IN LISTS all)
    if(f MATCHES "${TZ58_WIDGET_PATTERN}")
      list(APPEND widgets "${f}")
    else()
      list(APPEND logic "${f}")
    endif()
  endforeach()
  set(${out_logic} "${logic}" PARENT_SCOPE)
  set(${out_widgets} "${widgets}" PARENT_SCOPE)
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

# tz58_logic_library(<name> <dir> LIBS <libs...>): static library of the logic files of <dir>
# (an interface library while the folder has none yet). Appends the widget files of <dir> to
# the global property TZ58_WIDGET_SOURCES for the UI library.
function(tz58_logic_library name dir)
  cmake_parse_arguments(L "" "" "LIBS" ${ARGN})
  tz58_sources(logic widgets "${dir}")
  list(FILTER logic INCLUDE REGEX "\\.cpp$|\\.h$")
  set(cpp "${logic}")
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(cpp)
    add_library(${name} STATIC ${logic})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${L_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${L_LIBS})
  endif()
  set_property(GLOBAL APPEND PROPERTY TZ58_WIDGET_SOURCES ${widgets})
endfunction()
