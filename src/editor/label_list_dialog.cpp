#include "editor/label_list_dialog.h"

#include <QAbstractListModel>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

#include "editor/core/label_filter.h"

namespace travik {

// The rows that pass the filter; only they are made into text, as shown.
class LabelListModel : public QAbstractListModel {
public:
    explicit LabelListModel(std::vector<LabelListDialog::Row> rows, QObject* parent)
        : QAbstractListModel(parent), rows_(std::move(rows)) {
        names_.reserve(rows_.size());
        for (const auto& r : rows_) names_.push_back(r.name);
        setFilter(QString());
    }
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(shown_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= static_cast<int>(shown_.size()) || role != Qt::DisplayRole) return {};
        const LabelListDialog::Row& r = rows_[shown_[static_cast<size_t>(index.row())]];
        return QStringLiteral("%1    (%2)").arg(QString::fromUtf8(r.name.data(), static_cast<qsizetype>(r.name.size())),
                                                r.detail);
    }
    void setFilter(const QString& typed) {
        beginResetModel();
        shown_ = filterNames(names_, typed.toStdString());
        endResetModel();
    }
    const std::vector<size_t>& shown() const { return shown_; }

private:
    std::vector<LabelListDialog::Row> rows_;
    std::vector<std::string> names_;
    std::vector<size_t> shown_;
};

LabelListDialog::LabelListDialog(QWidget* parent, std::vector<Row> rows) : QDialog(parent) {
    setObjectName(QStringLiteral("labelListDialog"));
    setWindowTitle(QStringLiteral("Go to Label"));
    auto* column = new QVBoxLayout(this);
    auto* prompt = new QLabel(QStringLiteral("&Label or function:"), this);
    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("labelFilter"));
    prompt->setBuddy(filter_);
    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("labelList"));
    list_->setUniformItemSizes(true);  // opens at once on many thousands of rows
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setFocusPolicy(Qt::NoFocus);  // the keys stay in the filter
    model_ = new LabelListModel(std::move(rows), this);
    list_->setModel(model_);
    column->addWidget(prompt);
    column->addWidget(filter_);
    column->addWidget(list_);
    list_->setCurrentIndex(model_->index(0));
    filter_->installEventFilter(this);
    connect(filter_, &QLineEdit::textChanged, this, &LabelListDialog::refilter);
    connect(list_, &QListView::activated, this, [this] { choose(); });
    resize(420, 320);
}

LabelListDialog::~LabelListDialog() = default;

const std::vector<size_t>& LabelListDialog::shown() const { return model_->shown(); }

void LabelListDialog::refilter() {
    model_->setFilter(filter_->text());
    list_->setCurrentIndex(model_->index(0));
    list_->scrollToTop();
}

void LabelListDialog::choose() {
    const QModelIndex current = list_->currentIndex();
    if (!current.isValid()) return;
    const size_t row = model_->shown()[static_cast<size_t>(current.row())];
    accept();
    emit chosen(row);
}

bool LabelListDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == filter_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The arrows move in the list while the typing goes on in the filter.
            QCoreApplication::sendEvent(list_, event);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            choose();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace travik
