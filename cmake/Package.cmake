# The Debian package: `cpack -G DEB` in the build folder (after the build)
# writes wormdrift_<version>_<arch>.deb; `sudo apt install ./wormdrift_*.deb`
# installs it with what it needs. Its files are those of cmake/Install.cmake
# under /usr; tests/install/package_test.sh holds it to lintian.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wormdrift)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Wormdrift")
set(CPACK_PACKAGE_CONTACT "${WD_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "falling-boulder puzzle game with Nibbit the worm")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Steer Nibbit, a green worm, through levels of Clouds, Droplets and Diamonds,\n"
    "dodge or crush Jawz and Lookies, blow things up with Bombs and Mines,\n"
    "jump through Pipes and flip gravity. Eat enough Diamonds, then leave\n"
    "through the Exit.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${WD_PACKAGE_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link, found by dpkg-shlibdeps; what is loaded
# at run time (the GL driver, Qt's window-system plugins) is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libgl1-mesa-dri, qt6-qpa-plugins")
set(CPACK_STRIP_FILES ON)
include(CPack)
