#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <cstddef>
#include <utility>
#include <vector>

// Answers the message boxes that open while it lives, as a person would: each with the next of
// the buttons given (the last one again once they are used up), keeping what each box said as
// "TITLE: TEXT".
class CMessageBoxAnswers final
{
public:
    explicit CMessageBoxAnswers(std::vector<QMessageBox::StandardButton> answers)
        : m_answers(std::move(answers))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || m_answers.empty())
                return;
            m_asked.push_back(box->windowTitle() + ": " + box->text());
            const std::size_t nAnswer = std::min(m_asked.size(), m_answers.size()) - 1;
            box->button(m_answers[nAnswer])->click();
        });
        m_timer.start();
    }
    CMessageBoxAnswers(const CMessageBoxAnswers&) = delete;
    CMessageBoxAnswers& operator=(const CMessageBoxAnswers&) = delete;

    std::vector<QString> m_asked;

private:
    std::vector<QMessageBox::StandardButton> m_answers;
    QTimer m_timer;
};
