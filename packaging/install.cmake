# What `cmake --install` puts under the prefix, and the Debian package made of it (CPack).
# The installed program finds its pictures in <prefix>/share/orvelia beside <prefix>/bin, and the
# launcher the browser in <prefix>/libexec/orvelia, so these folders are fixed here rather than
# taken from GNUInstallDirs.

# The desktop's icons, made from the program's icon by a small tool at build time.
set(ORVELIA_ICON_SIZES 16 22 24 32 48 64 128 256)
add_executable(make_icons packaging/make_icons.cpp)
target_compile_options(make_icons PRIVATE ${ORVELIA_WARNINGS})
target_link_libraries(make_icons PRIVATE PkgConfig::PIXBUF)
set(icon_files)
foreach(size ${ORVELIA_ICON_SIZES})
    list(APPEND icon_files ${CMAKE_BINARY_DIR}/icons/${size}x${size}/orvelia.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
    COMMAND make_icons ${PROJECT_SOURCE_DIR}/assets/OrveliaIcon.ICO ${CMAKE_BINARY_DIR}/icons
            ${ORVELIA_ICON_SIZES}
    DEPENDS make_icons ${PROJECT_SOURCE_DIR}/assets/OrveliaIcon.ICO
    COMMENT "Making the desktop's icons")
add_custom_target(orvelia_icons ALL DEPENDS ${icon_files})

install(TARGETS orvelia RUNTIME DESTINATION bin)
install(TARGETS orvelia_browser RUNTIME DESTINATION libexec/orvelia)
install(FILES "assets/index.png" "assets/lecture2.png" "assets/Orvelia Logo.bmp"
              "assets/OrveliaIcon.ICO"
        DESTINATION share/orvelia)
install(FILES packaging/orvelia.desktop DESTINATION share/applications)
# The AppStream file's release line carries the project's version; its date is the template's.
configure_file(packaging/org.orvelia.Orvelia.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/org.orvelia.Orvelia.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/org.orvelia.Orvelia.metainfo.xml
        DESTINATION share/metainfo)
foreach(size ${ORVELIA_ICON_SIZES})
    install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/orvelia.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

# The package's version is not set here: CPack takes it from project(... VERSION).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvelia)
set(CPACK_PACKAGE_VENDOR Orvelia)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "petit navigateur web à onglets, en français")
set(CPACK_PACKAGE_DESCRIPTION
    "Orvelia est un petit navigateur web à onglets : historique, code source des pages,\n\
enregistrement hors connexion, deux pages côte à côte.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Orvelia <orvelia@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION web)
# The libraries the program links come from dpkg-shlibdeps; what is loaded at run time only is
# named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(ORVELIA_ENGINE STREQUAL qt)
    # The engine's helper process and the display plug-ins; the toolkit's French translations
    # put its own dialogs (colours, folders, files) in French.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6webenginecore6-bin, qt6-qpa-plugins, glib-networking")
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, xdg-utils, qt6-translations-l10n")
else()
    # GIO's TLS backend for the offline save; the engine's media plug-ins.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "glib-networking")
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
        "fonts-liberation2, xdg-utils, gstreamer1.0-plugins-good, gstreamer1.0-libav")
endif()
include(CPack)
