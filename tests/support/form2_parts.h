#pragma once
// The game window's controls, found by their window names, for tests that look at what the player sees.
#include "game/form2.h"
#include "ui/lettering.h"
#include "ui/picture_box.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>

namespace trevonia::parts {

template <class T> T* control(const Form2& w, const QString& name)
{
    // Only the window's own controls: the small windows it owns reuse the same names.
    T* found = w.centralWidget()->findChild<T*>(name);
    if (!found) qFatal("the game window has no %s", qPrintable(name));
    return found;
}

// Image1(i): cells 0..29, previews 31..33.
inline PictureBox* Image1(const Form2& w, int i)
{
    return control<PictureBox>(w, QStringLiteral("Image1_%1").arg(i));
}
inline Lettering* Label3(const Form2& w, int k)
{
    return control<Lettering>(w, QStringLiteral("Label3_%1").arg(k));
}
inline Lettering* Label1(const Form2& w, int k)
{
    return control<Lettering>(w, QStringLiteral("Label1_%1").arg(k));
}
inline Lettering* Label6(const Form2& w)
{
    return control<Lettering>(w, QStringLiteral("Label6"));
}
inline QPushButton* Command1(const Form2& w)
{
    return control<QPushButton>(w, QStringLiteral("Command1"));
}
inline QPushButton* Command2(const Form2& w)
{
    return control<QPushButton>(w, QStringLiteral("Command2"));
}
inline QLineEdit* Text1(const Form2& w)
{
    return control<QLineEdit>(w, QStringLiteral("Text1"));
}
inline QTextBrowser* WebBrowser1(const Form2& w)
{
    return control<QTextBrowser>(w, QStringLiteral("WebBrowser1"));
}
inline PictureBox* Glow(const Form2& w)
{
    return control<PictureBox>(w, QStringLiteral("Glow"));
}
inline PictureBox* Pop(const Form2& w, int i)
{
    return control<PictureBox>(w, QStringLiteral("Pop_%1").arg(i));
}

// Timer1 .. Timer7; 8 is the pacer of the burst passes.
inline QTimer* Timer(const Form2& w, int n)
{
    const QString name = n == 8 ? QStringLiteral("BurstPacer") : QStringLiteral("Timer%1").arg(n);
    auto* found = w.findChild<QTimer*>(name, Qt::FindDirectChildrenOnly);
    if (!found) qFatal("the game window has no %s", qPrintable(name));
    return found;
}
inline QTimer* PopTimer(const Form2& w)
{
    auto* found = w.findChild<QTimer*>(QStringLiteral("PopTimer"), Qt::FindDirectChildrenOnly);
    if (!found) qFatal("the game window has no PopTimer");
    return found;
}

} // namespace trevonia::parts
