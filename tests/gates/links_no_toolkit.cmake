# cmake -DLINKS=FILE -P links_no_toolkit.cmake: fails if FILE, a target's library lists one per
# line as CMake wrote them, names a toolkit library: Qt (Qt6::Core, Qt::Core,
# $<LINK_ONLY:Qt6::Core>, libQt6Core.so), GTK, WebKitGTK or GLib (PkgConfig::GTK, libgtk-3.so,
# libwebkit2gtk-4.1.so, libglib-2.0.so). Only the target's own lists are read: what the libraries
# it links use privately is theirs, not the target's.
file(STRINGS "${LINKS}" lines)
set(libraries)
foreach(line IN LISTS lines)
    list(APPEND libraries ${line})
endforeach()
list(REMOVE_DUPLICATES libraries)
set(toolkit_libraries ${libraries})
list(FILTER toolkit_libraries INCLUDE REGEX
     "(^|[^A-Za-z0-9_])Qt[0-9]*::|libQt[0-9]*[A-Z]|PkgConfig::(GTK|WEBKIT|GIO|PIXBUF)|lib(gtk|gdk|webkit2gtk|javascriptcoregtk|glib|gio|gobject)-")
if(toolkit_libraries)
    list(JOIN toolkit_libraries ", " toolkit_libraries)
    message(FATAL_ERROR "links a toolkit: ${toolkit_libraries}")
endif()
list(JOIN libraries ", " libraries)
message(STATUS "no toolkit library among: ${libraries}")
