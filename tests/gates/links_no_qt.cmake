# cmake -DLINKS=FILE -P links_no_qt.cmake: fails if FILE, a target's library lists one per line
# as CMake wrote them, names a Qt library (Qt6::Core, Qt::Core, $<LINK_ONLY:Qt6::Core>,
# libQt6Core.so). Only the target's own lists are read: the Qt that the libraries it links use
# privately is theirs, not the target's.
file(STRINGS "${LINKS}" lines)
set(libraries)
foreach(line IN LISTS lines)
    list(APPEND libraries ${line})
endforeach()
list(REMOVE_DUPLICATES libraries)
set(qt_libraries ${libraries})
list(FILTER qt_libraries INCLUDE REGEX "(^|[^A-Za-z0-9_])Qt[0-9]*::|libQt[0-9]*[A-Z]")
if(qt_libraries)
    list(JOIN qt_libraries ", " qt_libraries)
    message(FATAL_ERROR "links Qt: ${qt_libraries}")
endif()
list(JOIN libraries ", " libraries)
message(STATUS "no Qt library among: ${libraries}")
