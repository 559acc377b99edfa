# The layers of the program's libraries, lowest first. A library uses (links,
# or includes a header of) only libraries of the layers below its own; the
# folders of one layer may use each other, one way only. A folder's window
# library, qel_<folder>_gui, sits just above its engine library qel_<folder>,
# and an engine library uses no window library and no Qt6::Gui or
# Qt6::Widgets. The LayerCheck test (cmake/CheckLayers.cmake) holds the
# libraries and their sources to these rules.
set(QEL_LAYERS
  "platform"
  "core"
  "modules"
  "display"
  "study editor compiler"
  "converters install bookkeeping"
  "shell setup")

# Writes what every library of the source folders links and which files it
# is built from, and registers the LayerCheck test that reads them. Called
# once all folders have been added.
function(qel_add_layer_check)
  set(graph "${CMAKE_BINARY_DIR}/LayerGraph.cmake")
  set(text "# Written by cmake/QelLayers.cmake at configure time.\n")
  string(APPEND text "set(QEL_LAYERS \"${QEL_LAYERS}\")\n")
  set(libraries)
  foreach(folder IN LISTS QEL_SOURCE_FOLDERS)
    foreach(library qel_${folder} qel_${folder}_gui)
      if(NOT TARGET ${library})
        continue()
      endif()
      list(APPEND libraries ${library})
      get_target_property(links ${library} LINK_LIBRARIES)
      get_target_property(sources ${library} SOURCES)
      get_target_property(dir ${library} SOURCE_DIR)
      list(TRANSFORM sources PREPEND "${dir}/" REGEX "^[^/]")
      string(APPEND text "set(FOLDER_${library} \"${folder}\")\n")
      string(APPEND text "set(LINKS_${library} \"${links}\")\n")
      string(APPEND text "set(SOURCES_${library} \"${sources}\")\n")
    endforeach()
  endforeach()
  string(APPEND text "set(QEL_LIBRARIES \"${libraries}\")\n")
  string(APPEND text "set(QEL_SOURCE_ROOT \"${CMAKE_SOURCE_DIR}\")\n")
  file(WRITE "${graph}" "${text}")
  add_test(NAME LayerCheck
           COMMAND ${CMAKE_COMMAND} -DQEL_LAYER_GRAPH=${graph} -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake)
endfunction()
