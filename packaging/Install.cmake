# The installed layout (README, "Installing"): executables in bin/, the read-only resources in
# share/veradesk/, a desktop entry and an icon for the desktop's menus. The program finds its
# resources as ../share/veradesk beside its executable, so these folders are fixed, not taken
# from GNUInstallDirs.
install(TARGETS veradesk veradesk-cli RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets DESTINATION share/veradesk)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/veradesk.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/assets/app_icon_clean.png
    DESTINATION share/icons/hicolor/256x256/apps RENAME veradesk.png)

# cpack -G DEB (scripts/package.sh): a Debian package installing under /usr, its library
# dependencies found by dpkg-shlibdeps from the executables themselves.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veradesk)
set(CPACK_PACKAGE_VENDOR "Veradesk")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Medical billing: CMS-1500 claims, 837P export, remittances and reports")
set(CPACK_PACKAGE_DESCRIPTION
    "A desktop application for the billing office of a medical practice: patients, CMS-1500 claims typed onto the form, claim checking, printing, PDF and ANSI X12 837P export, remittances, receivables, reports and a coding assistant. Includes veradesk-cli for scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Veradesk developers <dev@veradesk.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts the form and the reports are laid out with (WenQuanYi for Chinese names in reports).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core, fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-crosextra-carlito, fonts-noto-color-emoji")
include(CPack)
