# Installs the build into a staging folder, as a packager does, and checks what lands there:
# the desktop entry and the AppStream metainfo pass their validators, the manual pages and
# the bash completion are there, no desktop database was written into the stage, and the
# Python module imports from there.
# cmake -DBUILD=<build folder> -DSTAGE=<empty folder> -P install_check.cmake
file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE} ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
set(share ${STAGE}/usr/share)
foreach(file applications/org.heliora.Heliora.desktop metainfo/org.heliora.Heliora.metainfo.xml
             man/man1/heliora.1 man/man1/heliora-cli.1 bash-completion/completions/heliora-cli
             mime/packages/heliora.xml icons/hicolor/scalable/apps/heliora.svg)
    if(NOT EXISTS ${share}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
if(EXISTS ${share}/mime/mime.cache OR EXISTS ${share}/applications/mimeinfo.cache)
    message(FATAL_ERROR "an install into DESTDIR wrote the desktop's databases")
endif()
execute_process(COMMAND desktop-file-validate ${share}/applications/org.heliora.Heliora.desktop
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0 OR out MATCHES "error")
    message(FATAL_ERROR "desktop-file-validate: ${out}")
endif()
execute_process(COMMAND appstreamcli validate --no-net ${share}/metainfo/org.heliora.Heliora.metainfo.xml
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate: ${out}")
endif()
# The Python module, where it is built (-DPYTHON=<interpreter> -DPYTHON_DIR=<its folder under the prefix>):
# the system's Python imports it from the stage and computes.
if(PYTHON)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env PYTHONPATH=${STAGE}/usr/${PYTHON_DIR} PYTHONDONTWRITEBYTECODE=1
                            ${PYTHON} -c "import heliora; print(float(heliora.solar_position(0, 45, 8)['zenith']))"
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0 OR NOT out MATCHES "^1[0-9][0-9]\\.")
        message(FATAL_ERROR "the installed heliora module: ${out}")
    endif()
endif()
file(REMOVE_RECURSE ${STAGE})
