# The page: frostbeam.js and frostbeam.wasm with the game's data packed beside them as
# frostbeam.data, and our own index page, all in site/ of the build folder.
set(WEB_SITE ${CMAKE_BINARY_DIR}/site)
set_target_properties(frostbeam PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${WEB_SITE})
set(WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
file(GLOB_RECURSE WEB_DATA CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
target_link_options(frostbeam PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1
  # The page decides when the game starts (after its checks) and gives it its arguments.
  -sINVOKE_RUN=0
  -sEXPORTED_RUNTIME_METHODS=[callMain]
  # The page names /data as the game's data folder; the font goes into it, as the desktop
  # build copies it beside its data.
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
  "SHELL:--preload-file ${WEB_FONT}@/data/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/data/fonts/NotoSansCJKjp-Subset.otf@/data/fonts/NotoSansCJKjp-Subset.otf"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/data/fonts/NotoSansCJKsc-Subset.otf@/data/fonts/NotoSansCJKsc-Subset.otf")
set_property(TARGET frostbeam APPEND PROPERTY LINK_DEPENDS ${WEB_DATA})
configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${WEB_SITE}/index.html COPYONLY)
