# The hardening Debian builds every C++ program with (dpkg-buildflags with
# hardening=+all): a position-independent executable, stack protectors,
# checked string and memory calls, and relocations resolved and made read-only
# at start. None of them touches floating point, so the plans stay the same.
# The sanitizer builds go without: they check what these flags guard, and
# fortified calls hide accesses from them.
option(TESKPLAN_HARDENING "Build with Debian's hardening flags" ON)

set(TESKPLAN_HARDENED OFF)
if(TESKPLAN_HARDENING AND NOT TESKPLAN_SANITIZE)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong -Werror=format-security)
  # A static link keeps all of this with -static-pie; -static alone would drop PIE.
  add_link_options(-Wl,-z,relro -Wl,-z,now)
  # The checked calls come from glibc's inline wrappers, which need the optimiser.
  if(NOT CMAKE_BUILD_TYPE STREQUAL Debug)
    add_compile_options(-D_FORTIFY_SOURCE=2)
    set(TESKPLAN_HARDENED ON)
  endif()
endif()
