# The game: frostbeam.js and frostbeam.wasm with the game's data packed beside them as
# frostbeam.data, in game/ of the build folder. scripts/web lays the site out from them
# (scripts/web_site.py: the page, its service worker, the versioned files, the icons).
set(WEB_GAME ${CMAKE_BINARY_DIR}/game)
set_target_properties(frostbeam PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${WEB_GAME})
# The font, cut to the characters the game's data can show (scripts/cut-web-font) and
# without hinting, which the font atlas never reads: a sixth of the download the font's
# Latin, Greek and Cyrillic would be, where the whole font would be the largest file of the page.
set(WEB_FONT ${CMAKE_BINARY_DIR}/font/DejaVuSans.ttf)
set(WEB_FONT_SOURCE /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
file(GLOB_RECURSE WEB_DATA CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
add_custom_command(OUTPUT ${WEB_FONT}
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/scripts/cut-web-font ${WEB_FONT_SOURCE} ${WEB_FONT} ${CMAKE_SOURCE_DIR}/data
  DEPENDS ${WEB_FONT_SOURCE} ${CMAKE_SOURCE_DIR}/scripts/cut-web-font ${WEB_DATA}
  COMMENT "Cutting the interface font to the characters of the game's data" VERBATIM)
add_custom_target(frostbeam_web_font DEPENDS ${WEB_FONT})
add_dependencies(frostbeam frostbeam_web_font)
target_link_options(frostbeam PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1
  # The page decides when the game starts (after its checks) and gives it its arguments.
  -sINVOKE_RUN=0
  -sEXPORTED_RUNTIME_METHODS=[callMain]
  # The start-up gives the page its turns and resumes (StartupSlices): only the functions
  # that reach its one import through direct calls are compiled to pause and resume.
  -sASYNCIFY
  -sASYNCIFY_IGNORE_INDIRECT
  "-sASYNCIFY_IMPORTS=['fb_give_page_turn']"
  -sASYNCIFY_STACK_SIZE=65536
  # The page names /data as the game's data folder; the font goes into it, as the desktop
  # build copies it beside its data.
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
  "SHELL:--preload-file ${WEB_FONT}@/data/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/data/fonts/NotoSansCJKjp-Subset.otf@/data/fonts/NotoSansCJKjp-Subset.otf"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/data/fonts/NotoSansCJKsc-Subset.otf@/data/fonts/NotoSansCJKsc-Subset.otf"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/data/fonts/NotoSansCJKkr-Subset.otf@/data/fonts/NotoSansCJKkr-Subset.otf")
set_property(TARGET frostbeam APPEND PROPERTY LINK_DEPENDS ${WEB_DATA} ${WEB_FONT})
