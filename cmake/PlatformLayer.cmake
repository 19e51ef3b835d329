# The platform layer knows nothing of the programs: no file under platform/ includes a lumeno/ header, and
# no lumeno_platform* target links a program's library.
#
# Included, it checks the links once every target is known. Run as a script
# (cmake -DLUMENO_SOURCE_DIR=<root> -P PlatformLayer.cmake), it checks the includes.

if(CMAKE_SCRIPT_MODE_FILE)
    file(GLOB_RECURSE sources ${LUMENO_SOURCE_DIR}/platform/*.h ${LUMENO_SOURCE_DIR}/platform/*.cpp
        ${LUMENO_SOURCE_DIR}/platform/*.inc)
    set(found "")
    foreach(source IN LISTS sources)
        file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]lumeno/")
        foreach(line IN LISTS includes)
            file(RELATIVE_PATH path ${LUMENO_SOURCE_DIR} ${source})
            string(STRIP "${line}" line)
            list(APPEND found "  ${path}: ${line}")
        endforeach()
    endforeach()
    if(found)
        list(JOIN found "\n" found)
        message(FATAL_ERROR "platform/ includes the programs' headers:\n${found}")
    endif()
    return()
endif()

function(lumeno_check_platform_links)
    set(directories ${PROJECT_SOURCE_DIR})
    set(found "")
    while(directories)
        list(POP_FRONT directories directory)
        get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
        list(APPEND directories ${subdirectories})
        get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
        list(FILTER targets INCLUDE REGEX "^lumeno_platform")
        foreach(target IN LISTS targets)
            get_target_property(links ${target} LINK_LIBRARIES)
            get_target_property(interfaceLinks ${target} INTERFACE_LINK_LIBRARIES)
            # Names inside generator expressions, such as $<LINK_ONLY:...>, count too.
            string(REGEX MATCHALL "lumeno_[A-Za-z0-9_]+" linked "${links};${interfaceLinks}")
            list(FILTER linked EXCLUDE REGEX "^lumeno_platform")
            list(REMOVE_DUPLICATES linked)
            foreach(library IN LISTS linked)
                list(APPEND found "  ${target} -> ${library}")
            endforeach()
        endforeach()
    endwhile()
    if(found)
        list(JOIN found "\n" found)
        message(FATAL_ERROR "platform libraries link the programs' libraries:\n${found}")
    endif()
endfunction()

cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL lumeno_check_platform_links)

if(LUMENO_BUILD_TESTS AND NOT CMAKE_CROSSCOMPILING)
    add_test(NAME PlatformLayer.IncludesNoProgramHeader
        COMMAND ${CMAKE_COMMAND} -DLUMENO_SOURCE_DIR=${PROJECT_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_FILE})
endif()
