# The setup program: one executable made of the start-up, the engine, the
# wizard and the system steps, all operations of the wizard form. The form
# and its operations, without the entry point, are compiled once for the
# program and the form's own tests.
add_library(vx_setup_form OBJECT
  ${CMAKE_SOURCE_DIR}/run/ErrorText.cpp
  ${CMAKE_SOURCE_DIR}/startup/HelpText.cpp
  ${CMAKE_SOURCE_DIR}/run/RunReport.cpp
  ${CMAKE_SOURCE_DIR}/run/SpaceCheck.cpp
  ${CMAKE_SOURCE_DIR}/run/uComm.cpp
  ${CMAKE_SOURCE_DIR}/run/WholeCopy.cpp
  ${CMAKE_SOURCE_DIR}/wizard/Chrome.cpp
  ${CMAKE_SOURCE_DIR}/wizard/FormInstallHost.cpp
  ${CMAKE_SOURCE_DIR}/wizard/Handlers.cpp
  ${CMAKE_SOURCE_DIR}/wizard/InstallSteps.cpp
  ${CMAKE_SOURCE_DIR}/wizard/uMain.cpp
  ${CMAKE_SOURCE_DIR}/wizard/WizardPictures.cpp
  ${CMAKE_SOURCE_DIR}/engine/BackgroundFiles.cpp
  ${CMAKE_SOURCE_DIR}/engine/DiskFileSink.cpp
  ${CMAKE_SOURCE_DIR}/system/CreatedFolders.cpp
  ${CMAKE_SOURCE_DIR}/system/Processes.cpp
  ${CMAKE_SOURCE_DIR}/system/RegistryEntries.cpp
  ${CMAKE_SOURCE_DIR}/system/Shortcuts.cpp
  ${CMAKE_SOURCE_DIR}/system/UserConfig.cpp
)
set(VX_SETUP_LIBRARIES vx_skin vx_controls vx_ui vx_win vx_wizard_core vx_run_core vx_engine_core vx_system_core vx_package)
target_include_directories(vx_setup_form PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(vx_setup_form PUBLIC ${VX_SETUP_LIBRARIES})
# The wizard's pictures, most of the program's bytes: Install.exe and the
# form's tests carry them, Update.exe (update setups never show the wizard)
# does not. windres reads the pictures and the icon the scripts name: a
# changed one rebuilds them.
add_library(vx_setup_art OBJECT ${CMAKE_SOURCE_DIR}/resources/art/art.rc)
file(GLOB VX_ART_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/art/*.png ${CMAKE_SOURCE_DIR}/resources/art/*.ico)
set_source_files_properties(${CMAKE_SOURCE_DIR}/resources/art/art.rc ${CMAKE_SOURCE_DIR}/resources/art/uninstall_art.rc
                            DIRECTORY ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/uninstall
                            PROPERTIES OBJECT_DEPENDS "${VX_ART_FILES}")
set_source_files_properties(${CMAKE_SOURCE_DIR}/resources/Install.rc ${CMAKE_SOURCE_DIR}/resources/Update.rc
                            PROPERTIES OBJECT_DEPENDS "${CMAKE_SOURCE_DIR}/resources/SetupProgram.rci;${CMAKE_SOURCE_DIR}/resources/art/setup.ico")
# The entry point, and two files that take the place of library code, to
# keep the program small (see each file): a small CRC-32 for zlib's, Win32
# thread services for the C++ runtime's. Compiled once for both programs.
add_library(vx_setup_entry OBJECT
  ${CMAKE_SOURCE_DIR}/startup/Install.cpp
  ${CMAKE_SOURCE_DIR}/platform/SmallCrc32.cpp
  ${CMAKE_SOURCE_DIR}/platform/win/CxxRuntimeThreads.cpp
)
target_include_directories(vx_setup_entry PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(vx_setup_entry PRIVATE ${VX_SETUP_LIBRARIES})
include(${CMAKE_CURRENT_LIST_DIR}/DelayLoad.cmake)
# A setup program: the objects only, not the object libraries, so that the
# program's libraries keep their place before the delay-load libraries.
function(vx_setup_program name)
  add_executable(${name} WIN32 ${ARGN} $<TARGET_OBJECTS:vx_setup_entry> $<TARGET_OBJECTS:vx_setup_form>)
  target_link_libraries(${name} PRIVATE ${VX_SETUP_LIBRARIES})
  target_link_options(${name} PRIVATE -municode)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VX_DIST_DIR})
  # The functions nothing calls are dropped for real (see the script).
  set_target_properties(${name} PROPERTIES RULE_LAUNCH_LINK ${CMAKE_SOURCE_DIR}/cmake/gc-link.sh)
  # After the project's libraries, before the ordinary import libraries.
  vx_delay_load(${name} user32 gdi32 shell32 ole32 oleaut32 advapi32 msimg32 windowscodecs oleacc)
endfunction()
# The setup program of full setups, with the wizard.
vx_setup_program(Install ${CMAKE_SOURCE_DIR}/resources/Install.rc $<TARGET_OBJECTS:vx_setup_art>)
# The same program without the wizard's pictures, for update setups: it
# refuses to show the wizard (startup/Install.cpp), and its version text
# tells the package builder so (tools/setup-package/StubCheck.h).
vx_setup_program(Update ${CMAKE_SOURCE_DIR}/resources/Update.rc)
