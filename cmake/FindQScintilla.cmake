# Finds QScintilla for Qt 6 and provides the imported target QScintilla::QScintilla.
# QScintilla ships no CMake package of its own.
if(TARGET Qt6::Widgets)
  get_target_property(_travik_qt_includes Qt6::Widgets INTERFACE_INCLUDE_DIRECTORIES)
endif()

find_path(QScintilla_INCLUDE_DIR Qsci/qsciscintilla.h
  HINTS ${_travik_qt_includes}
  PATH_SUFFIXES qt6 x86_64-linux-gnu/qt6 aarch64-linux-gnu/qt6)
find_library(QScintilla_LIBRARY NAMES qscintilla2_qt6 qscintilla2_qt6d)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(QScintilla REQUIRED_VARS QScintilla_LIBRARY QScintilla_INCLUDE_DIR)

if(QScintilla_FOUND AND NOT TARGET QScintilla::QScintilla)
  add_library(QScintilla::QScintilla UNKNOWN IMPORTED)
  set_target_properties(QScintilla::QScintilla PROPERTIES
    IMPORTED_LOCATION "${QScintilla_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${QScintilla_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES Qt6::Widgets)
  # Against the DLL the headers must declare its classes imported: otherwise a
  # signal's address taken here is a local stub that Qt's connect() does not
  # recognise, and a connection to a QScintilla signal silently fails.
  get_filename_component(_travik_qsci_dir "${QScintilla_LIBRARY}" DIRECTORY)
  if(WIN32 AND (EXISTS "${_travik_qsci_dir}/qscintilla2_qt6.dll" OR EXISTS "${_travik_qsci_dir}/../bin/qscintilla2_qt6.dll"))
    set_property(TARGET QScintilla::QScintilla APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS QSCINTILLA_DLL)
  endif()
endif()
mark_as_advanced(QScintilla_INCLUDE_DIR QScintilla_LIBRARY)
