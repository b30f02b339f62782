# What `cmake --install` puts under the prefix: the shared library with its version links, the
# public header, the pkg-config file, tarvex and a sample config file. The simulator and the tests
# have no install rules, so nothing of them is installed.
include(GNUInstallDirs)

install(TARGETS tarv LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES include/tarv/tarv.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tarv)

# tarvex finds the library beside its own folder, wherever the prefix is.
set_target_properties(tarvex PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
install(TARGETS tarvex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The library reads tarvex.cfg from the program's folder: the sample has another name and folder,
# so installing it changes no setting.
install(FILES host/tarvex.cfg.sample DESTINATION ${CMAKE_INSTALL_DATADIR}/tarv)

# The prefix may be given to `cmake --install` itself, so the file is made at install time, by
# cmake/install_pc.cmake. Relative folders are written below the prefix, absolute ones kept.
set(tarv_pc_template ${PROJECT_SOURCE_DIR}/cmake/tarv.pc.in)
set(tarv_pc_file ${PROJECT_BINARY_DIR}/pkgconfig/tarv.pc)
install(CODE "
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  set(tarv_libdir \"${CMAKE_INSTALL_LIBDIR}\")
  set(tarv_includedir \"${CMAKE_INSTALL_INCLUDEDIR}\")
  set(tarv_pc_template \"${tarv_pc_template}\")
  set(tarv_pc_file \"${tarv_pc_file}\")
")
install(SCRIPT cmake/install_pc.cmake)
