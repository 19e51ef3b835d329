# What makes lumeno's programs look like Windows programs: version information from the project version,
# and lumeno's icon, drawn from the Linux icon when the program is built.

# A VERSIONINFO resource for `target`: product name and version, and what the file is.
function(lumeno_add_version_resource target description)
    set(LUMENO_RC_NAME ${target})
    set(LUMENO_RC_DESCRIPTION "${description}")
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}-version.rc)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${script} @ONLY)
    target_sources(${target} PRIVATE ${script})
endfunction()

# `ico`, made from `svg` at the sizes Windows shows: 16, 32 and 48 pixels as bitmaps, 256 as PNG.
function(lumeno_add_icon target svg ico)
    find_program(LUMENO_RSVG_CONVERT rsvg-convert REQUIRED)
    find_program(LUMENO_ICOTOOL icotool REQUIRED)
    set(bitmaps)
    foreach(size 16 32 48 256)
        set(png ${CMAKE_CURRENT_BINARY_DIR}/${target}-icon-${size}.png)
        add_custom_command(OUTPUT ${png}
            COMMAND ${LUMENO_RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${svg}
            DEPENDS ${svg} VERBATIM)
        if(size EQUAL 256)
            set(large ${png})
        else()
            list(APPEND bitmaps ${png})
        endif()
    endforeach()
    add_custom_command(OUTPUT ${ico}
        COMMAND ${LUMENO_ICOTOOL} --create --output=${ico} ${bitmaps} --raw=${large}
        DEPENDS ${bitmaps} ${large} VERBATIM)
    target_sources(${target} PRIVATE ${ico})
endfunction()
