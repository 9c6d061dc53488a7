#include "shell/app.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Тревонія"));
    trevonia::App app(QCoreApplication::applicationDirPath());
    if (!app.start()) return 1;
    return application.exec();
}
