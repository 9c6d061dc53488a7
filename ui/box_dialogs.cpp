/*
 * Implements the Dialogs interface with modal Qt boxes parented to whichever window is active, all
 * titled with the shared Title. Each method blocks until the user answers, either in exec() or in
 * a static QMessageBox call, and turns the answer into the plain value the interface promises.
 */
#include "ui/box_dialogs.h"

#include "ui/player_name_box.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace trevonia {

namespace {

const QString Title = QStringLiteral("Увага!");

} // namespace

bool BoxDialogs::ask_yes_no(const QString& text)
{
    QMessageBox box(QMessageBox::Question, Title, text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Так"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Ні"));
    // With No as the default, pressing Enter without choosing answers No.
    box.setDefaultButton(QMessageBox::No);
    // Anything but the Yes button, including closing the box, counts as No.
    return box.exec() == QMessageBox::Yes;
}

QString BoxDialogs::ask_text(const QString& prompt)
{
    QInputDialog box(QApplication::activeWindow());
    box.setWindowTitle(Title);
    box.setLabelText(prompt);
    box.setOkButtonText(QStringLiteral("Гаразд"));
    box.setCancelButtonText(QStringLiteral("Скасувати"));
    // A cancelled box yields a null QString, not the text typed so far.
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

PlayerChoice BoxDialogs::ask_player_or_computer(const QString& prompt)
{
    PlayerNameBox box(prompt, QApplication::activeWindow());
    box.setWindowTitle(Title);
    // The exec() result is not needed: choice() already holds an empty name and no computer when
    // the box was cancelled.
    box.exec();
    return box.choice();
}

void BoxDialogs::warn(const QString& line1, const QString& line2)
{
    QMessageBox::warning(QApplication::activeWindow(), Title, line1 + '\n' + line2);
}

void BoxDialogs::inform(const QString& line1, const QString& line2, const QString& line3)
{
    QString text = line1 + '\n' + line2;
    // The third line is appended only when it has words, so a two-line message gets no trailing
    // blank line.
    if (!line3.isEmpty()) text += '\n' + line3;
    QMessageBox::information(QApplication::activeWindow(), Title, text);
}

} // namespace trevonia
