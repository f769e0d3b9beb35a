# The Debian package, made by CPack from the install rules (tools/package.sh):
# hexfall_<version>_amd64.deb, installed under /usr, its dependencies read from the shared
# libraries the game links (dpkg-shlibdeps) plus the fonts it draws its text with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hexfall)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Hexfall developers")
set(CPACK_PACKAGE_CONTACT "The Hexfall developers <games@hexfall.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game of numbered bubbles and volleys of balls")
set(CPACK_PACKAGE_DESCRIPTION
  "A launcher at the bottom fires volleys of balls into a hexagonal field of
numbered bubbles. Every ball that reaches a bubble lowers its number, a ball
of the bubble's colour lowers the whole connected group of that colour,
bubbles at zero burst, loose bubbles fall into the collector, and every few
turns the field creeps down one line. Your score is the wave you reach.

Without a display the game runs headless and its built-in bot plays.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${HEXFALL_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
