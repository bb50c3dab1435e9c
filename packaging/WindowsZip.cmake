# cmake -DZIP=... -DFOLDER=... -DPROGRAMS=... -DQT=... -DPLUGINS=... -DTRANSLATION=... -DTEXTS=...
#       -DLICENSE=... -DOBJDUMP=... -DSTRIP=... -P WindowsZip.cmake
# Lays the Windows program out in FOLDER as it runs, everything beside norvohelper-mini.exe, and
# zips that folder into ZIP (see packaging/Windows.cmake).
cmake_minimum_required(VERSION 3.25)
get_filename_component(staging "${ZIP}" DIRECTORY)
set(staging "${staging}/windows-zip")
set(root "${staging}/${FOLDER}")
file(REMOVE_RECURSE "${staging}")
file(REMOVE "${ZIP}")

file(COPY ${PROGRAMS} DESTINATION "${root}")
set(plugins)
foreach(plugin IN LISTS PLUGINS)
  get_filename_component(kind "${plugin}" DIRECTORY)
  file(COPY "${QT}/plugins/${plugin}" DESTINATION "${root}/${kind}")
  list(APPEND plugins "${QT}/plugins/${plugin}")
endforeach()

# Every DLL that the programs and plugins import, and those import in turn, that lies in Qt's
# folder; the rest are Windows' own. A PE file names its imports in any case, Windows finds them in
# any case, and this file system is not Windows'.
file(GLOB available RELATIVE "${QT}/bin" "${QT}/bin/*.dll")
set(pending ${PROGRAMS} ${plugins})
set(found)
while(pending)
  list(POP_FRONT pending binary)
  execute_process(COMMAND "${OBJDUMP}" -p "${binary}" OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
  foreach(import IN LISTS imports)
    string(REPLACE "DLL Name: " "" import "${import}")
    string(TOLOWER "${import}" import)
    foreach(library IN LISTS available)
      string(TOLOWER "${library}" name)
      if(name STREQUAL import AND NOT library IN_LIST found)
        list(APPEND found "${library}")
        list(APPEND pending "${QT}/bin/${library}")
      endif()
    endforeach()
  endforeach()
endwhile()
list(TRANSFORM found PREPEND "${QT}/bin/")
file(COPY ${found} DESTINATION "${root}")

file(COPY "${TRANSLATION}" DESTINATION "${root}/translations")
file(COPY ${TEXTS} DESTINATION "${root}")
# Named for Windows, which opens a .txt with a click.
file(COPY_FILE "${LICENSE}" "${root}/LICENSE.txt")

file(GLOB_RECURSE binaries "${root}/*.exe" "${root}/*.dll")
foreach(binary IN LISTS binaries)
  execute_process(COMMAND "${STRIP}" --strip-all "${binary}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# In the order of their names, so that the zip's listing reads as packaging/check-windows lists it.
file(GLOB_RECURSE files RELATIVE "${staging}" "${root}/*")
list(SORT files)
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${ZIP}" --format=zip -- ${files}
                WORKING_DIRECTORY "${staging}" COMMAND_ERROR_IS_FATAL ANY)
