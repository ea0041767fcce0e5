# How the program is linked. Static, as a static position-independent
# executable, it starts without the dynamic loader: no libraries to map, no
# symbols to bind, which is most of a plan file's time as a process. The
# terminal still reads its terminfo from the system at run time. The Debian
# package links dynamically: Debian's policy wants the archive's libraries
# shared, so that their fixes reach the program, and lintian rejects a
# static program. The sanitizers need their shared runtime.
option(TESKPLAN_STATIC "Link the program statically (static-pie)" ON)
if(TESKPLAN_SANITIZE)
  set(TESKPLAN_STATIC OFF)
endif()

# The terminal library the console's terminal backend links.
function(teskplan_terminal_libraries out)
  if(TESKPLAN_STATIC)
    find_library(TESKPLAN_NCURSES_ARCHIVE NAMES libncurses.a REQUIRED)
    find_library(TESKPLAN_TINFO_ARCHIVE NAMES libtinfo.a REQUIRED)
    set(${out} ${TESKPLAN_NCURSES_ARCHIVE} ${TESKPLAN_TINFO_ARCHIVE} PARENT_SCOPE)
  else()
    set(${out} ${CURSES_LIBRARIES} PARENT_SCOPE)
  endif()
endfunction()

function(teskplan_link_program target)
  if(TESKPLAN_STATIC)
    # With the property unset CMake adds neither -pie nor -no-pie to the link,
    # which -static-pie replaces; the objects stay position-independent.
    set_property(TARGET ${target} PROPERTY POSITION_INDEPENDENT_CODE)
    target_compile_options(${target} PRIVATE -fPIE)
    target_link_options(${target} PRIVATE -static-pie)
  endif()
endfunction()
