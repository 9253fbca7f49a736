# Windows only: the icon and the version information (from project(VERSION)) of each program,
# compiled by windres from packaging/windows/program.rc.in; the desktop tool starts without a
# console window.
enable_language(RC)

function(tz58_windows_resources target description)
  set(TZ58_RC_TARGET ${target})
  set(TZ58_RC_FILE ${target}.exe)
  set(TZ58_RC_DESCRIPTION "${description}")
  set(TZ58_RC_ICON "${PROJECT_SOURCE_DIR}/packaging/windows/tz58-config.ico")
  set(rc "${CMAKE_BINARY_DIR}/generated/${target}.rc")
  configure_file("${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in" "${rc}" @ONLY)
  target_sources(${target} PRIVATE "${rc}")
endfunction()

tz58_windows_resources(tz58-config "TZ-58 Config, the light show tool for TZ-58 room controllers")
tz58_windows_resources(tz58-cli "tz58-cli, the command-line companion of TZ-58 Config")
tz58_windows_resources(tz58-sim "tz58-sim, a TZ-58 controller simulator")
set_target_properties(tz58-config PROPERTIES WIN32_EXECUTABLE ON)
