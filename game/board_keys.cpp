#include "game/board_keys.h"

#include "game/board.h"
#include "game/game_flow.h"
#include "ui/focus_frame.h"
#include "ui/picture_box.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>

namespace trevonia {

namespace {

// Where the cursor first shows when the mouse has touched no cell yet.
const int MiddleCell = cell_index(3, 3);

} // namespace

BoardKeys::BoardKeys(QWidget* board, std::span<PictureBox* const> cells, const std::array<QRect, 30>& homes,
                     GameFlow& flow)
    : QObject(board), board_(board), homes_(homes), flow_(flow), cell_(MiddleCell)
{
    board_->setFocusPolicy(Qt::StrongFocus);
    // The window opens with the keys on the board, not on the first button it finds, and a button
    // clicked with the mouse leaves them there; Tab still reaches every button.
    board_->setFocus();
    for (QAbstractButton* button : board_->findChildren<QAbstractButton*>())
        button->setFocusPolicy(Qt::TabFocus);
    board_->installEventFilter(this);
    for (int i = 0; i < 30; ++i) {
        cells_[i] = cells[i];
        // Moves without a button pressed tell that the mouse is in use again.
        cells_[i]->setMouseTracking(true);
        cells_[i]->installEventFilter(this);
    }
    // Made last, so it lies over the cells and their flashes.
    cursor_ = new CellCursor(board_);
    cursor_->setObjectName(QStringLiteral("Cursor"));
    cursor_->hide();
}

bool BoardKeys::shown() const
{
    return !cursor_->isHidden();
}

bool BoardKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == board_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & ~(Qt::KeypadModifier)) return false;
        // Keys typed into the chat box climb up to the board: not ours.
        QWidget* focus = board_->window()->focusWidget();
        if (focus && focus != board_) return false;
        return key_pressed(key->key());
    }
    if (watched != board_ &&
        (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A cell slid under a resting mouse is no sign of the mouse.
        if (event->type() == QEvent::MouseMove && mouse->globalPosition() == lastMouse_) return false;
        lastMouse_ = mouse->globalPosition();
        for (int i = 0; i < 30; ++i)
            if (cells_[i] == watched) cell_ = i;
        hide();
        if (event->type() == QEvent::MouseButtonPress) board_->setFocus(Qt::MouseFocusReason);
    }
    return false;
}

bool BoardKeys::key_pressed(int key)
{
    int x = 0, y = 0;
    cell_of_index(cell_, x, y);
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        break;
    case Qt::Key_Escape: {
        const Game& g = flow_.game();
        if (g.Selected) click(cell_index(g.SelX, g.SelY));
        return true;
    }
    default:
        return false;
    }
    // The first key only brings the cursor back where the player last looked.
    if (!shown()) {
        show_at(cell_);
        return true;
    }
    switch (key) {
    case Qt::Key_Left:
        x = qMax(1, x - 1);
        break;
    case Qt::Key_Right:
        x = qMin(BoardColumns, x + 1);
        break;
    case Qt::Key_Up:
        y = qMax(1, y - 1);
        break;
    case Qt::Key_Down:
        y = qMin(BoardRows, y + 1);
        break;
    default:
        click(cell_);
        return true;
    }
    show_at(cell_index(x, y));
    return true;
}

void BoardKeys::click(int index)
{
    // A cell the mouse cannot click (a move on its way) takes no key either.
    if (index >= 0 && index < 30 && cells_[index]->isEnabled()) flow_.Image1_Click(index);
}

void BoardKeys::show_at(int index)
{
    cell_ = index;
    cursor_->setGeometry(homes_[index]);
    cursor_->raise();
    cursor_->show();
}

void BoardKeys::hide()
{
    cursor_->hide();
}

} // namespace trevonia
