# What a distribution ships besides the program: hicolor icons, AppStream metainfo, the licence,
# a changelog and the man page compressed; then the Debian package of all of it (cpack -G DEB).
# What Windows users get instead is in packaging/Windows.cmake.
# The identity comes from app/, where it is kept.
include(GNUInstallDirs)
get_directory_property(norvo_app_variables DIRECTORY app VARIABLES)
foreach(name IN LISTS norvo_app_variables)
  if(name MATCHES "^NORVO_")
    get_directory_property(${name} DIRECTORY app DEFINITION ${name})
  endif()
endforeach()
if(WIN32)
  include(packaging/Windows.cmake)
  return()
endif()
set(NORVO_AUTHOR_HOST "hushwell.example")
set(NORVO_MAINTAINER "Talvenor <talvenor@${NORVO_AUTHOR_HOST}>")
set(norvo_package_dir "${CMAKE_CURRENT_BINARY_DIR}/packaging")
set(norvo_doc_dir "${CMAKE_INSTALL_DATADIR}/doc/norvohelper-mini")

# The 16-pixel icon is the original bitmap; every larger one is the scalable icon drawn smoothly at
# its size, at build time; the SVG itself goes to hicolor/scalable.
find_package(Qt6 6.4 REQUIRED COMPONENTS Svg)
add_library(packaging_icons STATIC packaging/DrawnIcon.cpp packaging/IconFile.cpp)
target_link_libraries(packaging_icons PUBLIC norvo_defaults Qt6::Gui Qt6::Svg)
qt_add_executable(render-icon packaging/render-icon.cpp)
target_link_libraries(render-icon PRIVATE packaging_icons)
set(norvo_icon "${PROJECT_SOURCE_DIR}/packaging/icons/norvohelper-mini.png")
set(norvo_scalable_icon "${PROJECT_SOURCE_DIR}/packaging/icons/norvohelper-mini.svg")

# The Windows program's icon holds the same images. The cross build has neither host tools nor
# Qt Svg, so the icon file is made here and kept in the tree; tst_icon_file fails when it is not what
# make-ico makes now, and `windows-icon` makes it again.
qt_add_executable(make-ico packaging/make-ico.cpp)
target_link_libraries(make-ico PRIVATE packaging_icons)
add_custom_target(windows-icon
                  COMMAND make-ico "${norvo_icon}" "${norvo_scalable_icon}" "${NORVO_WINDOWS_ICON}"
                          ${NORVO_WINDOWS_ICON_SIZES}
                  COMMENT "Making ${NORVO_WINDOWS_ICON}" VERBATIM)
install(FILES "${norvo_icon}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/16x16/apps" RENAME "${NORVO_APP_ID}.png")
install(FILES "${norvo_scalable_icon}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME "${NORVO_APP_ID}.svg")
set(norvo_icons)
foreach(size 32 48 64 128 256)
  set(icon "${norvo_package_dir}/icons/${size}x${size}/${NORVO_APP_ID}.png")
  add_custom_command(OUTPUT "${icon}"
                     COMMAND ${CMAKE_COMMAND} -E make_directory "${norvo_package_dir}/icons/${size}x${size}"
                     COMMAND render-icon "${norvo_scalable_icon}" "${icon}" ${size}
                     DEPENDS render-icon "${norvo_scalable_icon}" VERBATIM)
  install(FILES "${icon}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
  list(APPEND norvo_icons "${icon}")
endforeach()

# Debian ships man pages and changelogs compressed, without a time stamp in the header.
configure_file(packaging/changelog.in "${norvo_package_dir}/changelog" @ONLY)
set(norvo_compressed)
foreach(source "${PROJECT_SOURCE_DIR}/packaging/norvohelper-mini.1" "${norvo_package_dir}/changelog")
  get_filename_component(name "${source}" NAME)
  set(compressed "${norvo_package_dir}/${name}.gz")
  add_custom_command(OUTPUT "${compressed}" COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" "${source}" "${compressed}"
                     DEPENDS "${source}" VERBATIM)
  list(APPEND norvo_compressed "${compressed}")
endforeach()
add_custom_target(package_files ALL DEPENDS ${norvo_icons} ${norvo_compressed})

configure_file(packaging/${NORVO_APP_ID}.desktop.in "${norvo_package_dir}/${NORVO_APP_ID}.desktop" @ONLY)
install(FILES "${norvo_package_dir}/${NORVO_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES packaging/norvohelper-mini.bash-completion
        DESTINATION "${CMAKE_INSTALL_DATADIR}/bash-completion/completions" RENAME norvohelper-mini)
# Where Debian's zsh and fish look for the completions packages bring.
install(FILES packaging/_norvohelper-mini DESTINATION "${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions")
install(FILES packaging/norvohelper-mini.fish DESTINATION "${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d")
configure_file(packaging/${NORVO_APP_ID}.metainfo.xml.in "${norvo_package_dir}/${NORVO_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${norvo_package_dir}/${NORVO_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${norvo_package_dir}/norvohelper-mini.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${norvo_package_dir}/changelog.gz" DESTINATION "${norvo_doc_dir}")
install(FILES LICENSE DESTINATION "${norvo_doc_dir}" RENAME copyright)
install(FILES packaging/config.example DESTINATION "${norvo_doc_dir}")

set(CPACK_PACKAGE_NAME norvohelper-mini)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR Talvenor)
set(CPACK_PACKAGE_CONTACT "${NORVO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "direct download addresses of a Norvo shared file")
set(CPACK_PACKAGE_DESCRIPTION
    "Paste a share link of the Norvo file-sharing service, press the button, and get\n"
    "the direct download addresses of the shared file. With arguments it opens no\n"
    "window and prints the addresses of each link (--get, --batch-file).")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_HOMEPAGE_URL "https://${NORVO_AUTHOR_HOST}/")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's Chinese text needs a CJK font and Qt's own texts in Chinese; the author's pages open in
# the desktop's browser.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, qt6-translations-l10n, xdg-utils")
include(CPack)
