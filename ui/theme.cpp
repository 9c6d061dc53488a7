/*
 * Holds the program's one Qt style sheet as a raw string and installs it on the application. Push
 * buttons are styled as stone slabs with hover, pressed, disabled and default states; line edits,
 * combo boxes and text browsers as parchment fields; group boxes, radio buttons and check boxes in
 * dark ink on a transparent ground. Message boxes sit on a parchment gradient, and the menu bar,
 * menus and tooltips use wood and parchment. The combo arrow and check tick come from SVG
 * resources under the same :/art prefix that picture_path uses.
 */
#include "ui/theme.h"

#include <QApplication>

namespace trevonia {

// Returns the same text on every call. The rules select by widget class, so they reach every
// widget of those classes, dialogs included. PictureButton derives from QAbstractButton, not
// QPushButton, so the button rules pass it by. The pressed state moves padding from 3/3 to 4/2,
// sinking the label one pixel while the button's height stays the same.
QString theme_style_sheet()
{
    // Colours: stone as on the picture buttons, parchment as on the scroll, wood as on the plank,
    // ink as in the credits. Words stay dark on light so they read at 4.5:1 or better.
    return QStringLiteral(R"(
QPushButton {
    font-family: "DejaVu Serif";
    font-weight: bold;
    color: #16120e;
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,
                                stop: 0 #c4bdae, stop: 0.2 #aca597, stop: 0.8 #9c9588, stop: 1 #6f6a61);
    border: 1px solid #2a2520;
    border-top-color: #4a443d;
    border-bottom-color: #1a1612;
    border-radius: 4px;
    padding: 3px 5px;
}
QPushButton:hover {
    color: #1c140c;
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,
                                stop: 0 #e2dacb, stop: 0.2 #cfc7b7, stop: 0.8 #bdb5a5, stop: 1 #8c8375);
    border-color: #d9a93a;
}
QPushButton:pressed {
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,
                                stop: 0 #7d776d, stop: 0.2 #9c9588, stop: 1 #aca597);
    padding-top: 4px;
    padding-bottom: 2px;
}
QPushButton:disabled {
    color: #5e584f;
    background: #8d877c;
    border-color: #4a4540;
}
QPushButton:default {
    border-color: #7a5a1a;
}

QLineEdit, QComboBox, QTextBrowser {
    font-family: "DejaVu Serif";
    color: #2a1a0c;
    background: #f4e8c6;
    border: 2px solid #6b4320;
    border-top-color: #3d220e;
    border-left-color: #4e2d12;
    border-radius: 3px;
    padding: 1px 6px;
    selection-color: #fff6dc;
    selection-background-color: #7e5128;
}
QLineEdit:focus, QComboBox:focus {
    border-color: #9a6a1e;
    border-top-color: #6b4a10;
}
QComboBox::drop-down {
    subcontrol-origin: padding;
    subcontrol-position: center right;
    width: 22px;
    border-left: 1px solid #8a6a35;
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #c4bdae, stop: 1 #8d877c);
}
QComboBox::down-arrow {
    image: url(:/art/arrow_down.svg);
    width: 11px;
    height: 7px;
}
QComboBox QAbstractItemView {
    font-family: "DejaVu Serif";
    color: #2a1a0c;
    background: #f4e8c6;
    border: 2px solid #4e2d12;
    outline: 0;
    selection-color: #fff6dc;
    selection-background-color: #7e5128;
}

QGroupBox {
    color: #3a1d0c;
    font-weight: bold;
    border: 1px solid #8a6a35;
    border-radius: 4px;
    margin-top: 12px;
    background: transparent;
}
QGroupBox::title {
    subcontrol-origin: margin;
    subcontrol-position: top left;
    left: 6px;
    padding: 0 2px;
}
QRadioButton, QCheckBox {
    color: #2a1a0c;
    background: transparent;
    spacing: 5px;
}
QRadioButton::indicator {
    width: 10px;
    height: 10px;
    border: 1px solid #3a1d0c;
    border-radius: 6px;
    background: #fbf3dc;
}
QRadioButton::indicator:checked {
    background: qradialgradient(cx: 0.5, cy: 0.5, radius: 0.5, fx: 0.5, fy: 0.5,
                                stop: 0 #3a1d0c, stop: 0.5 #3a1d0c, stop: 0.62 #fbf3dc, stop: 1 #fbf3dc);
}
QCheckBox::indicator {
    width: 10px;
    height: 10px;
    border: 1px solid #3a1d0c;
    border-radius: 2px;
    background: #fbf3dc;
}
QCheckBox::indicator:checked {
    image: url(:/art/tick.svg);
}
QRadioButton::indicator:hover, QCheckBox::indicator:hover {
    border-color: #9a6a1e;
}

QMessageBox {
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #f4e8c6, stop: 1 #e3cf9c);
}
QMessageBox QPushButton {
    min-width: 56px;
}
QDialogButtonBox {
    dialogbuttonbox-buttons-have-icons: 0;
}
QMessageBox QLabel {
    color: #2a1a0c;
    background: transparent;
}

QMenuBar {
    color: #f8ecd0;
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #5b3517, stop: 1 #3d220e);
    border-bottom: 1px solid #1d1006;
}
QMenuBar::item {
    background: transparent;
    padding: 2px 8px;
}
QMenuBar::item:selected, QMenuBar::item:pressed {
    color: #2a1a0c;
    background: #f4e8c6;
}
QMenuBar::item:disabled {
    color: #b09478;
}
QMenu {
    color: #2a1a0c;
    background: #f4e8c6;
    border: 1px solid #3d220e;
}
QMenu::item {
    padding: 3px 20px 3px 16px;
}
QMenu::item:selected {
    color: #fff6dc;
    background: #7e5128;
}
QMenu::item:disabled {
    color: #8f7d62;
}
QMenu::separator {
    height: 1px;
    background: #a8834a;
    margin: 3px 6px;
}
QToolTip {
    color: #2a1a0c;
    background: #f4e8c6;
    border: 1px solid #4e2d12;
}
)");
}

// A sheet set on the application reaches every widget, present and future, and a second call
// replaces the sheet rather than adding to it.
void apply_theme(QApplication& application)
{
    application.setStyleSheet(theme_style_sheet());
}

} // namespace trevonia
