# The Debian package, made by CPack from the install rules (scripts/package): one build system
# for the program and its package, so the package can never install other files than
# "cmake --install" does.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vantrel developers")
set(CPACK_PACKAGE_CONTACT "The Vantrel developers <dev@vantrel.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configure a wireless gaming mouse through its USB receiver")
# The program finds its data under the prefix it was configured with: the package must use it too.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://vantrel.org/")
# The long description; CPack puts the summary above it as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vantrel sets up a wireless gaming mouse through its USB receiver: six
assignable buttons and macros, six CPI levels with colours, the polling rate,
the lighting, and the desktop's pointer settings, kept in five profiles that
can be exported, imported and reset. It lives in the system tray, where it
also shows the battery state.
.
The package also holds vantrel-ctl, which reads and edits the same profiles
from a terminal, and a udev rule that lets the user at the seat open the
receiver.")
# dpkg-shlibdeps reads the libraries the programs link; the rest are loaded at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gsettings-desktop-schemas")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_CURRENT_LIST_DIR}/postinst ${CMAKE_CURRENT_LIST_DIR}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
