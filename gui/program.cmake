# The program VTProArranger and what `cmake --install` lays out: the program
# in bin/, the two libraries beside it in lib/, and the files it reads at run
# time in share/VTProArranger/.
add_executable(VTProArranger ${CMAKE_CURRENT_SOURCE_DIR}/VTProArranger.cpp)
target_link_libraries(VTProArranger PRIVATE vtpro_gui_frame vtpro_gui_controller vtpro_gui_views
  vtpro_gui_usb vtpro_gui_models ZantUSB ZantWAV)
include(GNUInstallDirs)
set_target_properties(VTProArranger PROPERTIES
  INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
install(TARGETS VTProArranger ZantUSB ZantWAV
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/Resources/splash ${PROJECT_SOURCE_DIR}/Resources/about
  ${PROJECT_SOURCE_DIR}/Resources/docs
  DESTINATION ${CMAKE_INSTALL_DATADIR}/VTProArranger
  FILES_MATCHING PATTERN "*.jpg" PATTERN "*.html" PATTERN "*.pdf")
