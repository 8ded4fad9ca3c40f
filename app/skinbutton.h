#pragma once

#include "app/screenpicture.h"

#include <QAbstractButton>

class QKeyEvent;

// A push button drawn only from pictures named after its caption: caption + "U" (up),
// "D" (pressed), "F" (focused) and "X" (disabled). The caption itself is never drawn. Screen
// readers get a name in plain words that follows the caption, and the tooltip as description.
class CSkinButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CSkinButton)

public:
    enum class EFace
    {
        Up,
        Down,
        Focus,
        Disabled
    };

    explicit CSkinButton(const QString& caption, QWidget* parent = nullptr);

    // Loads the four pictures for the current caption and resizes the button to the "U"
    // picture, keeping its top-left corner. Returns false when the "U" picture is missing; the
    // button then keeps its size, paints nothing and still clicks.
    bool AutoLoad();
    // Gives the button a new caption and loads that caption's pictures.
    void Reskin(const QString& caption);

    QString Caption() const { return text(); }
    bool HasFace(EFace face) const { return !m_faces[static_cast<int>(face)].IsNull(); }
    const CScreenPicture& Face(EFace face) const { return m_faces[static_cast<int>(face)]; }
    // The face the button paints in its present state.
    EFace CurrentFace() const;

    // Pressed shows "D", else focused "F", else disabled "X", else "U"; a state whose picture
    // is missing falls through to the next rule.
    static EFace ChooseFace(bool bPressed, bool bFocused, bool bDisabled, bool bHasDown,
                            bool bHasFocus, bool bHasDisabled);

    QSize sizeHint() const override;

    // What a screen reader says for a caption: the captions name pictures ("Adde"), the
    // spoken name says what the button does ("Add"). An unknown caption is said as it is.
    static QString SpokenName(const QString& caption);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CScreenPicture m_faces[4];
};

// Enter in a dialog of skinned buttons. QDialog turns Enter into a click only of a QPushButton,
// so such a dialog hands its key presses here first: Enter (Return, or the keypad's Enter,
// without other modifiers, as QDialog reads it) clicks `button` and counts as handled.
bool ClickOnEnter(const QKeyEvent* event, QAbstractButton* button);
