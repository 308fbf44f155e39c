# Installing like a desktop app, and the Debian package.
#
#     cmake --install build [--prefix /usr]        # or DESTDIR=stage cmake --install build
#     scripts/build-deb.sh                        # Release build, cpack -G DEB, lintian
#
# Nothing but programs goes into bin: translations live in the data folders (see
# src/core/translationfolders.h), never in a "translations" folder beside an installed program.

# Identifier in reverse-DNS form (not a web address): the desktop entry, the metainfo,
# the icon and the running program (QGuiApplication::setDesktopFileName) all carry it.
set(LUMARIS_APP_ID "io.github.lumaris.Lumaris")
include(GNUInstallDirs)
# Named after the package, not the project (GNUInstallDirs, already included by Qt's
# project set-up, would say share/doc/Lumaris).
set(CMAKE_INSTALL_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/lumaris")
set(CMAKE_INSTALL_FULL_DOCDIR "${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR}")

set(_packaging_dir ${CMAKE_CURRENT_LIST_DIR})
set(_packaging_out ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${_packaging_out})

target_compile_definitions(lumaris_app PRIVATE LUMARIS_VERSION="${PROJECT_VERSION}" LUMARIS_APP_ID="${LUMARIS_APP_ID}")

set(_lumaris_programs lumaris lumaris-search)
if(TARGET lumaris-import)
    list(APPEND _lumaris_programs lumaris-import)
endif()
# The programs find the project's shared libraries in <libdir>/lumaris from where they lie.
set_target_properties(${_lumaris_programs} PROPERTIES INSTALL_RPATH "$ORIGIN/${LUMARIS_PRIVATE_LIBDIR_FROM_BIN}")
install(TARGETS ${_lumaris_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Desktop entry, metainfo and icons.
configure_file(${_packaging_dir}/lumaris.desktop.in ${_packaging_out}/${LUMARIS_APP_ID}.desktop @ONLY)
# AppStream wants the screenshots (docs/screenshots) at a web address; the project names
# none it does not have. Set this to the folder's published address (without the
# trailing slash) to list them in the metainfo.
set(LUMARIS_SCREENSHOT_BASE_URL "" CACHE STRING "Web address of the docs/screenshots folder, for the metainfo")
set(LUMARIS_METAINFO_SCREENSHOTS "")
if(LUMARIS_SCREENSHOT_BASE_URL)
    set(LUMARIS_SCREENSHOT_BASE ${LUMARIS_SCREENSHOT_BASE_URL})
    file(READ ${_packaging_dir}/screenshots.xml.in _screenshots)
    string(CONFIGURE "${_screenshots}" LUMARIS_METAINFO_SCREENSHOTS @ONLY)
endif()
configure_file(${_packaging_dir}/lumaris.metainfo.xml.in ${_packaging_out}/${LUMARIS_APP_ID}.metainfo.xml @ONLY)
install(FILES ${_packaging_out}/${LUMARIS_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_packaging_out}/${LUMARIS_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/images/app-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${LUMARIS_APP_ID}.png)
endforeach()

# Documentation: the README (the About page points at it), the screenshots, the
# copyright and the changelog Debian asks for.
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${_packaging_dir}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/screenshots DESTINATION ${CMAKE_INSTALL_DOCDIR} FILES_MATCHING PATTERN "*.png")

# Manual pages: help2man turns each program's own --help into its page, so the options
# always match; the .h2m files add what --help does not say. Compressed, as Debian wants.
# In its default C locale help2man writes every Cyrillic letter as "?".
find_program(LUMARIS_HELP2MAN help2man)
find_program(LUMARIS_GZIP gzip REQUIRED)
set(_lumaris_man_pages "")
if(LUMARIS_HELP2MAN)
    set(_summary_lumaris "Bible reader with a Bulgarian interface")
    set(_summary_lumaris-search "search a Lumaris Bible translation from the shell")
    set(_summary_lumaris-import "turn an installed SWORD Bible module into a Lumaris translation")
    add_custom_command(OUTPUT ${_packaging_out}/changelog.gz
        COMMAND ${LUMARIS_GZIP} -9n -c ${_packaging_dir}/changelog > ${_packaging_out}/changelog.gz
        DEPENDS ${_packaging_dir}/changelog VERBATIM)
    foreach(program ${_lumaris_programs})
        set(page ${_packaging_out}/${program}.1)
        add_custom_command(OUTPUT ${page}.gz
            COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
                    ${LUMARIS_HELP2MAN} --no-info --locale=C.UTF-8 --version-string=${PROJECT_VERSION}
                    --name=${_summary_${program}} --include=${_packaging_dir}/man/${program}.h2m
                    --output=${page} $<TARGET_FILE:${program}>
            COMMAND ${LUMARIS_GZIP} -9nf ${page}
            DEPENDS ${program} ${_packaging_dir}/man/${program}.h2m
            COMMENT "Writing the manual page ${program}(1)"
            VERBATIM)
        list(APPEND _lumaris_man_pages ${page}.gz)
    endforeach()
    add_custom_target(lumaris-man-pages ALL DEPENDS ${_lumaris_man_pages} ${_packaging_out}/changelog.gz)
    install(FILES ${_lumaris_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${_packaging_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
    message(WARNING "help2man not found: the manual pages and the changelog are not built (apt-get install help2man)")
endif()

# The Debian package: cpack -G DEB in a Release build configured with -DCMAKE_INSTALL_PREFIX=/usr.
set(LUMARIS_DEB_MAINTAINER "Lumaris developers <lumaris@packages.invalid>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_PACKAGE_NAME lumaris)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Bible reader with a Bulgarian interface")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${LUMARIS_DEB_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Plug-ins Qt loads at run time are invisible to shlibdeps: the platform plug-ins are
# needed to open a window at all, the speech engine only to listen, and Qt's own
# Bulgarian catalogue only for the texts of Qt's dialogs (English without it). The
# SQLite driver of Qt SQL keeps the reader's notes and highlights.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "qt6-translations-l10n, qt6-speech-speechd-plugin, speech-dispatcher, speech-dispatcher-espeak-ng")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "sword-text-kjv, sword-text-web, sword-text-sparv")
# CPack adds the synopsis line and the leading spaces; the lines are kept short for Debian.
set(CPACK_PACKAGE_DESCRIPTION "Lumaris shows a chapter of the Bible in one or several translations
side by side, in Protestant or Orthodox chapter numbering. It has a tree of
the books, nine bookmarks, a daily reading plan, a search by part of a word,
root, exact word or wildcards with counts per book, and export to text, HTML
and PDF, printing and print preview.

lumaris-import turns installed SWORD Bible modules (such as the sword-text-*
packages) into translations in the user's data folder, and lumaris-search
searches them from the shell.")
include(CPack)
