# Precompiled headers: the standard library, Qt and GoogleTest make up nearly all of what each
# file compiles (about 165,000 of a test file's 168,000 preprocessed lines), so they are parsed
# once per build instead of once per file. Three shared sets, each owned by a target that
# compiles nothing else; a library or test program takes one with
#
#   qor_precompile(qor_data core)       # QtCore, QtSql and the standard library
#   qor_precompile(qor_ui widgets)      # that and QtGui, QtWidgets
#   qor_precompile(test_ui tests)       # that and GoogleTest
#
# A target may take a set only if it links at least what the set's owner links (so that it
# defines the same macros): the compiler refuses a precompiled header built with other macro
# values. QtTest stays out of the sets, since Qt gives every program its own
# QT_TESTCASE_BUILDDIR, which QtTest's headers read.
#
# Only project-independent headers go in, so that a change to a project file recompiles only
# what includes it. With ccache, build.sh sets the sloppiness ccache needs to cache such builds.
include_guard(GLOBAL)

if(MSVC)
  # Sharing one precompiled header between targets has not been tried with MSVC here.
  set(qor_pch_default OFF)
else()
  set(qor_pch_default ON)
endif()
option(QOR_PCH "Precompile the standard library, Qt and GoogleTest headers" ${qor_pch_default})

set(qor_pch_core_headers
  <algorithm> <functional> <memory> <optional> <utility> <vector>
  <QByteArray> <QCoreApplication> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList>
  <QLocale> <QObject> <QPointer> <QRegularExpression> <QSet> <QString> <QStringList>
  <QTextStream> <QThread> <QTimer> <QVariant> <QVariantMap>
  <QSqlDatabase> <QSqlError> <QSqlQuery> <QSqlRecord>)
set(qor_pch_widgets_headers ${qor_pch_core_headers}
  <QAction> <QApplication> <QButtonGroup> <QCheckBox> <QComboBox> <QDateEdit> <QDialog>
  <QGridLayout> <QGroupBox> <QHBoxLayout> <QImage> <QKeyEvent> <QLabel> <QLineEdit> <QPainter>
  <QPlainTextEdit> <QPushButton> <QRadioButton> <QTabWidget> <QTableView> <QToolButton>
  <QVBoxLayout> <QWidget>)
set(qor_pch_tests_headers ${qor_pch_widgets_headers} <QProcess> <QTemporaryDir> <gtest/gtest.h>)

function(qor_pch_owner kind)
  set(source ${CMAKE_BINARY_DIR}/pch/${kind}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Owner of the ${kind} precompiled header.\n")
  add_library(qor_pch_${kind} OBJECT ${source})
  set_target_properties(qor_pch_${kind} PROPERTIES AUTOMOC OFF)
  target_link_libraries(qor_pch_${kind} PRIVATE ${ARGN})
  target_precompile_headers(qor_pch_${kind} PRIVATE ${qor_pch_${kind}_headers})
endfunction()

if(QOR_PCH)
  # Created here, at the top, so that they carry the same directory-wide flags (warnings,
  # sanitizers) as every target that takes them.
  qor_pch_owner(core Qt6::Core Qt6::Sql)
  qor_pch_owner(widgets Qt6::Core Qt6::Sql Qt6::Gui Qt6::Widgets)
  qor_pch_owner(tests Qt6::Core Qt6::Sql Qt6::Gui Qt6::Widgets GTest::gtest)
endif()

function(qor_precompile target kind)
  if(QOR_PCH)
    target_precompile_headers(${target} REUSE_FROM qor_pch_${kind})
  endif()
endfunction()
