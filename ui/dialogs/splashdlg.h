#pragma once

#include "app/picturelabel.h"

#include <QDialog>
#include <QTimer>

// The borderless start-up picture, chosen by the language code. It closes itself after its
// time-out, or earlier on a left click, Enter, Esc or a close request. It plays no sound:
// start-up starts the start sound before it and stops it when it has closed.
class CSplashDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CSplashDlg)

public:
    static constexpr int kTimeoutMs = 6300;
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    explicit CSplashDlg(int nLanguage, QWidget* parent = nullptr, int nTimeoutMs = kTimeoutMs);

    // The picture resource for a language code: a named localized picture for French (3),
    // German (4), Spanish (6) and Japanese (15), bitmap 202 for every other code.
    static QString PictureNameFor(int nLanguage);

    // The picture shown; null when the chosen resource is missing.
    QPixmap Picture() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CPictureLabel m_picture;
    QTimer m_timer;
};
