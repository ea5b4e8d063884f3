# Writes the desktop thumbnailer entry: cmake -DMIME_INFO=... -DOUTPUT=... -DPROGRAM=... -P
# The MIME types are the native documents' (flat and package forms of documents, stencils,
# templates and diagram styles) as the shared-mime-info package names them.
file(READ ${MIME_INFO} info)
string(REGEX MATCHALL "<mime-type type=\"[^\"]+\"" entries "${info}")
set(types "")
foreach(entry ${entries})
    string(REGEX REPLACE "<mime-type type=\"([^\"]+)\"" "\\1" type "${entry}")
    if(type MATCHES "^application/x-vantatavlo(-stencil|-template|-diagramstyle)?(-package)?$")
        string(APPEND types "${type};")
    endif()
endforeach()
if(types STREQUAL "")
    message(FATAL_ERROR "no native document types in ${MIME_INFO}")
endif()
get_filename_component(program_name ${PROGRAM} NAME)
file(WRITE ${OUTPUT}.new "[Thumbnailer Entry]\nTryExec=${PROGRAM}\nExec=${program_name} -s %s %i %o\nMimeType=${types}\n")
file(RENAME ${OUTPUT}.new ${OUTPUT})
