# The zip a Windows user unpacks and runs: the program with its own files beside it, the Qt DLLs,
# plugins and compiler runtime they need, Qt's texts in the window's language, a qt.conf that
# points Qt there, the licence and a README; every program and DLL stripped. Made by
# `cmake --build build-windows --target windows-zip`; packaging/check-windows checks it.
set(norvo_zip_name "norvohelper-mini-${PROJECT_VERSION}-win64")
set(norvo_zip "${PROJECT_BINARY_DIR}/${norvo_zip_name}.zip")
# Qt's DLLs and the compiler's runtime lie in one folder of the Qt that the toolchain file found.
get_filename_component(norvo_windows_qt "${Qt6_DIR}/../../.." ABSOLUTE)
# Schannel gives certificates and keys as well as https, so the certificate-only backend adds
# nothing. No image plugin: the window's only image is its PNG icon, which Qt reads itself, and
# its version page shows no pictures. The command line's engine draws nothing: offscreen.
set(norvo_zip_plugins platforms/qwindows.dll platforms/qoffscreen.dll styles/qwindowsvistastyle.dll
                      tls/qschannelbackend.dll)
# norvohelper-mini.com is what a console runs for "norvohelper-mini".
set(norvo_zip_programs norvohelper-mini norvohelper-mini-window norvohelper-mini-engine)
if(TARGET norvohelper-mini-console)
  list(APPEND norvo_zip_programs norvohelper-mini-console)
endif()
list(TRANSFORM norvo_zip_programs REPLACE ".+" "$<TARGET_FILE:\\0>" OUTPUT_VARIABLE norvo_zip_files)
# Debian's qt6-translations-l10n, built from the same Qt version.
set(norvo_qt_translation "/usr/share/qt6/translations/qtbase_${NORVO_UI_LANGUAGE}.qm")

add_custom_target(windows-zip
                  COMMAND "${CMAKE_COMMAND}"
                          "-DZIP=${norvo_zip}"
                          "-DFOLDER=${norvo_zip_name}"
                          "-DPROGRAMS=${norvo_zip_files}"
                          "-DQT=${norvo_windows_qt}"
                          "-DPLUGINS=${norvo_zip_plugins}"
                          "-DTRANSLATION=${norvo_qt_translation}"
                          "-DTEXTS=${PROJECT_SOURCE_DIR}/packaging/windows/README.txt;${PROJECT_SOURCE_DIR}/packaging/windows/qt.conf"
                          "-DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE"
                          "-DOBJDUMP=${CMAKE_OBJDUMP}"
                          "-DSTRIP=${CMAKE_STRIP}"
                          -P "${PROJECT_SOURCE_DIR}/packaging/WindowsZip.cmake"
                  DEPENDS ${norvo_zip_programs}
                          "${PROJECT_SOURCE_DIR}/packaging/WindowsZip.cmake"
                  BYPRODUCTS "${norvo_zip}"
                  WORKING_DIRECTORY "${PROJECT_BINARY_DIR}"
                  COMMENT "Making ${norvo_zip_name}.zip"
                  VERBATIM)
