#pragma once
// The developers window: the credits, a mail link and a web link.
#include "ui/small_window.h"

#include <array>

namespace trevonia {

// A caption-less click zone over the credits picture.
class LinkZone : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

class Form5 : public SmallWindow {
    Q_OBJECT
public:
    explicit Form5(QWidget* owner = nullptr);

    std::array<LinkZone*, 2> Label1{}; // mail, web

    static QUrl mail_link();
    static QUrl web_link();

signals:
    // Its button or close box has hidden it.
    void closed();

protected:
    bool event(QEvent* event) override;

private:
    void close_window();
};

} // namespace trevonia
