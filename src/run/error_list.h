// The items of the error list that name a place: a line, and a column where
// one is known, of the program being edited or of another file. Check Program
// and Travik's other reports fill the list with them; Enter or a double click
// on one goes to its place (TTMainForm::errorListBoxActivate).
#pragma once

#include <QString>
#include <Qt>

#include "run/core/diagnostics.h"

class QListWidget;
class QListWidgetItem;

namespace travik::errorList {

/// What an item keeps beside its text.
enum Role {
    LineRole = Qt::UserRole,  ///< 1-based line (int); absent on items that name no place
    ColumnRole,               ///< 1-based column, 0 when not given (int)
    OtherFileRole,            ///< the file named, when it is not the program (QString)
    MessageRole,              ///< the diagnostic's message without its place (QString)
    LiveRole,                 ///< set on what Check While Typing listed (bool)
};

/// Whether a file a diagnostic names is the program source (named as given,
/// or relative to the folder the system ran in).
bool isSource(const QString& named, const QString& source, const QString& folder);

/// Adds "LINE: message" for a diagnostic in source, or "NAME:LINE: message"
/// for one in another file (its name part shown, the whole kept).
QListWidgetItem* addDiagnostic(QListWidget* list, const Diagnostic& d, const QString& source, const QString& folder);

}  // namespace travik::errorList
