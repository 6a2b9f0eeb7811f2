// The document's line-break style: shown in the status bar, and converted
// for the whole document from the Edit menu (CR LF for Windows' tools, LF
// for systems that take a carriage return for a character of the statement).
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

#include "app/main_window.h"

namespace travik {

namespace {

QString styleName(LineBreak style) {
    switch (style) {
    case LineBreak::CrLf: return QStringLiteral("CR LF");
    case LineBreak::Lf: return QStringLiteral("LF");
    case LineBreak::Cr: return QStringLiteral("CR");
    }
    return {};
}

}  // namespace

void TTMainForm::buildLineBreaks() {
    auto* shown = new QLabel(statusBar());
    shown->setObjectName(QStringLiteral("lineBreakStyle"));
    shown->setToolTip(QStringLiteral("Line breaks of the document (Edit > Line Breaks converts them)"));
    shown->setContentsMargins(8, 0, 8, 0);
    statusBar()->addPermanentWidget(shown);
    const auto show = [shown](LineBreak style) { shown->setText(styleName(style)); };
    connect(document_, &SourceDocument::lineBreakChanged, shown, show);
    show(document_->lineBreak());

    QMenu* edit = findChild<QMenu*>(QStringLiteral("MenuItem2"));
    QMenu* lineBreaks = edit->addMenu(QStringLiteral("Li&ne Breaks"));
    lineBreaks->setObjectName(QStringLiteral("lineBreaksMenu"));
    lineBreaks->menuAction()->setObjectName(QStringLiteral("lineBreaksMenuItem"));
    addMenuItem(lineBreaks, "convertToCrLfMenuItem", QStringLiteral("Convert to &CR LF"), QKeySequence(),
                &TTMainForm::convertToCrLfMenuItemClick);
    addMenuItem(lineBreaks, "convertToLfMenuItem", QStringLiteral("Convert to &LF"), QKeySequence(),
                &TTMainForm::convertToLfMenuItemClick);
    // The style the document has is shown ticked and cannot be chosen.
    connect(lineBreaks, &QMenu::aboutToShow, this, [this, lineBreaks] {
        for (QAction* item : lineBreaks->actions()) {
            const bool crLf = item->objectName() == QStringLiteral("convertToCrLfMenuItem");
            const bool current = document_->lineBreak() == (crLf ? LineBreak::CrLf : LineBreak::Lf);
            item->setCheckable(current);
            item->setChecked(current);
            item->setEnabled(!current);
        }
    });
}

void TTMainForm::convertToCrLfMenuItemClick() { document_->convertLineBreaks(LineBreak::CrLf); }

void TTMainForm::convertToLfMenuItemClick() { document_->convertLineBreaks(LineBreak::Lf); }

}  // namespace travik
