# What `cmake --install` puts where, in the layout a Linux game follows (paths relative to the
# prefix, so the game installs into and runs from any prefix): the game in bin/, its publishing
# library in lib/hexfall/, its assets in share/hexfall/, and its desktop entry, AppStream
# metainfo, icons and man page where desktops and `man` look. The fonts come from the system
# (DejaVu, a dependency of the package). Desktop builds only.

# The id of the desktop entry, metainfo and icons (reverse domain name of the web site).
set(HEXFALL_APP_ID org.example.hexfall)
set(HEXFALL_HOMEPAGE https://hexfall.example.org CACHE STRING "The game's web site")
# Where the metainfo's screenshots are published: the pictures of docs/screenshots (written by
# the screen tour) as they are in this version, under a folder of the version, so that each
# release's metainfo shows its own pictures and an older one keeps working. A packager who hosts
# them elsewhere (the forge's raw files at the release tag, say) sets the base instead.
set(HEXFALL_SCREENSHOT_URL ${HEXFALL_HOMEPAGE}/screenshots/${PROJECT_VERSION}
    CACHE STRING "Web folder holding docs/screenshots/*.png of this version")
# The release date in the metainfo: the day this version was configured, unless given.
string(TIMESTAMP hexfall_today "%Y-%m-%d" UTC)
set(HEXFALL_RELEASE_DATE ${hexfall_today} CACHE STRING "Release date of this version")

set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(generated ${PROJECT_BINARY_DIR}/packaging)
configure_file(${packaging}/hexfall.desktop.in ${generated}/${HEXFALL_APP_ID}.desktop @ONLY)
configure_file(${packaging}/hexfall.metainfo.xml.in ${generated}/${HEXFALL_APP_ID}.metainfo.xml
               @ONLY)

install(TARGETS hexfall RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS publisher LIBRARY DESTINATION ${HEXFALL_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/hexfall/assets)
install(FILES ${generated}/${HEXFALL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${generated}/${HEXFALL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icons, drawn by our own generator at the icon theme's sizes.
add_executable(hexfall_app_icon ${PROJECT_SOURCE_DIR}/tools/app_icon/AppIcon.cpp)
target_link_libraries(hexfall_app_icon PRIVATE hexfall_scenekit)
hexfall_target_defaults(hexfall_app_icon)
set(hexfall_icon_sizes 16 22 24 32 48 64 128 256 512)
set(hexfall_icons)
foreach(size IN LISTS hexfall_icon_sizes)
  set(icon ${generated}/icons/${size}x${size}/apps/${HEXFALL_APP_ID}.png)
  list(APPEND hexfall_icons ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_command(OUTPUT ${hexfall_icons}
  COMMAND hexfall_app_icon ${generated}/icons ${HEXFALL_APP_ID}
  DEPENDS hexfall_app_icon
  COMMENT "Drawing the application icons")
add_custom_target(hexfall_icons ALL DEPENDS ${hexfall_icons})

# The man page, written from the game's own --help and --version by help2man.
find_program(HELP2MAN help2man)
if(HELP2MAN)
  set(man ${generated}/hexfall.6)
  add_custom_command(OUTPUT ${man}.gz
    COMMAND ${HELP2MAN} --no-info --section=6 --name "arcade game of numbered bubbles"
            --include=${packaging}/hexfall.h2m --output=${man} $<TARGET_FILE:hexfall>
    COMMAND gzip -9nf ${man}
    DEPENDS hexfall ${packaging}/hexfall.h2m
    COMMENT "Writing the man page from hexfall --help")
  add_custom_target(hexfall_man ALL DEPENDS ${man}.gz)
  install(FILES ${man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(STATUS "help2man not found: no man page (tools/setup.sh installs it)")
endif()

# The package's own documents: its copyright and the changelog (packaging/changelog).
set(changelog ${generated}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND gzip -9nc ${packaging}/changelog > ${changelog}
  DEPENDS ${packaging}/changelog)
add_custom_target(hexfall_changelog ALL DEPENDS ${changelog})
install(FILES ${packaging}/copyright ${changelog} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/hexfall)
include(Package)
