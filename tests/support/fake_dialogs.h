#pragma once
// Message and input boxes answered from a script, recording what the player was shown.
#include "ui/dialogs.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <utility>

namespace trevonia {

class FakeDialogs : public Dialogs {
public:
    static inline const QString ComputerButton = QStringLiteral("<Комп'ютер>");

    bool ask_yes_no(const QString& text) override
    {
        questions << text;
        // What another window does while the question waits for the player.
        if (whileAsked) std::exchange(whileAsked, nullptr)();
        if (answers.empty()) {
            ranDry = true;
            return false;
        }
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    QString ask_text(const QString& prompt) override
    {
        prompts << prompt;
        // An empty script cancels; a loop that never ends would hang the test, so it stops it here.
        if (typed.empty()) {
            ranDry = true;
            return prompts.size() > 50 ? QStringLiteral("?") : QString();
        }
        const QString text = typed.front();
        typed.pop_front();
        return text;
    }
    // The same script; ComputerButton stands for a press of «Комп'ютер».
    PlayerChoice ask_player_or_computer(const QString& prompt) override
    {
        const QString text = ask_text(prompt);
        if (text == ComputerButton) return {QString(), true};
        return {text, false};
    }
    void warn(const QString& line1, const QString& line2) override { warnings << line1 + '\n' + line2; }
    void inform(const QString& line1, const QString& line2, const QString& line3 = {}) override
    {
        news << (line3.isEmpty() ? line1 + '\n' + line2 : line1 + '\n' + line2 + '\n' + line3);
    }

    std::deque<bool> answers;         // Yes/No answers in turn
    std::deque<QString> typed;        // input box answers in turn; an empty text is a cancel
    std::function<void()> whileAsked; // runs once, at the next Yes/No question
    QStringList questions, prompts, warnings, news;
    bool ranDry = false;
};

} // namespace trevonia
