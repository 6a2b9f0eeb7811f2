// The modeless Find and Replace dialogs: "Find what", "Replace with" (Replace
// only), "Match case", and the buttons Find Next, Replace, Replace All and
// Cancel. Enter means Find Next, Escape closes.
#pragma once

#include <QDialog>
#include <string>

class QLineEdit;
class QCheckBox;
class QPushButton;

namespace travik {

class FindDialog : public QDialog {
    Q_OBJECT
public:
    FindDialog(bool replaceMode, QWidget* parent);

    std::string findText() const;
    std::string replaceText() const;
    bool matchCase() const;
    /// Set while the Replace All button's event runs.
    bool replaceAllOption() const { return replaceAll_; }
    /// Moves the dialog above or below a line of text (screen coordinates)
    /// that it covers, so that the match found there stays in sight.
    void keepClearOf(const QRect& line);

    QLineEdit* findEdit() const { return findEdit_; }
    QLineEdit* replaceEdit() const { return replaceEdit_; }
    QCheckBox* matchCaseBox() const { return matchCase_; }
    QPushButton* findNextButton() const { return findNext_; }
    QPushButton* replaceButton() const { return replace_; }
    QPushButton* replaceAllButton() const { return replaceAllButton_; }

signals:
    void find();
    void replace();

private:
    QLineEdit* findEdit_;
    QLineEdit* replaceEdit_ = nullptr;
    QCheckBox* matchCase_;
    QPushButton* findNext_;
    QPushButton* replace_ = nullptr;
    QPushButton* replaceAllButton_ = nullptr;
    bool replaceAll_ = false;
};

}  // namespace travik
