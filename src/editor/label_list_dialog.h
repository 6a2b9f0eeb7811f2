// Go to Label's small list: every label and function of the program with its
// line, filtered as the user types (the letters in order, any case). Enter or
// a double click chooses the selected row; Escape closes the list.
#pragma once

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

class QLineEdit;
class QListView;

namespace travik {

class LabelListModel;

class LabelListDialog : public QDialog {
    Q_OBJECT
public:
    struct Row {
        std::string name;
        QString detail;  ///< "line 12", "function, line 30", "line 5, lib.inc"
    };
    LabelListDialog(QWidget* parent, std::vector<Row> rows);
    ~LabelListDialog() override;

    QLineEdit* filterEdit() const { return filter_; }
    QListView* listView() const { return list_; }
    /// The rows shown now, as indexes into the rows given.
    const std::vector<size_t>& shown() const;

signals:
    /// A row was chosen (its index into the rows given); the list has closed.
    void chosen(size_t row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refilter();
    void choose();

    QLineEdit* filter_;
    QListView* list_;
    LabelListModel* model_;
};

}  // namespace travik
