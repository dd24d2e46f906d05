# Delay-loaded system DLLs. The setup program imports only kernel32 and the C
# runtime the ordinary way; every other DLL loads on first use, after the
# entry point has restricted the DLL search to the system folder. So neither
# those DLLs nor what they import in turn can come from the folder the setup
# program was started from.
function(vx_delay_load target)
  foreach(dll ${ARGN})
    set(lib ${CMAKE_BINARY_DIR}/delayload/lib${dll}_delay.a)
    if(NOT TARGET delayload_${dll})
      add_custom_command(OUTPUT ${lib}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/delayload
        COMMAND ${CMAKE_SOURCE_DIR}/cmake/make-delaylib.sh ${dll} ${lib}
        DEPENDS ${CMAKE_SOURCE_DIR}/cmake/make-delaylib.sh
        COMMENT "Delay-load import library for ${dll}.dll")
      add_custom_target(delayload_${dll} DEPENDS ${lib})
    endif()
    add_dependencies(${target} delayload_${dll})
    # Call this after the target's other libraries: the delay-load library
    # then comes after them and before the ordinary import libraries.
    target_link_libraries(${target} PRIVATE ${lib})
  endforeach()
endfunction()
