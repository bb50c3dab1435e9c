# windowsQt: the folder Qt for Windows lies in, which tools/bootstrap --windows builds into, keyed
# by the host Qt's version, whose tools it uses; NORVO_WINDOWS_QT names another. Read by the
# toolchain file and by the Linux tests that run the Windows program.
if(DEFINED ENV{NORVO_WINDOWS_QT})
  set(windowsQt "$ENV{NORVO_WINDOWS_QT}")
else()
  execute_process(COMMAND dpkg-query -W -f=\${Version} qt6-base-dev OUTPUT_VARIABLE hostQtVersion)
  if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(cacheHome "$ENV{XDG_CACHE_HOME}")
  else()
    set(cacheHome "$ENV{HOME}/.cache")
  endif()
  set(windowsQt "${cacheHome}/norvohelper-mini/qt-${hostQtVersion}-mingw64")
endif()
