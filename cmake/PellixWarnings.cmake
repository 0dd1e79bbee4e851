# Warnings for the project's own targets: call pellix_warnings(target).
function(pellix_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    -Wnon-virtual-dtor -Woverloaded-virtual -Wimplicit-fallthrough)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Only gcc knows the local-only form of -Wshadow.
    target_compile_options(${target} PRIVATE -Wshadow=local)
  endif()
  if(PELLIX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
