/*
 * Implements a button that is painted entirely from up to four pictures found by its caption. The
 * constructor sets only the caption, spoken name and focus policy; AutoLoad or Reskin must run
 * before there is anything to paint. On each paint, CurrentFace passes the widget's state and the
 * loaded pictures to ChooseFace, and the chosen face is drawn for the screen's ratio. ClickOnEnter
 * stands apart and serves dialogs.
 */
#include "app/skinbutton.h"

#include "app/resourcelookup.h"
#include "app/screenpicture.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

namespace {
// In the order of EFace, whose values index both this table and m_faces.
const char* const kFaceLetters[4] = {"U", "D", "F", "X"};
}

CSkinButton::CSkinButton(const QString& caption, QWidget* parent) : QAbstractButton(parent)
{
    setText(caption);
    setAccessibleName(SpokenName(caption));
    setFocusPolicy(Qt::StrongFocus);
}

QString CSkinButton::SpokenName(const QString& caption)
{
    static const struct
    {
        const char* szCaption;
        const char* szSpoken;
    } kNames[] = {
        {"TurnOn", "Turn on"},     {"TurnOff", "Turn off"},
        {"PlayNext", "Play next"}, {"PlayList", "Play list"},
        {"About", "About"},        {"WebLink", "Visit the web site"},
        {"Help", "Help"},          {"OK", "OK"},
        {"Cancel", "Cancel"},      {"Up", "Move up"},
        {"Down", "Move down"},     {"Delete", "Delete"},
        {"Adde", "Add"},           {"Load", "Load"},
        {"Save", "Save"},
    };
    for (const auto& name : kNames) {
        // Case is ignored, so "TURNON" is also spoken as "Turn on".
        if (caption.compare(QLatin1String(name.szCaption), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(name.szSpoken);
    }
    return caption;
}

bool CSkinButton::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTipChange)
        setAccessibleDescription(toolTip());
    return QAbstractButton::event(event);
}

bool CSkinButton::AutoLoad()
{
    // Cleared first, so that a failed load leaves no face of the former caption behind.
    for (CScreenPicture& face : m_faces)
        face = CScreenPicture();
    const CScreenPicture up = LoadScreenPicture(text() + kFaceLetters[0]);
    if (up.IsNull())
        return false;
    m_faces[0] = up;
    for (int i = 1; i < 4; ++i)
        m_faces[i] = LoadScreenPicture(text() + kFaceLetters[i]);
    resize(up.Size());
    return true;
}

void CSkinButton::Reskin(const QString& caption)
{
    // The caption must be set before AutoLoad, which builds the picture names from text().
    setText(caption);
    setAccessibleName(SpokenName(caption));
    AutoLoad();
    update();
}

CSkinButton::EFace CSkinButton::ChooseFace(bool bPressed, bool bFocused, bool bDisabled,
                                           bool bHasDown, bool bHasFocus, bool bHasDisabled)
{
    // A button that is pressed and focused but has no "D" picture shows "F". Up is returned
    // without a check, so the caller must allow for a null picture.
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
    // Without a "U" picture the present size is the hint, so a layout is not told to shrink the
    // button to nothing.
    return m_faces[0].IsNull() ? size() : m_faces[0].Size();
}

void CSkinButton::paintEvent(QPaintEvent*)
{
    const CScreenPicture& face = m_faces[static_cast<int>(CurrentFace())];
    if (face.IsNull())
        return;
    // Unscaled: the pixels for the screen's scale, copied one to one.
    QPainter painter(this);
    painter.drawPixmap(0, 0, face.ForRatio(devicePixelRatioF()));
}

bool ClickOnEnter(const QKeyEvent* event, QAbstractButton* button)
{
    const bool bEnter =
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier);
    if (!bEnter || !button)
        return false;
    // click() does nothing on a disabled button, yet the key still counts as handled.
    button->click();
    return true;
}
