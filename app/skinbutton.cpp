#include "app/skinbutton.h"

#include "app/resourcelookup.h"

#include <QPainter>

namespace {
const char* const kFaceLetters[4] = {"U", "D", "F", "X"};
}

CSkinButton::CSkinButton(const QString& caption, QWidget* parent) : QAbstractButton(parent)
{
    setText(caption);
    setFocusPolicy(Qt::StrongFocus);
}

bool CSkinButton::AutoLoad()
{
    for (QPixmap& face : m_faces)
        face = QPixmap();
    const QPixmap up = LoadBitmapResource(text() + kFaceLetters[0]);
    if (up.isNull())
        return false;
    m_faces[0] = up;
    for (int i = 1; i < 4; ++i)
        m_faces[i] = LoadBitmapResource(text() + kFaceLetters[i]);
    resize(up.size());
    return true;
}

void CSkinButton::Reskin(const QString& caption)
{
    setText(caption);
    AutoLoad();
    update();
}

CSkinButton::EFace CSkinButton::ChooseFace(bool bPressed, bool bFocused, bool bDisabled,
                                           bool bHasDown, bool bHasFocus, bool bHasDisabled)
{
    if (bPressed && bHasDown)
        return EFace::Down;
    if (bFocused && bHasFocus)
        return EFace::Focus;
    if (bDisabled && bHasDisabled)
        return EFace::Disabled;
    return EFace::Up;
}

CSkinButton::EFace CSkinButton::CurrentFace() const
{
    return ChooseFace(isDown(), hasFocus(), !isEnabled(), HasFace(EFace::Down),
                      HasFace(EFace::Focus), HasFace(EFace::Disabled));
}

QSize CSkinButton::sizeHint() const
{
    return m_faces[0].isNull() ? size() : m_faces[0].size();
}

void CSkinButton::paintEvent(QPaintEvent*)
{
    const QPixmap& face = m_faces[static_cast<int>(CurrentFace())];
    if (face.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, face);
}
