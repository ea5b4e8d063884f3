# One helper per kind of target: warnings, visibility, precompiled headers and test labels.
include(GenerateExportHeader)

function(vt_set_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
    if(VT_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# Every program and library of ours records only the libraries it calls into (the loader
# maps no other at start) and gets the linker's smaller symbol tables.
function(vt_set_link_options target)
    target_link_options(${target} PRIVATE -Wl,-O1 -Wl,--as-needed)
endfunction()

# vt_library_search_path(<variable> INSTALLED_IN <folder> | BUILT_IN <path>)
# The library search path of a target is one entry: the way from the folder it is installed in
# (relative to the prefix) to the project's library folder, relative to the target itself
# ($ORIGIN), so that an installation works wherever it is put and looks nowhere else before the
# system's folders. A target never installed finds the build tree's libraries from the folder it
# is built in (an absolute path).
function(vt_library_search_path variable)
    cmake_parse_arguments(ARG "" "INSTALLED_IN;BUILT_IN" "" ${ARGN})
    if(DEFINED ARG_INSTALLED_IN)
        file(RELATIVE_PATH way "/${ARG_INSTALLED_IN}" "/${CMAKE_INSTALL_LIBDIR}")
    else()
        file(RELATIVE_PATH way "${ARG_BUILT_IN}" "${CMAKE_LIBRARY_OUTPUT_DIRECTORY}")
    endif()
    # (A way up to a folder above ends in a slash.)
    string(REGEX REPLACE "/$" "" way "${way}")
    if(way STREQUAL "")
        set(${variable} "$ORIGIN" PARENT_SCOPE)
    else()
        set(${variable} "$ORIGIN/${way}" PARENT_SCOPE)
    endif()
endfunction()

# vt_set_library_search_path(Name INSTALLED_IN <folder> | BUILT_IN <path>): gives the target that
# entry (programs in bin/ have it without asking; see the top CMakeLists.txt).
function(vt_set_library_search_path name)
    vt_library_search_path(entry ${ARGN})
    set_target_properties(${name} PROPERTIES INSTALL_RPATH "${entry}")
endfunction()

# vt_link_installed_library_folder(): the programs' way to the installed library folder, taken
# from the build tree's bin/, leads to its lib/ when that folder is named lib; a library folder of
# another name (lib64, lib/<multiarch>) is made a link to lib/ in the build tree.
function(vt_link_installed_library_folder)
    file(RELATIVE_PATH way "/${CMAKE_INSTALL_BINDIR}" "/${CMAKE_INSTALL_LIBDIR}")
    cmake_path(SET reached NORMALIZE "${CMAKE_BINARY_DIR}/bin/${way}")
    cmake_path(SET built NORMALIZE "${CMAKE_LIBRARY_OUTPUT_DIRECTORY}")
    if(reached STREQUAL built)
        return()
    endif()
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${reached}" NORMALIZE inside)
    if(NOT inside OR reached STREQUAL CMAKE_BINARY_DIR)
        message(FATAL_ERROR "The way from ${CMAKE_INSTALL_BINDIR} to ${CMAKE_INSTALL_LIBDIR} leads out of the build tree")
    endif()
    cmake_path(GET reached PARENT_PATH folder)
    file(MAKE_DIRECTORY "${folder}")
    file(RELATIVE_PATH target "${folder}" "${built}")
    if(target STREQUAL "")
        set(target ".")
    endif()
    file(CREATE_LINK "${target}" "${reached}" SYMBOLIC)
endfunction()

# vt_add_library(Name SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# Builds a shared library whose headers are included as <Name/Header.h> and
# generates <Name/NameExport.h> with the NAME_EXPORT macro.
function(vt_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
    add_library(${name} SHARED ${ARG_SOURCES})
    string(TOUPPER ${name} upper)
    generate_export_header(${name}
        BASE_NAME ${upper}
        EXPORT_FILE_NAME ${CMAKE_BINARY_DIR}/include/${name}/${name}Export.h)
    target_include_directories(${name} PUBLIC
        $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
        $<BUILD_INTERFACE:${CMAKE_BINARY_DIR}/include>)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
    target_precompile_headers(${name} PRIVATE
        <QtCore/QByteArray> <QtCore/QString> <QtCore/QList> <QtCore/QHash> <memory> <vector> <string>)
    vt_set_warnings(${name})
    vt_set_link_options(${name})
    # A library's calls of its own functions are bound when it is linked, not by the loader at
    # every start (tens of thousands of look-ups through a hundred libraries otherwise). Its
    # data is still looked up, so that a program's copy of a variable stays the only one.
    target_link_options(${name} PRIVATE -Wl,-Bsymbolic-functions)
    vt_set_library_search_path(${name} INSTALLED_IN ${CMAKE_INSTALL_LIBDIR})
    install(TARGETS ${name} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
endfunction()

# vt_add_plugin(Name SOURCES ... [LIBS ...] [OUTPUT_DIRECTORY dir]): a module loaded at run time
# by the bundle registry. Built in the plug-in folder (or a folder of its own inside it), it is
# installed in the same place of the installation's; built elsewhere (test fixtures), never.
function(vt_add_plugin name)
    cmake_parse_arguments(ARG "" "OUTPUT_DIRECTORY" "SOURCES;LIBS" ${ARGN})
    add_library(${name} MODULE ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    if(NOT ARG_OUTPUT_DIRECTORY)
        set(ARG_OUTPUT_DIRECTORY ${VT_PLUGIN_OUTPUT_DIRECTORY})
    endif()
    set_target_properties(${name} PROPERTIES
        PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIRECTORY})
    vt_set_warnings(${name})
    vt_set_link_options(${name})
    file(RELATIVE_PATH inside "${VT_PLUGIN_OUTPUT_DIRECTORY}" "${ARG_OUTPUT_DIRECTORY}")
    if(inside MATCHES "^\\.\\.")
        vt_set_library_search_path(${name} BUILT_IN ${ARG_OUTPUT_DIRECTORY})
    else()
        cmake_path(SET destination NORMALIZE "${CMAKE_INSTALL_LIBDIR}/vantatavlo/plugins/${inside}")
        string(REGEX REPLACE "/$" "" destination "${destination}")
        vt_set_library_search_path(${name} INSTALLED_IN ${destination})
        install(TARGETS ${name} LIBRARY DESTINATION ${destination})
    endif()
endfunction()

# vt_add_runtime_module(Name FOR Library SOURCES ... [LIBS ...]): a module built and installed
# beside the libraries, which `Library` loads with VFRuntimeModule the first time it needs it, so
# that a start maps none of the libraries the module links. Building `Library` builds it too.
function(vt_add_runtime_module name)
    cmake_parse_arguments(ARG "" "FOR" "SOURCES;LIBS" ${ARGN})
    add_library(${name} MODULE ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
    vt_set_warnings(${name})
    vt_set_link_options(${name})
    vt_set_library_search_path(${name} INSTALLED_IN ${CMAKE_INSTALL_LIBDIR})
    install(TARGETS ${name} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
    add_dependencies(${ARG_FOR} ${name})
endfunction()

# vt_add_test(Name LABEL Layer SOURCES ... [LIBS ...] [ENVIRONMENT ...])
# A GoogleTest executable registered with CTest, labelled with its layer.
function(vt_add_test name)
    cmake_parse_arguments(ARG "" "LABEL;TIMEOUT" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    # Each test program runs with a home, XDG folders and working folder of its own
    # (tests/common/PrivateTestMain.cpp), never the user's.
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} VtPrivateTestMain GTest::gtest)
    target_compile_definitions(${name} PRIVATE
        VT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        VT_TESTDATA_DIR="${PROJECT_SOURCE_DIR}/../shared/testdata"
        VT_BINARY_DIR="${CMAKE_BINARY_DIR}")
    vt_set_warnings(${name})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        LABELS "${ARG_LABEL}" TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${ARG_ENVIRONMENT}")
endfunction()
