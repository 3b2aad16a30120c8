# Read by cpack before it builds a package: the Debian package's library
# dependencies come from dpkg-shlibdeps, which reads the binaries' kinds
# through file. Missing either, no package is built.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_DEBIAN_PACKAGE_SHLIBDEPS)
  foreach(tool dpkg-shlibdeps file)
    find_program(QVX_PACKAGE_TOOL_${tool} ${tool})
    if(NOT QVX_PACKAGE_TOOL_${tool})
      message(FATAL_ERROR "${tool} is missing: the package's Depends would lack the libraries it needs. "
                          "scripts/install-deps.sh --package installs it (dpkg-dev, file).")
    endif()
  endforeach()
endif()
