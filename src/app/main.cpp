#include <QApplication>

#include "app/main_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Travik"));
    QApplication::setApplicationVersion(QStringLiteral(TRAVIK_VERSION));
    travik::TTMainForm TMainForm;
    TMainForm.show();
    return QApplication::exec();
}
