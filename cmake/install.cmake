# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` puts where, and the Debian package that `cpack -G DEB` makes of it.
include(GNUInstallDirs)

install(TARGETS eprog RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The build keeps the file name `setup`; in everyone's PATH that name would shadow the many
# projects' ./setup scripts and be run by mistake, so it is installed as eprog-setup.
if(TARGET setup)
  install(PROGRAMS $<TARGET_FILE:setup> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME eprog-setup)
  # install(PROGRAMS) is left out of --strip (which cpack uses); strip the renamed copy as
  # install(TARGETS) would have.
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/eprog-setup\")
  endif()")
endif()

# The pages get the project's version in their title line. They go in compressed, as man-db and
# Debian expect them; -n keeps the time stamp and name out of the archive, so that two builds of
# the same source give the same package.
find_program(EPROG_GZIP gzip REQUIRED)
set(_man_pages eprog.1 eprog-setup.1)
set(_man_gz)
foreach(_page ${_man_pages})
  configure_file(${CMAKE_SOURCE_DIR}/man/${_page} ${CMAKE_BINARY_DIR}/man/${_page} @ONLY)
  set(_gz ${CMAKE_BINARY_DIR}/man/${_page}.gz)
  add_custom_command(OUTPUT ${_gz}
    COMMAND ${EPROG_GZIP} -9n -c ${CMAKE_BINARY_DIR}/man/${_page} > ${_gz}
    DEPENDS ${CMAKE_BINARY_DIR}/man/${_page}
    VERBATIM)
  list(APPEND _man_gz ${_gz})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${_man_gz})
install(FILES ${_man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# copyright is where Debian looks for a package's licence; LICENSE is the full text.
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/cmake/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The README links to docs/ and shows its pictures: they go beside it, so that the installed copy
# reads as the one in the sources (the screens' text captures are only for the screenshot check).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs
        FILES_MATCHING PATTERN "*.md" PATTERN "*.png")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME eprog)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "control programs for a PC-hosted gang E(E)PROM programmer")
set(CPACK_PACKAGE_DESCRIPTION
    "eprog drives a gang E(E)PROM programmer of 1 to 8 sockets behind an\n\
adapter card in the PC's I/O space: 198 chip types from the 2716 to the\n\
1-Mbit EPROMs and the EEPROMs 2816A, 2817A and 2864A. It has 80x25 text\n\
menus and a command line for scripts, and runs on a simulated programmer\n\
when no card is present. eprog-setup records the card's I/O address.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(EPROG_DEB_MAINTAINER "eprog maintainers <eprog@example.org>" CACHE STRING
    "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${EPROG_DEB_MAINTAINER}")
# A Debian package carries its changelog, compressed, beside the copyright file; the entry takes
# its version and maintainer from here.
configure_file(${CMAKE_SOURCE_DIR}/cmake/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.gz
  COMMAND ${EPROG_GZIP} -9n -c ${CMAKE_BINARY_DIR}/debian/changelog > ${CMAKE_BINARY_DIR}/debian/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog
  VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/debian/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries (ncursesw, libstdc++, libc) are found from the binaries by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# DEBUG MEMORY BUFFER starts hexedit unless EPROG_DEBUGGER names another tool.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS hexedit)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
