#pragma once
// A picture control placed in twips that stretches its picture to its size.
#include <QRect>
#include <QWidget>

namespace trevonia {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    void setPicture(const QString& name);
    const QString& pictureName() const { return name_; }

    // Place and size in twips; the widget follows, rounded to pixels.
    void setTwips(int left, int top, int width, int height);
    int leftTwips() const { return tw_.x(); }
    int topTwips() const { return tw_.y(); }
    int widthTwips() const { return tw_.width(); }
    int heightTwips() const { return tw_.height(); }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString name_;
    QRect tw_;
};

} // namespace trevonia
