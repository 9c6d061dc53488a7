/*
 * Sets the Qt application's name, desktop file name, icon and theme, and builds the App from the
 * executable's folder. It runs the event loop only if start-up succeeds, and exits with 1
 * otherwise.
 */
#include "shell/app.h"
#include "ui/theme.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Тревонія"));
    QApplication::setDesktopFileName(QStringLiteral("trevonia"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/art/icon.svg")));
    trevonia::apply_theme(application);
    trevonia::App app(QCoreApplication::applicationDirPath());
    if (!app.start()) return 1;
    return application.exec();
}
