cmake_minimum_required(VERSION 3.16)
# Installs the build into a scratch folder (DESTDIR) and checks the installed layout: the
# executables in bin/, the resources in share/veradesk/, the desktop entry and icon, and that
# an installed executable keeps its per-user data in the installed place, not in the sources.
set(stage ${BUILD}/install-check)
file(REMOVE_RECURSE ${stage})
set(ENV{DESTDIR} ${stage})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

set(missing "")
foreach(f bin/veradesk bin/veradesk-cli
          share/veradesk/assets/CMS1500_form.pdf share/veradesk/assets/app_icon_clean.png
          share/veradesk/assets/header_logo.png
          share/applications/veradesk.desktop share/icons/hicolor/256x256/apps/veradesk.png)
    if(NOT EXISTS ${stage}/usr/${f})
        string(APPEND missing "  usr/${f}\n")
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "not installed:\n${missing}")
endif()

file(STRINGS ${stage}/usr/share/applications/veradesk.desktop entry)
foreach(line "Exec=veradesk" "Icon=veradesk" "Type=Application")
    if(NOT "${line}" IN_LIST entry)
        message(FATAL_ERROR "veradesk.desktop lacks '${line}'")
    endif()
endforeach()

# Without --data an installed veradesk-cli looks for the store in the user's folder.
set(ENV{HOME} ${stage}/home)
unset(ENV{APPDATA})
execute_process(COMMAND ${stage}/usr/bin/veradesk-cli backup --out ${stage}/backup.json
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
set(expected "no data folder at ${stage}/home/Veradesk Medical Billing/data_local")
string(FIND "${errors}" "${expected}" found)
if(NOT status EQUAL 1 OR found EQUAL -1)
    message(FATAL_ERROR "installed veradesk-cli: status ${status}, expected '${expected}', got:\n${errors}")
endif()
file(REMOVE_RECURSE ${stage})
message(STATUS "installed layout is complete")
