#pragma once
// What window tests share: a sound player that only records, and a mouse that moves onto a widget.
#include "shell/sound_effects.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace trevonia {

// The real gate of Play_Sound (options, missing files), with the WAV player replaced by a list.
class RecordingSounds : public SoundEffects {
public:
    QStringList played;

protected:
    void start_effect(const QString& path) override { played << QFileInfo(path).fileName(); }
};

inline void move_over(QWidget* w)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

// A key as the keyboard gives it: to the widget of the window that has the focus.
inline void press(QWidget* window, Qt::Key key)
{
    QWidget* focus = window->focusWidget();
    QTest::keyClick(focus ? focus : window, key);
}

} // namespace trevonia
