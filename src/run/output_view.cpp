#include "run/output_view.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>


namespace travik {

namespace {

constexpr int kFlushMs = 40;                     // output is shown at most this long after it came
constexpr size_t kBatchBytes = 256 * 1024;  // shown at a time; the window handles events between batches
constexpr size_t kSlackBytes = 2 * 1024 * 1024;  // kept beyond the cap, so that the text is cut now and then

}  // namespace

OutputText::OutputText(QWidget* parent) : ReaderText(parent) {
    setObjectName(QStringLiteral("programOutput"));
    setUpDocument();
}

OutputText::~OutputText() = default;

void OutputText::clearText() {
    send(SCI_SETREADONLY, 0);
    send(SCI_CLEARALL);
    send(SCI_SETREADONLY, 1);
    send(SCI_SETSCROLLWIDTH, 1);
    column_ = 0;
}

void OutputText::appendRaw(std::string_view bytes) {
    if (!bytes.empty()) send(SCI_APPENDTEXT, bytes.size(), reinterpret_cast<intptr_t>(bytes.data()));
}

void OutputText::appendBytes(std::string_view bytes) {
    // Scintilla lays out a whole line whenever a part of it is shown: a
    // line longer than the limit is broken, before a byte that starts a
    // UTF-8 character (after at most three more).
    send(SCI_SETREADONLY, 0);
    size_t from = 0;
    for (size_t i = 0; i < bytes.size();) {
        const void* lf = std::memchr(bytes.data() + i, '\n', bytes.size() - i);
        const size_t lineEnd = lf ? static_cast<size_t>(static_cast<const char*>(lf) - bytes.data()) : bytes.size();
        if (column_ + (lineEnd - i) <= kLongestLine) {
            column_ = lf ? 0 : column_ + (lineEnd - i);
            i = lf ? lineEnd + 1 : lineEnd;
            continue;
        }
        size_t cut = i + (kLongestLine > column_ ? kLongestLine - column_ : 0);
        for (int extra = 0; extra < 3 && cut < lineEnd && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80; ++extra)
            ++cut;
        appendRaw(bytes.substr(from, cut - from));
        appendRaw("\n");
        from = i = cut;
        column_ = 0;
    }
    appendRaw(bytes.substr(from));
    send(SCI_SETREADONLY, 1);
}

size_t OutputText::dropFront(size_t at) {
    // From the start of the line that holds byte at: whole lines stay, at least the bytes from at on.
    const auto cut = static_cast<size_t>(send(SCI_POSITIONFROMLINE, send(SCI_LINEFROMPOSITION, std::min(at, length()))));
    send(SCI_SETREADONLY, 0);
    send(SCI_DELETERANGE, 0, static_cast<intptr_t>(cut));
    send(SCI_SETREADONLY, 1);
    return cut;
}

size_t OutputText::length() const { return static_cast<size_t>(send(SCI_GETLENGTH)); }

std::string OutputText::textBytes() const {
    const auto* text = reinterpret_cast<const char*>(send(SCI_GETCHARACTERPOINTER));
    return std::string(text, length());
}

bool OutputText::showsEnd() const {
    return send(SCI_GETFIRSTVISIBLELINE) + send(SCI_LINESONSCREEN) >= send(SCI_GETLINECOUNT);
}

void OutputText::showEnd() {
    const intptr_t lines = send(SCI_GETLINECOUNT), onScreen = std::max<intptr_t>(1, send(SCI_LINESONSCREEN));
    send(SCI_SETFIRSTVISIBLELINE, static_cast<uintptr_t>(std::max<intptr_t>(0, lines - onScreen)));
}

void OutputText::setEncoding(TextEncoding encoding) {
    send(SCI_SETCODEPAGE, encoding == TextEncoding::Utf8 ? SC_CP_UTF8 : 0);
}

OutputView::OutputView(QWidget* parent)
    : QWidget(parent),
      text_(new OutputText(this)),
      status_(new QLabel(this)),
      droppedLabel_(new QLabel(this)),
      input_(new QLineEdit(this)),
      endInput_(new QPushButton(QStringLiteral("E&nd Input"), this)),
      stop_(new QPushButton(QStringLiteral("&Stop"), this)),
      close_(new QPushButton(QStringLiteral("C&lose"), this)) {
    setObjectName(QStringLiteral("outputView"));
    status_->setObjectName(QStringLiteral("runStatus"));
    droppedLabel_->setObjectName(QStringLiteral("droppedOutput"));
    input_->setObjectName(QStringLiteral("programInput"));
    endInput_->setObjectName(QStringLiteral("endInputButton"));
    stop_->setObjectName(QStringLiteral("stopButton"));
    close_->setObjectName(QStringLiteral("closeOutputButton"));
    input_->setToolTip(QStringLiteral("Enter sends the line to the program; Ctrl+D or End Input ends its input"));
    endInput_->setToolTip(QStringLiteral("Close the program's input: it reads end of file (Ctrl+D)"));
    stop_->setToolTip(QStringLiteral("End the program and everything it started"));
    droppedLabel_->hide();

    auto* top = new QHBoxLayout;
    top->setContentsMargins(4, 2, 2, 2);
    top->addWidget(status_, 1);
    top->addWidget(droppedLabel_);
    top->addWidget(stop_);
    top->addWidget(close_);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(4, 2, 2, 2);
    auto* prompt = new QLabel(QStringLiteral("&Input:"), this);
    prompt->setBuddy(input_);
    bottom->addWidget(prompt);
    bottom->addWidget(input_, 1);
    bottom->addWidget(endInput_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(top);
    column->addWidget(text_, 1);
    column->addLayout(bottom);
    setTabOrder(input_, endInput_);
    setTabOrder(endInput_, stop_);
    setTabOrder(stop_, close_);
    setTabOrder(close_, text_);

    connect(input_, &QLineEdit::returnPressed, this, [this] {
        const QString line = input_->text();
        input_->clear();
        emit lineEntered(line);
    });
    input_->installEventFilter(this);
    connect(endInput_, &QPushButton::clicked, this, &OutputView::endInputClicked);
    connect(stop_, &QPushButton::clicked, this, &OutputView::stopClicked);
    connect(close_, &QPushButton::clicked, this, &QWidget::hide);
    flushTimer_.setSingleShot(true);
    connect(&flushTimer_, &QTimer::timeout, this, &OutputView::flush);
    end(QString());
}

bool OutputView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == input_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_D && key->modifiers() == Qt::ControlModifier) {
            if (endInput_->isEnabled()) emit endInputClicked();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OutputView::begin(const QString& programName, TextEncoding encoding) {
    flushTimer_.stop();
    pending_.clear();
    droppedBytes_ = 0;
    droppedLabel_->hide();
    text_->clearText();
    text_->setEncoding(encoding);
    status_->setText(QStringLiteral("Running %1").arg(programName));
    for (QWidget* w : {static_cast<QWidget*>(input_), static_cast<QWidget*>(endInput_), static_cast<QWidget*>(stop_)})
        w->setEnabled(true);
    close_->setEnabled(false);
    show();
}

void OutputView::append(const QByteArray& bytes) {
    pending_.append(bytes);
    if (static_cast<size_t>(pending_.size()) > kKeptBytes) {
        // More came than is kept: what is shown is older still, and goes too.
        dropped(static_cast<qint64>(text_->length()));
        text_->clearText();
        // Whole lines stay where they are short: from the start of the line that holds the cut.
        qsizetype cut = pending_.size() - static_cast<qsizetype>(kKeptBytes);
        const qsizetype lf = pending_.lastIndexOf('\n', cut - 1);
        if (lf >= 0 && cut - lf <= static_cast<qsizetype>(OutputText::kLongestLine)) cut = lf + 1;
        dropped(cut);
        pending_.remove(0, cut);
    }
    if (!flushTimer_.isActive()) flushTimer_.start(kFlushMs);
}

void OutputView::flush() {
    if (pending_.isEmpty()) return;
    const bool follow = text_->showsEnd();
    const size_t n = std::min(static_cast<size_t>(pending_.size()), kBatchBytes);
    text_->appendBytes(std::string_view(pending_.constData(), n));
    pending_.remove(0, static_cast<qsizetype>(n));
    if (text_->length() > kKeptBytes + kSlackBytes) dropped(static_cast<qint64>(text_->dropFront(text_->length() - kKeptBytes)));
    if (follow) text_->showEnd();
    if (!pending_.isEmpty()) flushTimer_.start(0);  // the rest after the events waiting meanwhile
}

void OutputView::dropped(qint64 bytes) {
    if (bytes <= 0) return;
    droppedBytes_ += bytes;
    droppedLabel_->setText(QStringLiteral("The first %1 bytes of output are not shown.").arg(droppedBytes_));
    droppedLabel_->show();
}

void OutputView::inputEnded() {
    input_->setEnabled(false);
    endInput_->setEnabled(false);
}

void OutputView::end(const QString& how) {
    while (!pending_.isEmpty()) flush();
    flushTimer_.stop();
    status_->setText(how);
    for (QWidget* w : {static_cast<QWidget*>(input_), static_cast<QWidget*>(endInput_), static_cast<QWidget*>(stop_)})
        w->setEnabled(false);
    close_->setEnabled(true);
}

QString OutputView::status() const { return status_->text(); }

QString OutputView::droppedNotice() const { return droppedBytes_ ? droppedLabel_->text() : QString(); }

}  // namespace travik
